/*
 * Typed lookups and writes over one ordered map of text keys to values. The getters go through
 * Find, which matches the stored type as well as the key, and the setters go through Set, which
 * replaces value and type together. Nothing converts between types, so a number set as an int does
 * not read back as a float.
 */
#include "engine/store/MemoryStore.h"

#include <utility>

namespace eng {

namespace {
template <typename T>
const T* Find(const MemoryStore::Entries& entries, std::string_view key) {
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    // A key holding another type reads as absent, so the caller gets its default.
    return std::get_if<T>(&it->second);
}
}  // namespace

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(_entries, key);
    return value ? *value : defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(_entries, key);
    return value ? *value : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(_entries, key);
    return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void MemoryStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void MemoryStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Ignores the type, so this can be true while a getter for another type still returns its default.
bool MemoryStore::HasKey(std::string_view key) const {
    return _entries.find(key) != _entries.end();
}

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = _entries.find(key);
    if (it != _entries.end()) _entries.erase(it);
}

void MemoryStore::DeleteAll() {
    _entries.clear();
}

// One entry per key, whatever its type: after SetInt("a", 1) and SetString("a", "x"), GetInt("a",
// 5) gives 5.
void MemoryStore::Set(std::string_view key, Value value) {
    auto it = _entries.find(key);
    if (it == _entries.end())
        _entries.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

}  // namespace eng
