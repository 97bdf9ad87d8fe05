#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

namespace zenk::game::dictionary_json {

// Containers nested deeper than this are refused both ways: texts come from outside and must not exhaust
// the stack or memory of whoever reads them.
inline constexpr int MaxJsonDepth = 512;

// Appends the compact JSON text of the value to out: keys in insertion order, no white space, every UTF-16
// unit outside 0x20..0x7E escaped (\u with lower-case hex), reals as the shortest of two digit counts
// that reads back equal. Reals that are not finite become strings of their text ("NaN", "Infinity").
// False, with out left as it was and a message in error, when the nesting is deeper than MaxJsonDepth.
bool WriteJson(const SaveValue& value, std::string& out, std::string* error = nullptr);
bool WriteJson(const SaveMap& map, std::string& out, std::string* error = nullptr);

// Reads one JSON value filling the whole text (white space around it allowed). Integral numbers arrive as
// 64-bit integers, numbers with '.', 'e' or 'E' as doubles, objects as maps, arrays as lists. Nothing,
// with a message in error, when the text is not exactly one well-formed value.
std::optional<SaveValue> ReadJson(std::string_view text, std::string* error = nullptr);

}  // namespace zenk::game::dictionary_json
