/*
 * Checks the serializer that turns a save map into JSON text and back, with both directions under
 * one overloaded name: a map or a null pointer gives text, and a text gives an optional map.
 * Faults are logged and answered with an empty result instead of being thrown, so the tests pair
 * each result with the exact error lines.
 */
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using zenk::game::dictionary_json::DictionaryJsonSerializer;
using zenk::game::dictionary_json::SaveList;
using zenk::game::dictionary_json::SaveMap;
using zenk::game::dictionary_json::SaveValue;

using Lines = std::vector<std::string>;

// An empty map is treated like a missing one: it gives empty text and an error, not "{}".
TEST(DictionaryJsonSerializerTest, MapToTextLogsMissingEmptyAndUnwritableMaps) {
    eng::LogCapture log;
    EXPECT_EQ(DictionaryJsonSerializer::DictionaryToJson(nullptr), "");
    EXPECT_EQ(DictionaryJsonSerializer::DictionaryToJson(SaveMap{}), "");
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (Lines{"dictionary is null or empty", "dictionary is null or empty"}));

    log.Clear();
    EXPECT_EQ(DictionaryJsonSerializer::DictionaryToJson(SaveMap{{"a", 1}, {"b", "x/y"}}),
              R"({"a":1,"b":"x/y"})");
    EXPECT_TRUE(log.Lines().empty());

    SaveValue deep = SaveList{};
    // Each pass wraps the previous value in a new list, which makes 601 nested lists, well past
    // the limit of 512.
    for (int i = 0; i < 600; ++i) deep = SaveList{std::move(deep)};
    EXPECT_EQ(DictionaryJsonSerializer::DictionaryToJson(SaveMap{{"deep", std::move(deep)}}), "");
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (Lines{"Exception. Message: Nesting is deeper than 512 levels. Stacktrace: "
                     "DictionaryJsonSerializer.DictionaryToJson(map)"}));
}

// Valid JSON of another kind, such as "[1]" or "null", gives no map and no error. Empty text is
// quiet too, although the reader itself refuses it. Only malformed text is logged.
TEST(DictionaryJsonSerializerTest, TextToMapGivesOnlyObjects) {
    struct Case {
        std::string text;
        bool isMap;
        Lines errors;
    };
    const Case cases[] = {
        {"", false, {}},
        {R"({"a":1})", true, {}},
        {" {} ", true, {}},
        {"[1]", false, {}},
        {"5", false, {}},
        {"\"text\"", false, {}},
        {"null", false, {}},
        {"{",
         false,
         {"Exception. Message: The text ends inside a container at offset 1. Stacktrace: "
          "DictionaryJsonSerializer.DictionaryToJson(text)"}},
        {R"({"a":"\q"})",
         false,
         {"Exception. Message: Unknown escape at offset 6. Stacktrace: "
          "DictionaryJsonSerializer.DictionaryToJson(text)"}},
        {"not json",
         false,
         {"Exception. Message: Unexpected character at offset 0. Stacktrace: "
          "DictionaryJsonSerializer.DictionaryToJson(text)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        eng::LogCapture log;
        const auto map = DictionaryJsonSerializer::DictionaryToJson(std::string_view(c.text));
        EXPECT_EQ(map.has_value(), c.isMap);
        EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.errors);
    }
    const auto map = DictionaryJsonSerializer::DictionaryToJson(R"({"a":1,"b":[true]})");
    ASSERT_TRUE(map.has_value());
    // Equality also compares kinds, so the expected 1 has to be a 64-bit integer, as the reader
    // makes it.
    EXPECT_EQ(*map, (SaveMap{{"a", std::int64_t{1}}, {"b", SaveList{true}}}));
}

}  // namespace
