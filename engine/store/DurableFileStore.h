#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

namespace eng {

// The key-value store kept in `folder`/`name`, with the generation before it in `folder`/`name`.1.
// Values live in memory; Flush writes the whole store durably, so a kill at any instant leaves the last
// flushed state (or the one being flushed) readable. Opening falls back to the previous generation when the
// current file is missing, torn or corrupt, and never removes a file it could not read before a later flush
// has put a good one in place. Main thread only.
class DurableFileStore : public KeyValueStore {
public:
    explicit DurableFileStore(std::filesystem::path folder, std::string name = "prefs");

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Writes nothing when nothing changed since the last good flush.
    bool Flush() override;

    const std::filesystem::path& CurrentPath() const { return _currentPath; }
    const std::filesystem::path& PreviousPath() const { return _previousPath; }

private:
    void Load();

    std::filesystem::path _folder;
    std::filesystem::path _currentPath;
    std::filesystem::path _previousPath;
    MemoryStore _values;
    bool _validName = true;
    // The current file holds a good generation, so the next flush keeps it as the previous one.
    bool _currentIsGood = false;
    bool _dirty = false;
};

}  // namespace eng
