#pragma once

#include <string>
#include <string_view>

namespace eng {

// The engine's key-value store: ints, floats and strings under text keys, read with defaults.
// Writes stay in memory until Flush, which makes them durable at once.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // True when everything set so far is on disk (always true for the memory store).
    virtual bool Flush() = 0;
};

}  // namespace eng
