/*
 * Tests the JSON writer and reader on their own, without the typed getters and setters. The writer
 * appends compact ASCII text to a string, and the reader gives back one value or an error with the
 * offset where it stopped. Both share one depth limit, which is probed at exactly the limit and
 * one past it. The last tests chain the two, since text that was written has to read back and be
 * written again unchanged.
 */
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using zenk::game::dictionary_json::IntArray;
using zenk::game::dictionary_json::MaxJsonDepth;
using zenk::game::dictionary_json::ReadJson;
using zenk::game::dictionary_json::SaveList;
using zenk::game::dictionary_json::SaveMap;
using zenk::game::dictionary_json::SaveValue;
using zenk::game::dictionary_json::WriteJson;

std::string Json(const SaveValue& value) {
    std::string text;
    EXPECT_TRUE(WriteJson(value, text));
    return text;
}

// The innermost empty list is the first level, so the loop starts at 1: a depth of 3 gives [[[]]].
SaveValue Nested(int depth) {
    SaveValue value = SaveList{};
    for (int i = 1; i < depth; ++i) value = SaveList{std::move(value)};
    return value;
}

// Setting "z" again changes its value to 2 but leaves it in first place. An IntArray is written
// just like a list.
TEST(JsonTextTest, WritesCompactTextInInsertionOrder) {
    SaveMap map;
    map.Set("z", 1);
    map.Set("a", SaveMap{{"y", true}, {"b", false}});
    map.Set("m", nullptr);
    map.Set("z", 2);
    map.Set("empty", SaveMap{});
    map.Set("list", SaveList{1, "a", SaveList{}, IntArray{7, -8}});
    EXPECT_EQ(Json(map), R"({"z":2,"a":{"y":true,"b":false},"m":null,"empty":{},"list":[1,"a",[],[7,-8]]})");
}

