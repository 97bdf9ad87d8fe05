/*
 * Typed access to a save map: setters turn a value into the form the save keeps, and getters turn
 * whatever is stored back into the type asked for. A setter may skip a value equal to its default,
 * so reading it back needs the same default. Getters start at FindNotNull, which filters out a
 * missing map, a missing key and a null, then take the stored kind directly or parse its text
 * form. A map read from JSON holds whole numbers as Int64 and arrays as lists, so getters cannot
 * count on the kinds the setters stored.
 */
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace zenk::game::dictionary_json {

namespace {

// The smallest positive single-precision value: reals are left out only when they equal their default.
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

void LogTryParseFailed(std::string_view key, std::string_view text) {
    eng::Log::Error(fmt::format("TryParse return false for key {0}. Value is {1}", key, text));
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Only the first argument is folded to lower case, and only for A to Z, so lowerWord must already
// be lower case or nothing matches.
bool EqualsIgnoreCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// Each TryGet is dereferenced without a check because the kind tested by the switch guarantees a
// match. Reals round halfway to even, so 2.5 gives 2 and 3.5 gives 4. Text that does not parse and
// nested containers both reach the error line below, while a null counts as 0 silently.
std::int32_t ElementToInt(const SaveValue& element, std::string_view key) {
    switch (element.GetKind()) {
        case SaveValue::Kind::Null:
            return 0;
        case SaveValue::Kind::Flag:
            return *element.TryGet<bool>() ? 1 : 0;
        case SaveValue::Kind::Int32:
            return *element.TryGet<std::int32_t>();
        case SaveValue::Kind::Int64:
            return eng::SaturatingToInt32(*element.TryGet<std::int64_t>());
        case SaveValue::Kind::Float:
            return eng::RoundHalfEvenToInt32(*element.TryGet<float>());
        case SaveValue::Kind::Double:
            return eng::RoundHalfEvenToInt32(*element.TryGet<double>());
        case SaveValue::Kind::Text:
            if (const auto parsed = eng::ParseInt32(*element.TryGet<std::string>())) return *parsed;
            break;
        default:
            break;
    }
    // The game never writes such an element; it counts as 0 so the rest of the list still loads.
    eng::Log::Error(
        fmt::format("Element of key {0}. is not a number. Value is {1}", key, element.TextForm()));
    return 0;
}

// Every list element yields exactly one integer, so positions survive even when an element is
// faulty. The two accepted kinds are IntArray, as stored in memory, and SaveList, as JSON text
// loads; other kinds give an empty result without a log line.
std::vector<std::int32_t> ToIntegers(const SaveValue& value, std::string_view key) {
    if (const auto* numbers = value.TryGet<IntArray>()) return *numbers;
    std::vector<std::int32_t> result;
    if (const auto* list = value.TryGet<SaveList>()) {
        result.reserve(list->size());
        for (const auto& element : *list) result.push_back(ElementToInt(element, key));
    }
    return result;
}

}  // namespace

// An absent key is silent because setters leave defaults out, which makes absence normal. A stored
// null is logged, and callers treat both alike.
const SaveValue* DictionaryExtensions::FindNotNull(const SaveMap* map, std::string_view key) {
    if (!map) return nullptr;
    const SaveValue* value = map->Find(key);
    if (!value) return nullptr;
    if (value->IsNull()) {
        eng::Log::Error(fmt::format("Value of key {}. is null", key));
        return nullptr;
    }
    return value;
}

void DictionaryExtensions::SetInt(SaveMap& map, std::string_view key, std::int32_t value,
                                  std::int32_t defaultValue, bool needOptimize) {
    // A skipped write leaves the map as it was, including an earlier value under the same key, so
    // these setters suit a freshly built map.
    if (needOptimize && value == defaultValue) return;
    map.Set(key, value);
}

void DictionaryExtensions::SetBool(SaveMap& map, std::string_view key, bool value, bool defaultValue,
                                   bool needOptimize) {
    if (needOptimize && value == defaultValue) return;
    map.Set(key, std::int32_t{value ? 1 : 0});
}

void DictionaryExtensions::SetFloat(SaveMap& map, std::string_view key, float value, float defaultValue,
                                    bool needOptimize) {
    // The difference is below Epsilon only when it is exactly zero. A NaN on either side makes the
    // comparison false, so the value is written.
    if (needOptimize && std::fabs(value - defaultValue) < Epsilon) return;
    map.Set(key, eng::FloatToText(value).ToString());
}

void DictionaryExtensions::SetDouble(SaveMap& map, std::string_view key, double value, double defaultValue,
                                     bool needOptimize) {
    // With the single-precision threshold of about 1.4e-45, a double of 1e-50 against a default of
    // 0 also counts as equal and is left out.
    if (needOptimize && std::fabs(value - defaultValue) < static_cast<double>(Epsilon)) return;
    map.Set(key, eng::DoubleToText(value).ToString());
}

void DictionaryExtensions::SetString(SaveMap& map, std::string_view key, std::string_view value,
                                     std::string_view defaultValue, bool needOptimize) {
    // The empty test stands outside needOptimize, so passing false does not force an empty text
    // into the map.
    if ((needOptimize && value == defaultValue) || value.empty()) return;
    map.Set(key, value);
}

void DictionaryExtensions::SetDictionary(SaveMap& map, std::string_view key, SaveMap value) {
    if (value.IsEmpty()) return;
    map.Set(key, std::move(value));
}

std::int32_t DictionaryExtensions::GetInt(const SaveMap* map, std::string_view key,
                                          std::int32_t defaultValue) {
    const SaveValue* value = FindNotNull(map, key);
    if (!value) return defaultValue;
    // Same answers as parsing their digits, without building the text.
    if (const auto* integer = value->TryGet<std::int32_t>()) return *integer;
    // Whole numbers loaded from JSON arrive as Int64, so this is the usual branch for a loaded
    // save. One outside the 32-bit range falls through to the text path instead of being cut by
    // the cast.
    if (const auto* integer = value->TryGet<std::int64_t>()) {
        if (*integer >= std::numeric_limits<std::int32_t>::min() &&
            *integer <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(*integer);
    }
    const std::string text = value->TextForm();
    if (const auto parsed = eng::ParseInt32(text)) return *parsed;
    // Second chance for text such as "12.5" or a number too large for 32 bits: 3000000000 is read
    // as a float, logged and saturated to 2147483647. The default is returned only when this parse
    // fails too.
    if (const auto real =
            eng::ParseFloat(text, eng::NumberStyles::Float | eng::NumberStyles::AllowThousands)) {
        eng::Log::Error(fmt::format("Int value was parsed as float for key {0}. Value is {1}", key, text));
        return eng::SaturatingToInt32(static_cast<double>(*real));
    }
    LogTryParseFailed(key, text);
    return defaultValue;
}

float DictionaryExtensions::GetFloat(const SaveMap* map, std::string_view key, float defaultValue) {
    const SaveValue* value = FindNotNull(map, key);
    if (!value) return defaultValue;
    const std::string text = value->TextForm();
    if (const auto parsed = eng::ParseFloat(text, eng::NumberStyles::Any)) return *parsed;
    LogTryParseFailed(key, text);
    return defaultValue;
}

double DictionaryExtensions::GetDouble(const SaveMap* map, std::string_view key, double defaultValue) {
    const SaveValue* value = FindNotNull(map, key);
    if (!value) return defaultValue;
    const std::string text = value->TextForm();
    if (const auto parsed = eng::ParseDouble(text, eng::NumberStyles::Any)) return *parsed;
    LogTryParseFailed(key, text);
    return defaultValue;
}

std::int64_t DictionaryExtensions::GetLong(const SaveMap* map, std::string_view key,
                                           std::int64_t defaultValue) {
    const SaveValue* value = FindNotNull(map, key);
    if (!value) return defaultValue;
    // Both integer kinds fit in 64 bits, so no range check is needed. Unlike GetInt there is no
    // fallback through a real: text that ParseInt64 refuses gives the default.
    if (const auto* integer = value->TryGet<std::int64_t>()) return *integer;
    if (const auto* integer = value->TryGet<std::int32_t>()) return *integer;
    const std::string text = value->TextForm();
    if (const auto parsed = eng::ParseInt64(text)) return *parsed;
    LogTryParseFailed(key, text);
    return defaultValue;
}

std::string DictionaryExtensions::GetString(const SaveMap* map, std::string_view key,
                                            std::string_view defaultValue) {
    const SaveValue* value = FindNotNull(map, key);
    if (!value) return std::string(defaultValue);
    return value->TextForm();
}

bool DictionaryExtensions::GetBool(const SaveMap* map, std::string_view key, bool defaultValue) {
    const SaveValue* value = FindNotNull(map, key);
    if (!value) return defaultValue;
    bool flag = false;
    // Success and value are separate here: a stored 2 is readable and gives false, not
    // defaultValue. Only a value that is neither an integer nor a true/false word reaches the
    // default.
    if (TryGetBoolFromObject(*value, flag)) return flag;
    LogTryParseFailed(key, value->TextForm());
    return defaultValue;
}

const SaveMap* DictionaryExtensions::GetDictionary(const SaveMap* map, std::string_view key) {
    const SaveValue* value = FindNotNull(map, key);
    // A value of another kind gives nullptr without a log line, so the caller sees it as an absent
    // section.
    return value ? value->TryGet<SaveMap>() : nullptr;
}

std::vector<std::int32_t> DictionaryExtensions::GetIntArray(const SaveMap* map, std::string_view key) {
    const SaveValue* value = FindNotNull(map, key);
    return value ? ToIntegers(*value, key) : std::vector<std::int32_t>();
}

std::vector<std::int32_t> DictionaryExtensions::GetIntList(const SaveMap* map, std::string_view key) {
    const SaveValue* value = FindNotNull(map, key);
    return value ? ToIntegers(*value, key) : std::vector<std::int32_t>();
}

bool DictionaryExtensions::TryGetBoolFromObject(const SaveValue& value, bool& flag) {
    // SetBool stores an Int32, so that kind is tried first. After a trip through JSON the same 1
    // is an Int64 and is recognised further down through its text "1".
    if (const auto* integer = value.TryGet<std::int32_t>()) {
        flag = *integer == 1;
        return true;
    }
    if (const auto* stored = value.TryGet<bool>()) {
        flag = *stored;
        return true;
    }
    const std::string text = value.TextForm();
    if (const auto parsed = eng::ParseInt32(text)) {
        flag = *parsed == 1;
        return true;
    }
    // The trimmed view points into text, which therefore has to outlive the comparisons below.
    std::string_view word = text;
    while (!word.empty() && IsWhite(word.front())) word.remove_prefix(1);
    while (!word.empty() && IsWhite(word.back())) word.remove_suffix(1);
    if (EqualsIgnoreCase(word, "true")) {
        flag = true;
        return true;
    }
    if (EqualsIgnoreCase(word, "false")) {
        flag = false;
        return true;
    }
    flag = false;
    return false;
}

}  // namespace zenk::game::dictionary_json
