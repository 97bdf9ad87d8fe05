/*
 * Puts logging and exception handling around WriteJson and ReadJson, so callers get an empty
 * result instead of an error. The argument picks the direction, as the overloads share one name: a
 * map gives text, a text gives a map.
 */
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"

#include <exception>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/core/Log.h"

namespace zenk::game::dictionary_json {

namespace {
// No stack trace exists here; the line names the operation instead.
void LogException(std::string_view message, std::string_view where) {
    eng::Log::Error("Exception. Message: " + std::string(message) + ". Stacktrace: " + std::string(where));
}
}  // namespace

std::string DictionaryJsonSerializer::DictionaryToJson(const SaveMap* map) {
    if (!map || map->IsEmpty()) {
        eng::Log::Error("dictionary is null or empty");
        return {};
    }
    std::string json;
    std::string error;
    try {
        // Text written before a failure stays in the local json and never reaches the caller.
        if (WriteJson(*map, json, &error)) return json;
    } catch (const std::exception& exception) {
        error = exception.what();
    }
    LogException(error, "DictionaryJsonSerializer.DictionaryToJson(map)");
    return {};
}

std::optional<SaveMap> DictionaryJsonSerializer::DictionaryToJson(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string error;
    std::optional<SaveValue> value = ReadJson(text, &error);
    if (!value) {
        LogException(error, "DictionaryJsonSerializer.DictionaryToJson(text)");
        return std::nullopt;
    }
    // Moving out of the local value avoids copying the whole tree; a list or scalar at the root
    // has no map to give.
    if (SaveMap* map = value->TryGet<SaveMap>()) return std::move(*map);
    return std::nullopt;
}

}  // namespace zenk::game::dictionary_json
