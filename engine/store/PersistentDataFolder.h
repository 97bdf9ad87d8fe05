#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

// The folder where the game keeps what outlives a run: the store, downloaded catalogs and images, logs.
// Files are named relative to it and written durably.
class PersistentDataFolder {
public:
    explicit PersistentDataFolder(std::filesystem::path root) : _root(std::move(root)) {}

    // $XDG_DATA_HOME/undersea, else $HOME/.local/share/undersea; empty when neither gives an absolute folder.
    static std::filesystem::path DefaultPath();
    static std::filesystem::path DefaultPath(std::string_view xdgDataHome, std::string_view home);

    const std::filesystem::path& Root() const { return _root; }

    // Creates the folder (and its parents); logs an error and returns false when it cannot.
    bool Create() const;

    // The path of `relative` inside the folder; empty for names that could leave it or are not file names:
    // empty, absolute, with "." or ".." or empty components, or holding a NUL.
    std::filesystem::path Resolve(std::string_view relative) const;

    // Writes the whole file durably, creating the folders on its way; false (logged) on a bad name or I/O
    // error.
    bool WriteFile(std::string_view relative, std::string_view bytes) const;
    // The whole file; nothing when it does not exist (silently) or cannot be read (logged).
    std::optional<std::string> ReadFile(std::string_view relative) const;
    bool FileExists(std::string_view relative) const;
    // True when the file is gone afterwards (also when it never was there).
    bool DeleteFile(std::string_view relative) const;

private:
    std::filesystem::path ResolveOrLog(std::string_view relative) const;

    std::filesystem::path _root;
};

}  // namespace eng
