/*
 * Picks the data folder from the environment and maps relative file names to paths below it, where
 * files are written, read, tested and deleted. Each file operation passes its name through Resolve
 * first, and an empty path stops it before the disk is touched. Resolve judges only the text of
 * the name, so the file need not exist.
 */
#include "engine/store/PersistentDataFolder.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"

namespace eng {

namespace {
constexpr std::string_view FolderName = "undersea";

// getenv returns null for an unset variable, and a string_view must not be built from null. Unset
// and empty therefore look alike to the caller.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}
}  // namespace

std::filesystem::path PersistentDataFolder::DefaultPath() {
    std::filesystem::path path = DefaultPath(Env("XDG_DATA_HOME"), Env("HOME"));
    if (path.empty()) Log::Error("No data folder: neither XDG_DATA_HOME nor HOME is an absolute path");
    return path;
}

// Depends only on its arguments: "data" and "/home/u" give /home/u/.local/share/undersea, since
// the first is relative.
std::filesystem::path PersistentDataFolder::DefaultPath(std::string_view xdgDataHome, std::string_view home) {
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
    std::filesystem::path xdg(xdgDataHome);
    if (xdg.is_absolute()) return xdg / FolderName;
    std::filesystem::path homePath(home);
    if (homePath.is_absolute()) return homePath / ".local" / "share" / FolderName;
    return {};
}

bool PersistentDataFolder::Create() const {
    std::string error;
    if (_root.empty()) {
        Log::Error("Cannot create the data folder: no path");
        return false;
    }
    if (CreateFolderDurably(_root, &error)) return true;
    Log::Error(fmt::format("Cannot create data folder {}: {}", _root.string(), error));
    return false;
}

std::filesystem::path PersistentDataFolder::Resolve(std::string_view relative) const {
    // The leading slash has to be refused because appending an absolute path with / would discard
    // _root.
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos)
        return {};
    std::size_t start = 0;
    // The bound includes the size itself so that a trailing slash is caught: in "a/" the part "a"
    // ends at 1, start becomes 2, and the empty part there is refused. For "a/b" start ends at 4
    // and the loop stops.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        start = end + 1;
    }
    return _root / std::filesystem::path(relative);
}

std::filesystem::path PersistentDataFolder::ResolveOrLog(std::string_view relative) const {
    std::filesystem::path path = Resolve(relative);
    if (path.empty())
        Log::Error(fmt::format("'{}' is not a file name inside data folder {}", relative, _root.string()));
    return path;
}

bool PersistentDataFolder::WriteFile(std::string_view relative, std::string_view bytes) const {
    std::filesystem::path path = ResolveOrLog(relative);
    if (path.empty()) return false;
    std::string error;
    // For a name without a slash this is the data folder itself, so writing does not depend on an
    // earlier Create.
    if (!CreateFolderDurably(path.parent_path(), &error)) {
        Log::Error(fmt::format("Cannot write {}: creating folder {} failed ({})", path.string(),
                               path.parent_path().string(), error));
        return false;
    }
    return WriteFileDurably(path, bytes);
}

std::optional<std::string> PersistentDataFolder::ReadFile(std::string_view relative) const {
    std::filesystem::path path = ResolveOrLog(relative);
    if (path.empty()) return std::nullopt;
    FileReadResult file = ReadWholeFile(path);
    // The explicit move matters: returning a member of a local would otherwise copy it.
    if (file.status == FileReadStatus::Ok) return std::move(file.bytes);
    if (file.status == FileReadStatus::Failed)
        Log::Error(fmt::format("Cannot read {}: {}", path.string(), file.error));
    return std::nullopt;
}

// Uses Resolve directly, so a bad name is simply false and logs nothing.
bool PersistentDataFolder::FileExists(std::string_view relative) const {
    std::filesystem::path path = Resolve(relative);
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool PersistentDataFolder::DeleteFile(std::string_view relative) const {
    std::filesystem::path path = ResolveOrLog(relative);
    if (path.empty()) return false;
    std::error_code error;
    bool removed = std::filesystem::remove(path, error);
    if (error) {
        Log::Error(fmt::format("Cannot delete {}: {}", path.string(), error.message()));
        return false;
    }
    // Nothing was there, so no folder entry changed and no sync is needed.
    if (!removed) return true;
    std::string syncError;
    // Until the folder is synced a crash could bring the name back, so this reports failure
    // although the file is already removed.
    if (!SyncFolder(path.parent_path(), &syncError)) {
        Log::Error(fmt::format("Cannot delete {}: syncing its folder failed ({})", path.string(), syncError));
        return false;
    }
    return true;
}

}  // namespace eng
