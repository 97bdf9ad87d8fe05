#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

namespace eng {

// The key-value store kept in `folder`/`name`, with the generation before it in `folder`/`name`.1.
// Values live in memory; Flush writes the whole store durably, so a kill at any instant leaves the last
// flushed state (or the one being flushed) readable. Opening falls back to the previous generation when the
// current file is missing, torn, corrupt or not a regular file. A file it could not read is never written
// over: the next flush sets it aside as `name`.unreadable-<its modification time> (the last few are kept).
// A file of a newer store format turns the store read-only and empty, so that an older build never replaces
// a later one's save. Main thread only.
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

    // The log line saying which file holds a newer store format, when one does: the game refuses to start on
    // such a folder. Reads without logging.
    static std::optional<std::string> FindNewerFormat(const std::filesystem::path& folder,
                                                      std::string_view name = "prefs");
    static constexpr std::string_view SetAsideInfix = ".unreadable-";
    static constexpr std::size_t KeptSetAsideFiles = 3;

    // True when a file holds a newer store format: nothing was loaded and nothing is ever written.
    bool IsNewerFormat() const { return !_newerFormat.empty(); }

    const std::filesystem::path& CurrentPath() const { return _currentPath; }
    const std::filesystem::path& PreviousPath() const { return _previousPath; }

private:
    void Load();
    bool SetAside(const std::filesystem::path& path, const std::string& problem);
    void PruneSetAside();

    std::filesystem::path _folder;
    std::filesystem::path _currentPath;
    std::filesystem::path _previousPath;
    MemoryStore _values;
    bool _validName = true;
    // The current file holds a good generation, so the next flush keeps it as the previous one.
    bool _currentIsGood = false;
    bool _dirty = false;
    // Why a present current or previous file could not be read; empty once it has been set aside.
    std::string _currentProblem;
    std::string _previousProblem;
    std::string _newerFormat;
    bool _refusalLogged = false;
};

}  // namespace eng
