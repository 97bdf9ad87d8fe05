#include "engine/store/DurableFileStore.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"
#include "engine/store/StoreFileFormat.h"

namespace eng {

namespace {

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

struct Generation {
    bool good = false;
    bool missing = false;
    std::string problem;  // "is missing", "is corrupt (checksum mismatch)", ...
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
        generation.problem = fmt::format("is corrupt ({})", error);
        return generation;
    }
    generation.good = true;
    return generation;
}

}  // namespace

DurableFileStore::DurableFileStore(std::filesystem::path folder, std::string name)
    : _folder(std::move(folder)) {
    if (!IsPlainFileName(name)) {
        Log::Error(fmt::format("Store name '{}' is not a plain file name; the store stays in memory", name));
        _validName = false;
        return;
    }
    _currentPath = _folder / name;
    _previousPath = _folder / (name + ".1");
    Load();
}

void DurableFileStore::Load() {
    Generation current = ReadGeneration(_currentPath);
    if (current.good) {
        _values.ReplaceEntries(std::move(current.entries));
        _currentIsGood = true;
        return;
    }

    Generation previous = ReadGeneration(_previousPath);
    if (previous.good) {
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
    _dirty = true;
}

bool DurableFileStore::Flush() {
    if (!_validName) return false;
    if (!_dirty) return true;

    std::string error;
    if (!CreateFolderDurably(_folder, &error)) {
        Log::Error(fmt::format("Cannot write {}: creating folder {} failed ({})", _currentPath.string(),
                               _folder.string(), error));
        return false;
    }

    // An unreadable current file is not kept as the previous generation: that would push out a good one.
    const std::filesystem::path& keepPreviousAs = _currentIsGood ? _previousPath : std::filesystem::path();
    if (!WriteFileDurably(_currentPath, EncodeStoreFile(_values.GetEntries()), keepPreviousAs)) return false;
    _currentIsGood = true;
    _dirty = false;
    return true;
}

}  // namespace eng