// The writer keeps enough digits to restore the number, unlike TextForm: one third as a float goes
// out as 0.333333343 instead of 0.3333333, and 0.1 + 0.2 keeps all its 17 digits.
TEST(JsonTextTest, WritesNumbersAsTheirShortestExactText) {
    struct Case {
        SaveValue value;
        const char* expected;
    };
    const Case cases[] = {
        {SaveValue(-12), "-12"},
        {SaveValue(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
        {SaveValue(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
        {SaveValue(0.1f), "0.1"},
        {SaveValue(1.0f / 3.0f), "0.333333343"},
        {SaveValue(1e-6f), "1E-06"},
        {SaveValue(std::numeric_limits<float>::max()), "3.40282347E+38"},
        {SaveValue(3600.0), "3600"},
        {SaveValue(0.1 + 0.2), "0.30000000000000004"},
        {SaveValue(1e-6), "1E-06"},
        {SaveValue(-0.0), "-0"},
        // Not numbers in JSON: kept as their text, which the real getters read back.
        {SaveValue(std::numeric_limits<double>::quiet_NaN()), "\"NaN\""},
        {SaveValue(-std::numeric_limits<float>::infinity()), "\"-Infinity\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Json(c.value), c.expected);
    }
}

TEST(JsonTextTest, EscapesEveryUnitOutsidePrintableAscii) {
    struct Case {
        // A std::string, because one case holds a zero byte and needs its length given.
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"plain / slash", R"("plain / slash")"},
        {"q\"b\\", R"("q\"b\\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x00\x01\x1f\x7f~", 5), R"("\u0000\u0001\u001f\u007f~")"},
        {"caf\xC3\xA9", R"("caf\u00e9")"},
        {"\xE2\x82\xAC", R"("\u20ac")"},
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
        {"bad \xFF byte", R"("bad \ufffd byte")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Json(SaveValue(c.text)), c.expected);
    }
    // Keys go through the same escaping as values.
    EXPECT_EQ(Json(SaveMap{{"k\xC3\xA9y", 1}}), R"({"k\u00e9y":1})");
}

TEST(JsonTextTest, WriterRefusesNestingBeyondTheLimit) {
    std::string text = "unchanged";
    EXPECT_TRUE(WriteJson(Nested(MaxJsonDepth), text));
    // The text is appended to what was there: 9 characters plus 512 opening and 512 closing
    // brackets make 1033.
    EXPECT_EQ(text.size(), std::string("unchanged").size() + 2 * MaxJsonDepth);
    text = "unchanged";
    std::string error;
    // A refused write leaves the output as it was, with no half-written brackets, so the caller
    // can go on using the string.
    EXPECT_FALSE(WriteJson(Nested(MaxJsonDepth + 1), text, &error));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(error, "Nesting is deeper than 512 levels");
}

// The form of the token decides the kind. Digits alone give a 64-bit integer, while a point or an
// exponent gives a real, even for 5.0 and 1e5. An integer too large for 64 bits becomes a real as
// well: twenty nines read as 1e20.
TEST(JsonTextTest, ReadsEachKindOfValue) {
    struct Case {
        const char* text;
        SaveValue expected;
    };
    const Case cases[] = {
        {"5", SaveValue(std::int64_t{5})},
        {"-5", SaveValue(std::int64_t{-5})},
        {"5.5", SaveValue(5.5)},
        {"5.0", SaveValue(5.0)},
        {"1E-06", SaveValue(1e-6)},
        {"1e5", SaveValue(1e5)},
        {"-2.5E+3", SaveValue(-2500.0)},
        {"9223372036854775807", SaveValue(std::numeric_limits<std::int64_t>::max())},
        {"99999999999999999999", SaveValue(1e20)},
        // Number tokens that do not parse read as zero of their kind.
        {"1-2", SaveValue(std::int64_t{0})},
        {"-", SaveValue(std::int64_t{0})},
        {"1.2.3", SaveValue(0.0)},
        {"1e999", SaveValue(0.0)},
        {"true", SaveValue(true)},
        {"false", SaveValue(false)},
        {"null", SaveValue()},
        {"\"x\"", SaveValue("x")},
        {" \t\r\n[ 1 ,\"a\" , {} ] \n", SaveValue(SaveList{std::int64_t{1}, "a", SaveMap{}})},
        {R"({"b":{"c":[]},"a":null})", SaveValue(SaveMap{{"b", SaveMap{{"c", SaveList{}}}}, {"a", nullptr}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = ReadJson(c.text);
        ASSERT_TRUE(value.has_value());
        // Equality includes the kind, so "5.0" read as an integer would fail here.
        EXPECT_EQ(*value, c.expected);
    }
}

// Two surrogate escapes in the right order join into one character: D83D and DE00 give U+1F600,
// stored as four bytes. A high surrogate followed by another is replaced on its own, and the
// second can still pair with what follows. Malformed bytes are replaced one by one, so ED A0 80
// gives three U+FFFD.
TEST(JsonTextTest, ReadsEscapesAndRepairsBrokenUnicode) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // One expected text is split before its "A" because a hex escape takes in every hex digit that
    // follows, and BDA would be too large for a char.
    const Case cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u00e9\u00E9")", "\xC3\xA9\xC3\xA9"},
        {R"("\u0000")", ""},  // checked by size below
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {"\"raw \xC3\xA9 \xF0\x9F\x98\x80\"", "raw \xC3\xA9 \xF0\x9F\x98\x80"},
        {"\"raw\ttab\"", "raw\ttab"},
        // A surrogate without its partner cannot be UTF-8: it becomes U+FFFD, like malformed bytes.
        {R"("\ud83d")", "\xEF\xBF\xBD"},
        {R"("\ud83dx")", "\xEF\xBF\xBDx"},
        {R"("\ude00\ud83d")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {R"("\ud83d\u0041")",
         "\xEF\xBF\xBD"
         "A"},
        {"\"\xFF\xC3\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\"\xED\xA0\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = ReadJson(c.text);
        ASSERT_TRUE(value.has_value());
        const std::string* text = value->TryGet<std::string>();
        ASSERT_NE(text, nullptr);
        // The expected text is a C string and ends at its first zero byte, so this case has to be
        // compared with a one-character string instead.
        if (std::string_view(c.text) == R"("\u0000")") {
            EXPECT_EQ(*text, std::string(1, '\0'));
        } else {
            EXPECT_EQ(*text, c.expected);
        }
    }
}

TEST(JsonTextTest, RefusesTextThatIsNotExactlyOneValue) {
    struct Case {
        // Holds its own length, because the last case has a zero byte in the middle that must
        // reach the reader.
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "Expected a value at offset 0"},
        {"   ", "Expected a value at offset 3"},
        {"{", "The text ends inside a container at offset 1"},
        {"[1,", "Expected a value at offset 3"},
        {"[1 2]", "Expected ',' or ']' at offset 3"},
        {"[1,]", "Unexpected character at offset 3"},
        {"[,1]", "Unexpected character at offset 1"},
        {R"({"a" 1})", "Expected ':' at offset 5"},
        {R"({"a":})", "Unexpected character at offset 5"},
        {R"({"a":1,})", "Expected a key at offset 7"},
        {"{a:1}", "Expected a key at offset 1"},
        {"tru", "Unexpected character at offset 0"},
        {"trueX", "Unexpected character at offset 0"},
        {"+1", "Unexpected character at offset 0"},
        {".5", "Unexpected character at offset 0"},
        {"[1]x", "Unexpected text after the value at offset 3"},
        {"{} {}", "Unexpected text after the value at offset 3"},
        {"\"abc", "Unterminated string at offset 4"},
        {"\"abc\\", "Unterminated string at offset 4"},
        {R"("\x")", "Unknown escape at offset 1"},
        {R"("\u12")", "Malformed \\u escape at offset 1"},
        {R"("\u12G4")", "Malformed \\u escape at offset 1"},
        {std::string("[1,\0]", 5), "Unexpected character at offset 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(ReadJson(c.text, &error), std::nullopt);
        EXPECT_EQ(error, c.error);
    }
}

// The limit itself is still allowed: 512 nested lists are read, and one more is refused.
TEST(JsonTextTest, ReaderStopsAtTheDepthLimitWithoutRecursing) {
    const std::string deepest = std::string(MaxJsonDepth, '[') + std::string(MaxJsonDepth, ']');
    const auto value = ReadJson(deepest);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, Nested(MaxJsonDepth));

    std::string error;
    const std::string tooDeep = std::string(MaxJsonDepth + 1, '[') + std::string(MaxJsonDepth + 1, ']');
    EXPECT_EQ(ReadJson(tooDeep, &error), std::nullopt);
    // The offset is that of the bracket that goes too deep, the 513th, counted from zero.
    EXPECT_EQ(error, "Nesting is deeper than 512 levels at offset 512");

    std::string objects;
    // Each level takes 5 bytes, so the 513th brace stands at 512 * 5 = 2560. The error has to come
    // from there, however much text follows.
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_EQ(ReadJson(objects, &error), std::nullopt);
    EXPECT_EQ(error, "Nesting is deeper than 512 levels at offset 2560");
}

// The second "a" replaces the value, here even with another kind, but the key stays ahead of "b".
TEST(JsonTextTest, LaterDuplicateKeyWinsInTheFirstPlace) {
    const auto value = ReadJson(R"({"a":1,"b":2,"a":{"c":3}})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, SaveValue(SaveMap{{"a", SaveMap{{"c", std::int64_t{3}}}}, {"b", std::int64_t{2}}}));
}

TEST(JsonTextTest, BigObjectsReadAndWriteBack) {
    std::string text = "{";
    for (int i = 0; i < 5000; ++i)
        text += (i ? ",\"slot" : "\"slot") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    const auto value = ReadJson(text);
    ASSERT_TRUE(value.has_value());
    const SaveMap* map = value->TryGet<SaveMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Count(), 5000u);
    EXPECT_EQ(*map->Find("slot4321"), SaveValue(std::int64_t{4321}));
    // Comparing with the input text also proves that all 5000 keys kept their order.
    EXPECT_EQ(Json(*value), text);
}

// The documents are compared as text, not as maps, because kinds change on the way: a 32-bit
// integer comes back as a 64-bit one, and an IntArray as a SaveList.
TEST(JsonTextTest, WrittenDocumentReadsBackToTheSameText) {
    SaveMap document;
    document.Set("PP", 1);
    SaveMap player;
    player.Set("name", "Ren\xC3\xA9 \xF0\x9F\x90\x9F \"Diver\"\n");
    // Stored as text, the form in which SetFloat leaves its values.
    player.Set("oxygen", "0.38");
    player.Set("total", std::int64_t{123456789012});
    player.Set("ratio", 0.1 + 0.2);
    player.Set("tiny", 1e-6);
    player.Set("slots", IntArray{1, 0, -1});
    player.Set("items", SaveList{SaveMap{{"id", 12}, {"count", 3}}, SaveMap{{"id", 7}}});
    document.Set("P", std::move(player));
    const std::string text = Json(document);
    const auto value = ReadJson(text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(Json(*value), text);
    const SaveMap* read = value->TryGet<SaveMap>()->Find("P")->TryGet<SaveMap>();
    EXPECT_EQ(*read->Find("tiny"), SaveValue(1e-6));
    EXPECT_EQ(*read->Find("name"), SaveValue("Ren\xC3\xA9 \xF0\x9F\x90\x9F \"Diver\"\n"));
}

}  // namespace
