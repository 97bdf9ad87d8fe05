/*
 * Holds the engine's JSON reader against nlohmann's on the same texts, for what it accepts and for
 * what it refuses. Accepted texts are parsed by both and the two trees walked side by side;
 * refused ones must also give a message with the right place or reason. Further tests cover what a
 * tree comparison can't show: repeated names, nesting too deep for a recursive walk, and values
 * that outlive a move of their document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"

namespace {

using eng::content::JsonDocument;
using eng::content::JsonValue;
using Kind = JsonValue::Kind;

// The same tree as nlohmann's reading of the same text: kinds, numbers, strings, names and order.
void ExpectSame(const nlohmann::json& expected, const JsonValue& actual, const std::string& where) {
    // The path built up in `where` is added to failure messages, such as root.a[2]. A failed
    // ASSERT leaves just the current call, so the caller goes on with the next member.
    SCOPED_TRACE(where);
    if (expected.is_object()) {
        ASSERT_TRUE(actual.IsObject());
        // Equal sizes plus a successful lookup of every expected name leave no room for extra
        // members in the actual object.
        ASSERT_EQ(actual.Size(), expected.size());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const JsonValue* member = actual.Find(it.key());
            ASSERT_NE(member, nullptr) << it.key();
            EXPECT_EQ(member->Key(), it.key());
            ExpectSame(*it, *member, where + "." + it.key());
        }
    } else if (expected.is_array()) {
        ASSERT_TRUE(actual.IsArray());
        ASSERT_EQ(actual.Size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ExpectSame(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
    } else if (expected.is_string()) {
        ASSERT_TRUE(actual.IsString());
        EXPECT_EQ(actual.String(), expected.get<std::string>());
    } else if (expected.is_boolean()) {
        ASSERT_TRUE(actual.IsBool());
        EXPECT_EQ(actual.Bool(), expected.get<bool>());
    } else if (expected.is_null()) {
        EXPECT_TRUE(actual.IsNull());
    } else if (expected.is_number_unsigned()) {
        // This branch must come before the integer one, because nlohmann's is_number_integer is
        // also true for unsigned numbers. So 1 is expected as Unsigned and -2 as Integer.
        ASSERT_EQ(actual.GetKind(), Kind::Unsigned);
        EXPECT_EQ(actual.UInt64(), expected.get<std::uint64_t>());
    } else if (expected.is_number_integer()) {
        ASSERT_EQ(actual.GetKind(), Kind::Integer);
        EXPECT_EQ(actual.Int64(), expected.get<std::int64_t>());
    } else {
        ASSERT_EQ(actual.GetKind(), Kind::Real);
        // The comparison is exact, with no tolerance, so a result one rounding step off fails.
        EXPECT_EQ(actual.Double(), expected.get<double>());
        // nlohmann narrows its double to float here, so Float() must agree with that and not with
        // some other rounding.
        EXPECT_EQ(actual.Float(), expected.get<float>());
    }
}

TEST(JsonReader, ReadsTheGameSceneAsTheFormerReaderDid) {
    // Binary mode keeps the bytes as they are on disk, without newline translation.
    std::ifstream file(UNDERSEA_SOURCE_DIR "/content/scenes/Game.json", std::ios::binary);
    ASSERT_TRUE(file);
    std::ostringstream text;
    text << file.rdbuf();
    JsonDocument document;
    ASSERT_TRUE(document.Parse(text.str())) << document.Error();
    ExpectSame(nlohmann::json::parse(text.str()), document.Root(), "root");
}

TEST(JsonReader, ReadsEveryKindOfValue) {
    struct Case {
        const char* text;
    };
    // The integer rows sit at the edges: 18446744073709551615 is the largest 64-bit unsigned value
    // and -9223372036854775808 the smallest signed one. One step beyond either, in the second row,
    // the number is read as a real. 1e-400 is too small for a double yet still accepted, unlike
    // 1e999 in the refusals below. Leading byte order marks and a lone value at the top level are
    // accepted too.
    const Case cases[] = {
        {R"({"a": [1, -2, 3.5, -0.0, 1e3, 2E-2, 18446744073709551615, -9223372036854775808]})"},
        {R"([18446744073709551616, -9223372036854775809, 123456789012345678901234567890])"},
        {R"(["", "plain", "esc \" \\ \/ \b \f \n \r \t", "\u00e9\u4e2d\ud83d\udc1f", "caf\u00c3", "Gr\u00fcne"])"},
        {"[\"Caf\xC3\xA9\", \"\xE6\xB7\xB1\xE6\xB5\xB7\", \"\xF0\x9F\x90\x9F\"]"},
        {R"({"t": true, "f": false, "n": null, "e": {}, "l": [], "nested": [[[]], {"x": {"y": [0]}}]})"},
        {" \t\r\n{ \"spaced\" : [ 1 , 2 ] } \n"},
        {"\xEF\xBB\xBF{\"bom\": 1}"},
        {"42"},
        {"\"alone\""},
        {R"([1e-400, 0.1, 0.30000000000000004, 3.4028235e38, 1.7976931348623157e308])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonDocument document;
        ASSERT_TRUE(document.Parse(c.text)) << document.Error();
        ExpectSame(nlohmann::json::parse(c.text), document.Root(), "root");
    }
}

TEST(JsonReader, TheLastOfARepeatedNameWins) {
    JsonDocument document;
    ASSERT_TRUE(document.Parse(R"({"same": 1, "other": 0, "same": 2})"));
    EXPECT_EQ(document.Root().Find("same")->Int64(), 2);
    EXPECT_EQ(document.Root().Find("missing"), nullptr);
    // Indexing goes by place in the text: the first "same" is 0 and "other" is 1, so the repeat
    // doesn't shift its neighbours.
    EXPECT_EQ(document.Root()[1].Key(), "other");
}

TEST(JsonReader, RefusesWhatIsNotJsonAndSaysWhere) {
    struct Case {
        // A std::string and not a char pointer, because one case holds a NUL byte in the middle.
        std::string text;
        const char* error;
    };
    // Entries are matched as parts of the message, so some pin the place and others the reason
    // alone. Columns count from 1: in {"a": 1,} the closing brace is the ninth character. Input
    // that stops early is reported one past its end, as with 26 characters and column 27. The NUL
    // case passes its length of 8, since a plain literal would be cut at the NUL.
    const Case cases[] = {
        {"", "line 1, column 1: unexpected end of input"},
        {"{\"format\": 1, \"objects\": [", "line 1, column 27: unexpected end of input; expected a value"},
        {"{\"a\": 1,}", "line 1, column 9: expected a member name"},
        {"[1, 2,]", "line 1, column 7: expected a value"},
        {"[1 2]", "line 1, column 4: expected ',' or ']'"},
        {"{\"a\" 1}", "expected ':'"},
        {"{\"a\": 1}\n x", "line 2, column 2: unexpected text after the value"},
        {"[01]", "expected ',' or ']'"},
        {"[-]", "expected a digit"},
        {"[1.]", "expected a digit after '.'"},
        {"[1e]", "expected a digit in the exponent"},
        {"[1e999]", "number out of range"},
        {"[+1]", "expected a value"},
        {"[NaN]", "expected a value"},
        {"[tru]", "expected 'true'"},
        {"[nul", "expected 'null'"},
        {"// comment\n{}", "expected a value"},
        {"[\"open", "unexpected end of input in a string"},
        {"[\"tab\there\"]", "control character"},
        {"[\"\\x\"]", "unknown escape"},
        {"[\"\\u12G4\"]", "four hex digits"},
        {"[\"\\ud83d\"]", "a high surrogate without its low one"},
        {"[\"\\ud83d\\u0041\"]", "a high surrogate without its low one"},
        {"[\"\\udc1f\"]", "a low surrogate without its high one"},
        {"[\"\xC3\"]", "ill-formed UTF-8"},
        {"[\"\xC0\xAF\"]", "ill-formed UTF-8"},
        {"[\"\xED\xA0\x80\"]", "ill-formed UTF-8"},
        {"[\"\xF4\x90\x80\x80\"]", "ill-formed UTF-8"},
        {"[\"\xFF\"]", "ill-formed UTF-8"},
        {std::string("[\"nul\0\"]", 8), "control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonDocument document;
        EXPECT_FALSE(document.Parse(c.text));
        EXPECT_NE(document.Error().find("parse error at "), std::string::npos) << document.Error();
        EXPECT_NE(document.Error().find(c.error), std::string::npos) << document.Error();
        // After a failed parse the root reads as null, so no half-built tree can be reached.
        EXPECT_TRUE(document.Root().IsNull());
        // nlohmann refuses the same texts.
        EXPECT_TRUE(nlohmann::json::parse(c.text, nullptr, false).is_discarded());
    }
}

TEST(JsonReader, ReadsDeepNestingWithoutRecursion) {
    // At 200000 levels, one call per level would be likely to exhaust the stack. The check below
    // therefore steps down with a pointer in a loop and doesn't use ExpectSame, which recurses.
    constexpr int kLevels = 200000;
    std::string text(kLevels, '[');
    text += "7";
    text.append(kLevels, ']');
    JsonDocument document;
    ASSERT_TRUE(document.Parse(text)) << document.Error();
    const JsonValue* value = &document.Root();
    for (int i = 0; i < kLevels; ++i) {
        // Checked before indexing, so a level lost in parsing stops the test here.
        ASSERT_EQ(value->Size(), 1u);
        value = &(*value)[0];
    }
    EXPECT_EQ(value->Int64(), 7);
}

TEST(JsonReader, AMovedDocumentKeepsItsValues) {
    JsonDocument first;
    // The strings are short on purpose: common std::string implementations keep such text inside
    // the object itself, where a move changes its address.
    ASSERT_TRUE(first.Parse(R"({"k": "short", "list": [1, {"deep": "x"}]})"));
    JsonDocument moved = std::move(first);
    EXPECT_EQ(moved.Root().Find("k")->String(), "short");
    EXPECT_EQ(moved.Root().Find("list")->operator[](1).Find("deep")->String(), "x");
    // A document parsed again forgets the old text.
    ASSERT_TRUE(moved.Parse("[true]"));
    EXPECT_TRUE(moved.Root()[0].Bool());
}

}  // namespace
