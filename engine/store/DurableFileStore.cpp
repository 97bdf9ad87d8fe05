/*
 * Keeps key-value entries in memory and saves them as two generations on disk, the named file and
 * the same name with ".1". Loading picks the current file, then the previous one, then an empty
 * store, and records what was wrong with each. Setters change only memory and raise _dirty; Flush
 * writes, and first uses the recorded problems to move unreadable files out of the way. A file in
 * a newer format stops the load and makes Flush refuse.
 */
#include "engine/store/DurableFileStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"
#include "engine/store/StoreFileFormat.h"

namespace eng {

namespace {

// The name is joined to the folder, so a slash or ".." could lead out of it, and a NUL would cut
// the path short in system calls.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// One of the two files as found on disk. Either `good` is set, or `problem` says why not, worded
// to follow the path in a log line. `entries` is for use only when `good` is set.
struct Generation {
    bool good = false;
    bool missing = false;
    std::uint32_t newerFormat = 0;  // written by a later build: never to be replaced by this one
    std::string problem;            // "is missing", "is corrupt (checksum mismatch)", ...
    MemoryStore::Entries entries;
};

Generation ReadGeneration(const std::filesystem::path& path) {
    Generation generation;
    FileReadResult file = ReadWholeFile(path);
    if (file.status == FileReadStatus::Missing) {
        generation.missing = true;
        generation.problem = "is missing";
        return generation;
    }
    if (file.status == FileReadStatus::Failed) {
        generation.problem = fmt::format("cannot be read ({})", file.error);
        return generation;
    }
    std::string error = DecodeStoreFile(file.bytes, generation.entries);
    if (!error.empty()) {
        generation.newerFormat = NewerStoreFormatVersion(file.bytes);
        generation.problem = fmt::format("is corrupt ({})", error);
        return generation;
    }
    generation.good = true;
    return generation;
}

std::string NewerFormatText(const std::filesystem::path& path, std::uint32_t version) {
    return fmt::format(
        "Store file {} was written by a newer version of the game (store format {}, this build "
        "reads {}); it is left untouched",
        path.string(), version, StoreFormatVersion);
}

// The name a file is set aside under: the store's name and the file's own modification time, so that it
// tells when it was written, whichever generation it was.
std::filesystem::path SetAsidePath(const std::filesystem::path& path, const std::string& storeName) {
    struct stat info {};
    // lstat looks at the entry itself, as the later rename does, and not at a link's target. If it
    // fails, the present time is used.
    std::time_t time = ::lstat(path.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char stamp[32];
    // UTC and fixed-width fields make the names sort by time, which PruneSetAside relies on.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string base = fmt::format("{}{}{}", storeName, DurableFileStore::SetAsideInfix, stamp);
    std::filesystem::path aside = path.parent_path() / base;
    std::error_code code;
    // A rename would silently replace an existing file, so a taken name gets "-2", then "-3" and
    // so on. symlink_status makes a dangling link count as taken.
    for (int n = 2;
         std::filesystem::symlink_status(aside, code).type() != std::filesystem::file_type::not_found; ++n)
        aside = path.parent_path() / fmt::format("{}-{}", base, n);
    return aside;
}

}  // namespace

// Needs no loaded store. Files that cannot be read are passed over, so nullopt means only that
// neither was recognised as newer, not that either is usable.
std::optional<std::string> DurableFileStore::FindNewerFormat(const std::filesystem::path& folder,
                                                             std::string_view name) {
    if (!IsPlainFileName(name)) return std::nullopt;
    for (const std::filesystem::path& path : {folder / name, folder / (std::string(name) + ".1")}) {
        FileReadResult file = ReadWholeFile(path);
        if (file.status != FileReadStatus::Ok) continue;
        if (std::uint32_t version = NewerStoreFormatVersion(file.bytes))
            return NewerFormatText(path, version);
    }
    return std::nullopt;
}

DurableFileStore::DurableFileStore(std::filesystem::path folder, std::string name)
    : _folder(std::move(folder)) {
    if (!IsPlainFileName(name)) {
        Log::Error(fmt::format("Store name '{}' is not a plain file name; the store stays in memory", name));
        // The paths stay empty and Load is skipped; values still work in memory, and Flush returns
        // false.
        _validName = false;
        return;
    }
    _currentPath = _folder / name;
    _previousPath = _folder / (name + ".1");
    Load();
}

void DurableFileStore::Load() {
    // Both are read even when the current file is good, because Flush will rename over the
    // previous one and must know whether it was readable.
    Generation current = ReadGeneration(_currentPath);
    Generation previous = ReadGeneration(_previousPath);
    // A later build's file may be either generation; writing would replace it, so nothing is written.
    for (const auto& [generation, path] :
         {std::pair{&current, &_currentPath}, std::pair{&previous, &_previousPath}}) {
        // A newer file in either place outweighs a good one in the other: no entries are loaded
        // from either.
        if (!generation->newerFormat) continue;
        _newerFormat = NewerFormatText(*path, generation->newerFormat);
        Log::Error(_newerFormat);
        return;
    }
    if (!previous.good && !previous.missing) _previousProblem = previous.problem;
    if (current.good) {
        _values.ReplaceEntries(std::move(current.entries));
        _currentIsGood = true;
        return;
    }
    if (!current.missing) _currentProblem = current.problem;

    if (previous.good) {
        // _currentIsGood is not set on this path, so the next Flush does not rename anything over
        // this good previous file.
        Log::Error(fmt::format("Store file {} {}; using {}", _currentPath.string(), current.problem,
                               _previousPath.string()));
        _values.ReplaceEntries(std::move(previous.entries));
        // The next flush puts a good current file back even if nothing else changes.
        _dirty = true;
        return;
    }
    if (current.missing && previous.missing) return;  // first run: nothing saved yet
    Log::Error(fmt::format("Store file {} {} and {} {}; starting with an empty store, both files are kept",
                           _currentPath.string(), current.problem, _previousPath.string(), previous.problem));
}

bool DurableFileStore::SetAside(const std::filesystem::path& path, const std::string& problem) {
    const std::filesystem::path aside = SetAsidePath(path, _currentPath.filename().string());
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        Log::Error(fmt::format(
            "Cannot write {}: setting aside the unreadable {} failed ({}); it is unchanged",
            _currentPath.string(), path.string(), std::error_code(errno, std::generic_category()).message()));
        return false;
    }
    Log::Error(fmt::format("Store file {} {}; set aside as {} so that no save is written over it",
                           path.string(), problem, aside.string()));
    std::string error;
    // The rename has already happened, so a failed sync is logged but does not stop the save.
    if (!SyncFolder(_folder, &error))
        Log::Error(fmt::format("Syncing folder {} failed ({}); a power loss may undo setting aside {}",
                               _folder.string(), error, path.string()));
    PruneSetAside();
    return true;
}

void DurableFileStore::PruneSetAside() {
    const std::string prefix = _currentPath.filename().string() + std::string(SetAsideInfix);
    std::vector<std::filesystem::path> asides;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, code)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) asides.push_back(entry.path());
    }
    if (asides.size() <= KeptSetAsideFiles) return;
    // The names carry their times, so name order is age order.
    std::sort(asides.begin(), asides.end());
    // Removes from the oldest end. If five were found and the limit were three, i would take 0 and
    // 1.
    for (std::size_t i = 0; i + KeptSetAsideFiles < asides.size(); ++i) {
        if (std::filesystem::remove(asides[i], code))
            Log::Warning(fmt::format("Removed {}: only the last {} unreadable store files are kept",
                                     asides[i].string(), KeptSetAsideFiles));
        else
            Log::Error(fmt::format("Cannot remove {} ({})", asides[i].string(), code.message()));
    }
}

