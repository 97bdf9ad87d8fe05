/*
 * Keeps key-value pairs in memory behind the KeyValueStore interface, with typed access to single
 * keys and access to the whole map at once.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/KeyValueStore.h"

namespace eng {

// The store without a disk behind it; also the in-memory half of the file store.
class MemoryStore : public KeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool Flush() override { return true; }

    // The reference shows the live map, so later sets, deletes and ReplaceEntries change what it
    // holds.
    const Entries& GetEntries() const { return _entries; }
    // Replaces rather than merges: keys missing from the new map are gone.
    void ReplaceEntries(Entries entries) { _entries = std::move(entries); }

private:
    void Set(std::string_view key, Value value);

    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string.
    Entries _entries;
};

}  // namespace eng
