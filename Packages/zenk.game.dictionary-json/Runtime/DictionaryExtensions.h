#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

namespace zenk::game::dictionary_json {

// The typed setters and getters every section of the save goes through. Setters leave out values equal to
// their default; getters accept a missing map, read through the value's text form (so a number written
// as text and one written as a number read back alike), log faults and answer with the default.
struct DictionaryExtensions {
    static void SetInt(SaveMap& map, std::string_view key, std::int32_t value, std::int32_t defaultValue,
                       bool needOptimize = true);
    // Stored as the integer 1 or 0.
    static void SetBool(SaveMap& map, std::string_view key, bool value, bool defaultValue,
                        bool needOptimize = true);
    // Stored as text with 7 significant digits.
    static void SetFloat(SaveMap& map, std::string_view key, float value, float defaultValue,
                         bool needOptimize = true);
    // Stored as text with 15 significant digits.
    static void SetDouble(SaveMap& map, std::string_view key, double value, double defaultValue,
                          bool needOptimize = true);
    // An empty text is never written.
    static void SetString(SaveMap& map, std::string_view key, std::string_view value,
                          std::string_view defaultValue, bool needOptimize = true);
    // An empty map is never written, so an empty section leaves no key behind.
    static void SetDictionary(SaveMap& map, std::string_view key, SaveMap value);

    static std::int32_t GetInt(const SaveMap* map, std::string_view key, std::int32_t defaultValue);
    static float GetFloat(const SaveMap* map, std::string_view key, float defaultValue);
    static double GetDouble(const SaveMap* map, std::string_view key, double defaultValue);
    static std::int64_t GetLong(const SaveMap* map, std::string_view key, std::int64_t defaultValue);
    static std::string GetString(const SaveMap* map, std::string_view key, std::string_view defaultValue);
    static bool GetBool(const SaveMap* map, std::string_view key, bool defaultValue);
    // The nested map held under the key, or nullptr; it stays owned by map.
    static const SaveMap* GetDictionary(const SaveMap* map, std::string_view key);
    // Integer arrays as they are; lists of numbers with reals rounded halfway to even; anything else empty.
    static std::vector<std::int32_t> GetIntArray(const SaveMap* map, std::string_view key);
    static std::vector<std::int32_t> GetIntList(const SaveMap* map, std::string_view key);

    // The value when it holds a T (bool, std::int32_t, std::int64_t, float, double, std::string, SaveList,
    // IntArray, SaveMap), nullptr when it holds something else; defaultValue when absent or null.
    template <class T>
    static const T* GetCustom(const SaveMap* map, std::string_view key, const T* defaultValue = nullptr) {
        const SaveValue* value = FindNotNull(map, key);
        return value ? value->TryGet<T>() : defaultValue;
    }

    // True when the value's text is a 32-bit integer (flag: it is 1) or "true"/"false" in any letter case
    // with white space around allowed; otherwise false with flag false.
    static bool TryGetBoolFromObject(const SaveValue& value, bool& flag);

private:
    // The value under the key unless absent or null; a null value is logged.
    static const SaveValue* FindNotNull(const SaveMap* map, std::string_view key);
};

}  // namespace zenk::game::dictionary_json
