#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zenk::game::cross_promo_ads {

// The file names a downloaded catalog hands us, checked before they touch the disk. A name is a relative
// path of at most MaxParts parts joined by "/", each part of letters, digits, ".", "_" and "-" only and
// never "." or "..", the last part ending in an extension of 1 to 8 letters or digits, MaxLength bytes in
// all. Anything else (absolute, backslashes, ':', NUL, empty parts) is refused.
struct SafeCachePath {
    static constexpr std::size_t MaxLength = 200;
    static constexpr std::size_t MaxParts = 8;

    static bool IsSafeRelativePath(std::string_view relative);
};

// Result of a cache file operation; `error` says why it failed, for the caller's log line.
struct CacheFileResult {
    bool ok = false;
    bool missing = false;  // reads: there was no such file
    std::string bytes;     // reads: the whole file
    std::string error;
};

// One cache folder (the data folder's "ZenkCrossPromo", "OurGames", ...). Every operation checks the
// relative name first, stays under the folder, and never follows a symbolic link: a link anywhere on the
// way from the cache folder to the file (the folder itself included) refuses the operation. Writes go to a
// fresh temporary file beside the target, are synced and renamed over it, so a crash leaves the old or the
// new content, never a torn file.
class CacheFolder {
public:
    CacheFolder() = default;
    explicit CacheFolder(std::filesystem::path root) : _root(std::move(root)) {}

    const std::filesystem::path& Root() const { return _root; }
    // The joined path, or empty when the name is refused.
    std::filesystem::path PathOf(std::string_view relative) const;

    bool Exists(std::string_view relative) const;
    CacheFileResult Read(std::string_view relative, std::size_t maxBytes = 16u << 20) const;
    // Creates the folders on the way (the cache folder too).
    CacheFileResult Write(std::string_view relative, std::string_view bytes) const;
    // Removes the file; ok when nothing is there afterwards. A link in its place is refused like any other.
    CacheFileResult Delete(std::string_view relative) const;

private:
    // The joined path after the name check and the link check of every existing part; fills `error`.
    std::filesystem::path Checked(std::string_view relative, std::string& error) const;

    std::filesystem::path _root;
};

}  // namespace zenk::game::cross_promo_ads
