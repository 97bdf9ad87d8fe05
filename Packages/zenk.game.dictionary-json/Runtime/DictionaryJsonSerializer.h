#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

namespace zenk::game::dictionary_json {

// Map to JSON text and back, for texts that come from outside; failures are logged, never thrown.
struct DictionaryJsonSerializer {
    // "" (with an error line) for a missing or empty map or a map that cannot be written.
    static std::string DictionaryToJson(const SaveMap* map);
    static std::string DictionaryToJson(const SaveMap& map) { return DictionaryToJson(&map); }
    // The map when the text is one JSON object; nothing for an empty text or another kind of value, and
    // nothing with an error line for a malformed text.
    static std::optional<SaveMap> DictionaryToJson(std::string_view text);
};

}  // namespace zenk::game::dictionary_json
