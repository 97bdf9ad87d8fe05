/*
 * Maps relative names from a catalog to files below one cache folder and does the reading, writing
 * and deleting there. A name first has to pass a strict text check, then each level from the cache
 * folder down is checked for symbolic links. The file operations go through Checked, and an empty
 * path from it means refused, with the reason in the error text. The final access uses the
 * engine's no-follow functions, so links are refused at that step as well.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/SafeCachePath.h"

#include <system_error>
#include <vector>

#include "engine/store/NoFollowFile.h"

namespace zenk::game::cross_promo_ads {

namespace {

// Slash is absent because names are split on it beforehand. Backslash, colon, percent and space
// are refused too, so a part cannot hold a drive, another separator or an escape.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::vector<std::string_view> Parts(std::string_view relative) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        // Empty parts are kept, so a//b gives a, an empty part and b, and a leading slash gives an
        // empty first part; the name check refuses both. The views point into the caller's text
        // and must not outlive it.
        parts.push_back(
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool IsLink(const std::filesystem::path& path) {
    std::error_code code;
    // symlink_status looks at the link itself instead of its target. A path that does not exist
    // yet is no link, so new files and folders pass.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, code));
}

}  // namespace

bool SafeCachePath::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.size() > MaxLength) return false;
    const std::vector<std::string_view> parts = Parts(relative);
    if (parts.size() > MaxParts) return false;
    for (std::string_view part : parts) {
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!IsNameChar(c)) return false;
    }
    const std::string_view file = parts.back();
    const std::size_t dot = file.rfind('.');
    // The file name needs a stem and an extension: game1/0.png passes, while game1/readme has no
    // dot and game1/.png has its only dot at the start.
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view extension = file.substr(dot + 1);
    if (extension.empty() || extension.size() > 8) return false;
    for (char c : extension)
        if (!IsLetterOrDigit(c)) return false;
    return true;
}

std::filesystem::path CacheFolder::PathOf(std::string_view relative) const {
    // Checks the text alone and does not touch the disk; Checked is the one that looks for links.
    if (_root.empty() || !SafeCachePath::IsSafeRelativePath(relative)) return {};
    return _root / std::filesystem::path(std::string(relative));
}

std::filesystem::path CacheFolder::Checked(std::string_view relative, std::string& error) const {
    if (_root.empty()) {
        error = "no cache folder";
        return {};
    }
    if (!SafeCachePath::IsSafeRelativePath(relative)) {
        error = "refused file name";
        return {};
    }
    std::filesystem::path at = _root;
    if (IsLink(at)) {
        error = at.string() + " is a symbolic link";
        return {};
    }
    // For game1/0.png this looks at the game1 folder and then at the file, after the root above,
    // since a link at any level would lead out of the cache.
    for (std::string_view part : Parts(relative)) {
        at /= std::string(part);
        if (IsLink(at)) {
            error = at.string() + " is a symbolic link";
            return {};
        }
    }
    return at;
}

bool CacheFolder::Exists(std::string_view relative) const {
    std::string error;
    const std::filesystem::path path = Checked(relative, error);
    if (path.empty()) return false;
    std::error_code code;
    // A folder of that name does not count as an existing file.
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, code));
}

CacheFileResult CacheFolder::Read(std::string_view relative, std::size_t maxBytes) const {
    CacheFileResult result;
    const std::filesystem::path path = Checked(relative, result.error);
    if (path.empty()) return result;
    eng::FileReadResult read = eng::ReadFileNoFollow(path, maxBytes);
    result.ok = read.status == eng::FileReadStatus::Ok;
    // Kept apart from other failures, so a caller can tell a file not cached yet from one that
    // could not be read. A refused name leaves both ok and missing unset.
    result.missing = read.status == eng::FileReadStatus::Missing;
    result.bytes = std::move(read.bytes);
    result.error = std::move(read.error);
    return result;
}

CacheFileResult CacheFolder::Write(std::string_view relative, std::string_view bytes) const {
    CacheFileResult result;
    const std::filesystem::path path = Checked(relative, result.error);
    if (path.empty()) return result;
    // The data folder above the cache is ours; from the cache folder down every level is checked.
    std::error_code code;
    if (!_root.parent_path().empty()) std::filesystem::create_directories(_root.parent_path(), code);
    std::filesystem::path at = _root;
    if (!eng::CreateFolderNoFollow(at, result.error)) return result;
    const std::vector<std::string_view> parts = Parts(relative);
    // Stops before the last part, which is the file: game1/0.png makes only game1 here. Folders
    // are made one level at a time so that each gets the no-follow check. A refused name returned
    // earlier and creates no folders.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        at /= std::string(parts[i]);
        if (!eng::CreateFolderNoFollow(at, result.error)) return result;
    }
    result.ok = eng::WriteFileNoFollow(path, bytes, result.error);
    return result;
}

CacheFileResult CacheFolder::Delete(std::string_view relative) const {
    CacheFileResult result;
    const std::filesystem::path path = Checked(relative, result.error);
    if (path.empty()) return result;
    result.ok = eng::DeleteFileNoFollow(path, result.error);
    return result;
}

}  // namespace zenk::game::cross_promo_ads