int DurableFileStore::GetInt(std::string_view key, int defaultValue) const {
    return _values.GetInt(key, defaultValue);
}

float DurableFileStore::GetFloat(std::string_view key, float defaultValue) const {
    return _values.GetFloat(key, defaultValue);
}

std::string DurableFileStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return _values.GetString(key, defaultValue);
}

void DurableFileStore::SetInt(std::string_view key, int value) {
    _values.SetInt(key, value);
    // Set even when the value is the same as before, so the next Flush writes the file again.
    _dirty = true;
}

void DurableFileStore::SetFloat(std::string_view key, float value) {
    _values.SetFloat(key, value);
    _dirty = true;
}

void DurableFileStore::SetString(std::string_view key, std::string_view value) {
    _values.SetString(key, value);
    _dirty = true;
}

bool DurableFileStore::HasKey(std::string_view key) const {
    return _values.HasKey(key);
}

void DurableFileStore::DeleteKey(std::string_view key) {
    _values.DeleteKey(key);
    _dirty = true;
}

void DurableFileStore::DeleteAll() {
    _values.DeleteAll();
    // If the current file is good, the next Flush moves the old values to the ".1" file, so they
    // stay on disk until a later write replaces that file.
    _dirty = true;
}

bool DurableFileStore::Flush() {
    if (!_validName) return false;
    if (!_newerFormat.empty()) {
        if (!_refusalLogged)
            Log::Error(fmt::format("Not writing {}: {}", _currentPath.string(), _newerFormat));
        _refusalLogged = true;
        return false;
    }
    if (!_dirty) return true;

    std::string error;
    if (!CreateFolderDurably(_folder, &error)) {
        Log::Error(fmt::format("Cannot write {}: creating folder {} failed ({})", _currentPath.string(),
                               _folder.string(), error));
        return false;
    }

    // What could not be read is set aside, never written over: it may still be recovered by hand.
    if (!_currentProblem.empty()) {
        if (!SetAside(_currentPath, _currentProblem)) return false;
        // Forgotten at once: if the write below fails, the next Flush must not try to move a file
        // that is no longer there, since that rename would fail and block saving.
        _currentProblem.clear();
    }
    if (_currentIsGood && !_previousProblem.empty()) {
        // Only needed when the current file is about to take the previous name. With a missing
        // current and a corrupt previous file, the first write leaves the corrupt one alone and
        // the second sets it aside.
        if (!SetAside(_previousPath, _previousProblem)) return false;
        _previousProblem.clear();
    }
    // An unreadable current file is not kept as the previous generation: that would push out a good one.
    const std::filesystem::path& keepPreviousAs = _currentIsGood ? _previousPath : std::filesystem::path();
    // For a store named "save", a normal flush turns "save" into "save.1" and "save.tmp" into
    // "save". On failure _dirty stays set, so the next call tries again.
    if (!WriteFileDurably(_currentPath, EncodeStoreFile(_values.GetEntries()), keepPreviousAs)) return false;
    _currentIsGood = true;
    _dirty = false;
    return true;
}

}  // namespace eng
