/*
 * Exercises the typed setters and getters that stand between game code and a save map. The setter
 * test fills an empty map and compares its JSON text, while the getter tests mostly start from
 * parsed JSON, where a number arrives as a 64-bit integer, a real or a string. Values are checked
 * together with the log: a capture is opened before the call, so a silent fallback and a reported
 * one count as different results. The last test joins both halves by setting, writing, reading and
 * getting the same entries.
 */
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/core/Log.h"

namespace {

using zenk::game::dictionary_json::DictionaryExtensions;
using zenk::game::dictionary_json::IntArray;
using zenk::game::dictionary_json::ReadJson;
using zenk::game::dictionary_json::SaveList;
using zenk::game::dictionary_json::SaveMap;
using zenk::game::dictionary_json::SaveValue;
using zenk::game::dictionary_json::WriteJson;

using Lines = std::vector<std::string>;
using D = DictionaryExtensions;

// Numbers beyond the 32-bit range are clamped to these limits: 1e30 reads as Max32 and -1e30 as
// Min32.
constexpr auto Max32 = std::numeric_limits<std::int32_t>::max();
constexpr auto Min32 = std::numeric_limits<std::int32_t>::min();

// WriteJson appends to its output, so the text has to start empty. A failed write marks the test
// but does not stop it, and the caller's comparison then runs on whatever is here.
std::string Json(const SaveMap& map) {
    std::string text;
    EXPECT_TRUE(WriteJson(map, text));
    return text;
}

// Maps come back from JSON text in the game, so the getters are tested on what the reader makes.
SaveMap Read(std::string_view json) {
    auto value = ReadJson(json);
    EXPECT_TRUE(value.has_value()) << json;
    // Only unreadable text is flagged by the check above. A root of another kind, such as a list,
    // quietly becomes an empty map, so callers have to pass a JSON object.
    if (!value || !value->TryGet<SaveMap>()) return {};
    return std::move(*value->TryGet<SaveMap>());
}

// Log texts are compared whole, so the full stop after the key is part of what is expected.
std::string NullError(std::string_view key) {
    return "Value of key " + std::string(key) + ". is null";
}
// Goes with a value that GetInt still returns: the text was no integer but could be read as a
// real. The key is fixed, so tables using this helper must name their entry X.
std::string FloatError(std::string_view value) {
    return "Int value was parsed as float for key X. Value is " + std::string(value);
}
// Goes with a fallback: the text could not be read, and the caller gets the default.
std::string ParseError(std::string_view value) {
    return "TryParse return false for key X. Value is " + std::string(value);
}

// A setter skips a value equal to its default unless the last argument is false. Bools are stored
// as 1 or 0, and reals as quoted text with up to 7 digits for float and 15 for double, so 0.1 +
// 0.2 is stored as "0.3". An empty string is left out even when defaults are to be kept, and so is
// an empty section.
TEST(DictionaryExtensionsTest, SettersLeaveOutDefaultsAndStoreTheSaveForm) {
    struct Case {
        const char* name;
        // A std::function rather than a plain function pointer, because the NaN case captures a
        // local.
        std::function<void(SaveMap&)> set;
        const char* json;
    };
    // NaN is not equal to itself, so it is stored even when the default is NaN too. Minus zero
    // does equal zero and is left out.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"int", [](SaveMap& m) { D::SetInt(m, "k", 12, 0); }, R"({"k":12})"},
        {"int negative", [](SaveMap& m) { D::SetInt(m, "k", -7, 3); }, R"({"k":-7})"},
        {"int default", [](SaveMap& m) { D::SetInt(m, "k", 0, 0); }, "{}"},
        {"int default kept", [](SaveMap& m) { D::SetInt(m, "k", 0, 0, false); }, R"({"k":0})"},
        {"bool true", [](SaveMap& m) { D::SetBool(m, "k", true, false); }, R"({"k":1})"},
        {"bool false", [](SaveMap& m) { D::SetBool(m, "k", false, true); }, R"({"k":0})"},
        {"bool default", [](SaveMap& m) { D::SetBool(m, "k", true, true); }, "{}"},
        {"bool default kept", [](SaveMap& m) { D::SetBool(m, "k", false, false, false); }, R"({"k":0})"},
        {"float", [](SaveMap& m) { D::SetFloat(m, "k", 0.1f, 0.0f); }, R"({"k":"0.1"})"},
        {"float 0.38", [](SaveMap& m) { D::SetFloat(m, "k", 0.38f, 0.0f); }, R"({"k":"0.38"})"},
        {"float tiny", [](SaveMap& m) { D::SetFloat(m, "k", 1e-6f, 0.0f); }, R"({"k":"1E-06"})"},
        {"float third", [](SaveMap& m) { D::SetFloat(m, "k", 1.0f / 3.0f, 0.0f); }, R"({"k":"0.3333333"})"},
        {"float big", [](SaveMap& m) { D::SetFloat(m, "k", 1e7f, 0.0f); }, R"({"k":"1E+07"})"},
        {"float default", [](SaveMap& m) { D::SetFloat(m, "k", 2.5f, 2.5f); }, "{}"},
        {"float minus zero", [](SaveMap& m) { D::SetFloat(m, "k", -0.0f, 0.0f); }, "{}"},
        {"float smallest step", [](SaveMap& m) { D::SetFloat(m, "k", 1e-45f, 0.0f); },
         R"({"k":"1.401298E-45"})"},
        {"float default kept", [](SaveMap& m) { D::SetFloat(m, "k", 0.0f, 0.0f, false); }, R"({"k":"0"})"},
        {"float nan", [nan](SaveMap& m) { D::SetFloat(m, "k", nan, nan); }, R"({"k":"NaN"})"},
        {"double", [](SaveMap& m) { D::SetDouble(m, "k", 3600.0, 0.0); }, R"({"k":"3600"})"},
        {"double 15 digits", [](SaveMap& m) { D::SetDouble(m, "k", 0.1 + 0.2, 0.0); }, R"({"k":"0.3"})"},
        {"double third", [](SaveMap& m) { D::SetDouble(m, "k", 1.0 / 3.0, 0.0); },
         R"({"k":"0.333333333333333"})"},
        {"double default", [](SaveMap& m) { D::SetDouble(m, "k", 5.0, 5.0); }, "{}"},
        {"string", [](SaveMap& m) { D::SetString(m, "k", "abc", ""); }, R"({"k":"abc"})"},
        {"string default", [](SaveMap& m) { D::SetString(m, "k", "x", "x"); }, "{}"},
        {"string default kept", [](SaveMap& m) { D::SetString(m, "k", "x", "x", false); }, R"({"k":"x"})"},
        {"string empty", [](SaveMap& m) { D::SetString(m, "k", "", "x"); }, "{}"},
        {"string empty kept", [](SaveMap& m) { D::SetString(m, "k", "", "", false); }, "{}"},
        {"section",
         [](SaveMap& m) {
             D::SetDictionary(m, "k", SaveMap{{"a", 1}});
         },
         R"({"k":{"a":1}})"},
        {"section empty", [](SaveMap& m) { D::SetDictionary(m, "k", SaveMap{}); }, "{}"},
        {"overwrite in place",
         [](SaveMap& m) {
             // The second write to "k" changes its kind from integer to string, yet the entry
             // keeps its place between "a" and "b".
             D::SetInt(m, "a", 1, 0);
             D::SetInt(m, "k", 2, 0);
             D::SetInt(m, "b", 3, 0);
             D::SetString(m, "k", "new", "");
         },
         R"({"a":1,"k":"new","b":3})"},
        {"default leaves an earlier entry",
         [](SaveMap& m) {
             // The second call matches the default, so it does nothing at all and the 5 stays.
             // Passing false as the last argument is what gets a default value stored over an
             // older one.
             D::SetInt(m, "k", 5, 0);
             D::SetInt(m, "k", 0, 0);
         },
         R"({"k":5})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps one case's log lines out of the next one's check.
        eng::LogCapture log;
        SaveMap map;
        c.set(map);
        EXPECT_EQ(Json(map), c.json);
        EXPECT_TRUE(log.Lines().empty());
    }
}

// The expected value 42 marks a fallback, since the test passes 42 as the default and no readable
// row gives that number.
struct IntCase {
    const char* json;
    std::int32_t expected;
    Lines errors;
};

// GetInt works in two stages on the text of the value. Integer text is taken quietly. Otherwise
// the text is read as a float, cut towards zero, clamped to 32 bits and reported, so "2.7" gives 2
// and "-2.7" gives -2. Only when both stages fail does the default come back, with the other
// error.
TEST(DictionaryExtensionsTest, GetIntParsesTheTextAndFallsBackToTruncatedReals) {
    // Some rows are less plain. The real 5.0 has the text "5", so it passes the integer stage
    // without an error. In "1,5" the comma counts as a group separator, which gives 15. 1e30 fits
    // a float and is clamped, but 1e39 does not fit and yields the default.
    const IntCase cases[] = {
        {"{}", 42, {}},
        {R"({"X":null})", 42, {NullError("X")}},
        {R"({"X":12})", 12, {}},
        {R"({"X":"12"})", 12, {}},
        {R"({"X":" -12 "})", -12, {}},
        {R"({"X":"2.7"})", 2, {FloatError("2.7")}},
        {R"({"X":"-2.7"})", -2, {FloatError("-2.7")}},
        {R"({"X":5.5})", 5, {FloatError("5.5")}},
        {R"({"X":5.0})", 5, {}},
        {R"({"X":1E-06})", 0, {FloatError("1E-06")}},
        {R"({"X":"1,5"})", 15, {FloatError("1,5")}},
        {R"({"X":1e30})", Max32, {FloatError("1E+30")}},
        {R"({"X":"-1e30"})", Min32, {FloatError("-1e30")}},
        {R"({"X":5000000000})", Max32, {FloatError("5000000000")}},
        {R"({"X":"abc"})", 42, {ParseError("abc")}},
        {R"({"X":"1e39"})", 42, {ParseError("1e39")}},
        {R"({"X":""})", 42, {ParseError("")}},
        {R"({"X":true})", 42, {ParseError("True")}},
        {R"({"X":[1]})", 42, {ParseError("[1]")}},
        {R"({"X":{"a":1}})", 42, {ParseError(R"({"a":1})")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Opened before the map is read, so an error logged during parsing would fail the
        // comparison as well.
        eng::LogCapture log;
        const SaveMap map = Read(c.json);
        EXPECT_EQ(D::GetInt(&map, "X", 42), c.expected);
        EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.errors);
    }
    eng::LogCapture log;
    // A missing map behaves like a missing key: the default, with nothing logged. Only a key that
    // is present with a null value is reported.
    EXPECT_EQ(D::GetInt(nullptr, "X", 42), 42);
    EXPECT_TRUE(log.Lines().empty());
}

// Both getters run over one table, so its rows must behave alike for float and double. The
// accepted text may have outer spaces, an exponent, group commas or parentheses for a negative
// number: "(2)" gives -2. 1e400 is too large for either type and counts as unreadable.
TEST(DictionaryExtensionsTest, GetFloatAndGetDoubleTakeAnyInvariantNumberText) {
    struct Case {
        const char* json;
        double expected;  // what GetDouble gives; GetFloat gives it as a float
        Lines errors;
    };
    // The "(2)" row needs the x delimiter because its text contains a closing parenthesis followed
    // by a quote, which would end a plain raw string.
    const Case cases[] = {
        {"{}", -1.0, {}},
        {R"({"X":null})", -1.0, {NullError("X")}},
        {R"({"X":"0.1"})", 0.1, {}},
        {R"({"X":0.1})", 0.1, {}},
        {R"({"X":5})", 5.0, {}},
        {R"({"X":"3600"})", 3600.0, {}},
        {R"({"X":"1E-06"})", 1e-6, {}},
        {R"({"X":1E-06})", 1e-6, {}},
        {R"({"X":" 2.5 "})", 2.5, {}},
        {R"({"X":"1,234.5"})", 1234.5, {}},
        {R"x({"X":"(2)"})x", -2.0, {}},
        {R"({"X":"abc"})", -1.0, {ParseError("abc")}},
        {R"({"X":"1e400"})", -1.0, {ParseError("1e400")}},
        {R"({"X":true})", -1.0, {ParseError("True")}},
        {R"({"X":1})", 1.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const SaveMap map = Read(c.json);
        {
            // Each getter has its own capture, because both are expected to log the same errors
            // for the same row.
            eng::LogCapture log;
            EXPECT_EQ(D::GetDouble(&map, "X", -1.0), c.expected);
            EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.errors);
        }
        {
            eng::LogCapture log;
            // The table holds doubles, and 0.1 as a double differs from 0.1f, so the expected
            // value is rounded to float first.
            EXPECT_EQ(D::GetFloat(&map, "X", -1.0f), static_cast<float>(c.expected));
            EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.errors);
        }
    }
    // Reals are read through their 15-digit text, as every other value is.
    const SaveMap map = Read(R"({"X":0.30000000000000004})");
    EXPECT_EQ(D::GetDouble(&map, "X", 0.0), 0.3);
    // Tested apart from the table because 1e39 fits a double but exceeds the largest float, about
    // 3.4e38.
    const SaveMap big = Read(R"({"X":"1e39"})");
    eng::LogCapture log;
    EXPECT_EQ(D::GetFloat(&big, "X", 7.0f), 7.0f);
    EXPECT_EQ(log.Texts(), Lines{ParseError("1e39")});
    const SaveMap notANumber = Read(R"({"X":"NaN"})");
    // NaN compares unequal to everything, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(D::GetFloat(&notANumber, "X", 0.0f)));
}

TEST(DictionaryExtensionsTest, GetLongAndGetStringReadTheText) {
    // A longValue of -1 is the default passed to GetLong and so marks a failed read. longErrors
    // concerns GetLong alone, since GetString is expected to log nothing.
    struct Case {
        const char* json;
        std::int64_t longValue;
        std::string text;
        Lines longErrors;
    };
    const Case cases[] = {
        {R"({"X":9000000000})", 9000000000, "9000000000", {}},
        {R"({"X":"9000000000"})", 9000000000, "9000000000", {}},
        {R"({"X":12})", 12, "12", {}},
        {R"({"X":5.0})", 5, "5", {}},
        {R"({"X":"5.5"})", -1, "5.5", {ParseError("5.5")}},
        {R"({"X":"9223372036854775808"})", -1, "9223372036854775808", {ParseError("9223372036854775808")}},
        {R"({"X":true})", -1, "True", {ParseError("True")}},
        {R"({"X":1.5})", -1, "1.5", {ParseError("1.5")}},
        {R"({"X":[1,"a"]})", -1, R"([1,"a"])", {ParseError(R"([1,"a"])")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const SaveMap map = Read(c.json);
        eng::LogCapture log;
        EXPECT_EQ(D::GetLong(&map, "X", -1), c.longValue);
        EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.longErrors);
        // One capture serves both getters, so GetLong's errors have to be dropped before GetString
        // is judged.
        log.Clear();
        EXPECT_EQ(D::GetString(&map, "X", "default"), c.text);
        EXPECT_TRUE(log.Lines().empty());
    }
    eng::LogCapture log;
    const SaveMap nullValue = Read(R"({"X":null})");
    EXPECT_EQ(D::GetString(&nullValue, "X", "default"), "default");
    EXPECT_EQ(D::GetString(&nullValue, "Y", "default"), "default");
    EXPECT_EQ(D::GetString(nullptr, "X", "default"), "default");
    EXPECT_EQ(D::GetLong(&nullValue, "X", 3), 3);
    // One line comes from GetString and one from GetLong, both for the null under "X". The absent
    // key "Y" and the null map add none.
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), (Lines{NullError("X"), NullError("X")}));
}

// Integer text is true only when it is 1, so 2 and -1 are both false without an error. The words
// true and false are accepted in any case and with outer spaces. Anything else gives the default
// and is reported.
TEST(DictionaryExtensionsTest, GetBoolTakesOneOrTheWordTrue) {
    // The first two loops assert true or false directly, so expected is read only in the loop over
    // the fault cases.
    struct Case {
        const char* json;
        bool expected;
        Lines errors;
    };
    // The default is the opposite of what a readable value gives, so a silent fallback shows.
    const Case trueCases[] = {
        {R"({"X":1})", true, {}},      {R"({"X":"1"})", true, {}},      {R"({"X":"true"})", true, {}},
        {R"({"X":"True"})", true, {}}, {R"({"X":" TRUE "})", true, {}}, {R"({"X":true})", true, {}},
        {R"({"X":1.0})", true, {}},
    };
    for (const auto& c : trueCases) {
        SCOPED_TRACE(c.json);
        eng::LogCapture log;
        const SaveMap map = Read(c.json);
        EXPECT_TRUE(D::GetBool(&map, "X", false));
        EXPECT_TRUE(log.Lines().empty());
    }
    const Case falseCases[] = {
        {R"({"X":0})", false, {}},       {R"({"X":2})", false, {}},       {R"({"X":"-1"})", false, {}},
        {R"({"X":"false"})", false, {}}, {R"({"X":"FALSE"})", false, {}}, {R"({"X":false})", false, {}},
    };
    for (const auto& c : falseCases) {
        SCOPED_TRACE(c.json);
        eng::LogCapture log;
        const SaveMap map = Read(c.json);
        EXPECT_FALSE(D::GetBool(&map, "X", true));
        EXPECT_TRUE(log.Lines().empty());
    }
    // These rows all end in the default, true. The string "1.0" is not integer text and fails,
    // whereas the real 1.0 in the first table has the text "1" and is read as true.
    const Case faultCases[] = {
        {"{}", true, {}},
        {R"({"X":null})", true, {NullError("X")}},
        {R"({"X":"yes"})", true, {ParseError("yes")}},
        {R"({"X":"1.0"})", true, {ParseError("1.0")}},
        {R"({"X":1.5})", true, {ParseError("1.5")}},
    };
    for (const auto& c : faultCases) {
        SCOPED_TRACE(c.json);
        eng::LogCapture log;
        const SaveMap map = Read(c.json);
        EXPECT_EQ(D::GetBool(&map, "X", true), c.expected);
        EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.errors);
    }
}

// Unlike GetBool, this takes the value itself and has no default: the return value says whether it
// was readable, and the flag carries the answer. In the unreadable cases, null, "yes" and a list,
// the flag ends up false.
TEST(DictionaryExtensionsTest, TryGetBoolFromObjectReportsWhetherItCouldRead) {
    struct Case {
        SaveValue value;
        bool result;
        bool flag;
    };
    const Case cases[] = {
        {SaveValue(1), true, true},          {SaveValue(std::int64_t{1}), true, true},
        {SaveValue(7), true, false},         {SaveValue(" 1 "), true, true},
        {SaveValue("\ttrue\n"), true, true}, {SaveValue("fAlSe"), true, false},
        {SaveValue(true), true, true},       {SaveValue("yes"), false, false},
        {SaveValue(), false, false},         {SaveValue(SaveList{1}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.TextForm());
        // Starting from the opposite value shows that the call writes the flag even when it
        // returns false.
        bool flag = !c.flag;
        EXPECT_EQ(D::TryGetBoolFromObject(c.value, flag), c.result);
        EXPECT_EQ(flag, c.flag);
    }
}

// Elements are rounded with halves going to the even neighbour, unlike GetInt, which truncates:
// 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3. An unreadable element becomes 0 with an error, so the
// result keeps the length of the list. A value that is not a list gives an empty result without an
// error, and the string "1,2" is not split.
TEST(DictionaryExtensionsTest, GetIntListConvertsEachElementHalfwayToEven) {
    struct Case {
        const char* json;
        std::vector<std::int32_t> expected;
        Lines errors;
    };
    const Case cases[] = {
        {"{}", {}, {}},
        {R"({"X":null})", {}, {NullError("X")}},
        {R"({"X":[1,2.5,3]})", {1, 2, 3}, {}},
        {R"({"X":[0.5,1.5,-2.5,3.5,2.6]})", {0, 2, -2, 4, 3}, {}},
        {R"({"X":[]})", {}, {}},
        {R"({"X":["7",true,false,null]})", {7, 1, 0, 0}, {}},
        {R"({"X":[5000000000,-1e30]})", {Max32, Min32}, {}},
        {R"({"X":"1,2"})", {}, {}},
        {R"({"X":5})", {}, {}},
        {R"({"X":{"a":1}})", {}, {}},
        {R"({"X":["x",[1]]})",
         {0, 0},
         {"Element of key X. is not a number. Value is x",
          "Element of key X. is not a number. Value is [1]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const SaveMap map = Read(c.json);
        {
            eng::LogCapture log;
            EXPECT_EQ(D::GetIntList(&map, "X"), c.expected);
            EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.errors);
        }
        {
            // GetIntArray has to match GetIntList row for row, in its errors as well as its
            // numbers.
            eng::LogCapture log;
            EXPECT_EQ(D::GetIntArray(&map, "X"), c.expected);
            EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.errors);
        }
    }
    // Integer arrays handed over by a section are returned as they are.
    SaveMap map;
    // Reading JSON gives a SaveList even for whole numbers, so an IntArray entry can only be
    // tested by setting it by hand.
    map.Set("X", IntArray{4, -5, Max32});
    // Parsed reals are doubles, so this entry covers rounding for elements stored as float.
    map.Set("F", SaveList{2.5f, 3.5f});
    EXPECT_EQ(D::GetIntArray(&map, "X"), (std::vector<std::int32_t>{4, -5, Max32}));
    EXPECT_EQ(D::GetIntList(&map, "X"), (std::vector<std::int32_t>{4, -5, Max32}));
    EXPECT_EQ(D::GetIntList(&map, "F"), (std::vector<std::int32_t>{2, 4}));
    EXPECT_TRUE(D::GetIntList(nullptr, "X").empty());
}

// Both getters return pointers into the map instead of copies, so the map must outlive what they
// hand out. GetDictionary gives null for an absent key, another kind or a null value, and logs
// only the last.
TEST(DictionaryExtensionsTest, GetDictionaryAndGetCustomHandOutWhatTheMapHolds) {
    const SaveMap map = Read(R"({"S":{"a":1},"N":null,"I":5,"T":"text","L":[1]})");
    eng::LogCapture log;
    const SaveMap* section = D::GetDictionary(&map, "S");
    ASSERT_NE(section, nullptr);
    // Comparing addresses, not contents, proves that no copy was made.
    EXPECT_EQ(section, map.Find("S")->TryGet<SaveMap>());
    EXPECT_EQ(D::GetInt(section, "a", 0), 1);
    EXPECT_EQ(D::GetDictionary(&map, "I"), nullptr);
    EXPECT_EQ(D::GetDictionary(&map, "absent"), nullptr);
    EXPECT_EQ(D::GetDictionary(nullptr, "S"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(D::GetDictionary(&map, "N"), nullptr);
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), Lines{NullError("N")});

    log.Clear();
    // Needs a name of its own because GetCustom returns the very pointer it was given as the
    // fallback.
    const std::string fallback = "fallback";
    EXPECT_EQ(*D::GetCustom<std::string>(&map, "T"), "text");
    EXPECT_EQ(D::GetCustom<SaveList>(&map, "L")->size(), 1u);
    // JSON integers are read as the 64-bit kind, so that is the type to ask for.
    EXPECT_EQ(*D::GetCustom<std::int64_t>(&map, "I"), 5);
    // A value of the wrong kind gives null even though a fallback was passed. The fallback is used
    // only for an absent key or a null value.
    EXPECT_EQ(D::GetCustom<std::string>(&map, "I", &fallback), nullptr);
    EXPECT_EQ(D::GetCustom<std::string>(&map, "absent", &fallback), &fallback);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(D::GetCustom<std::string>(&map, "N", &fallback), &fallback);
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), Lines{NullError("N")});
}

// The cases a reader of old or damaged saves runs into, end to end through the JSON text.
TEST(DictionaryExtensionsTest, ValuesSurviveTheJsonText) {
    eng::LogCapture log;
    SaveMap written;
    // Equal to its default, so it is not written. Reading gives 0 again only because the getter
    // below passes the same default.
    D::SetInt(written, "X", 0, 0);
    D::SetFloat(written, "F", 0.1f, 0.0f);
    D::SetBool(written, "B", true, false);
    D::SetDouble(written, "TS", 3600.0, 0.0);
    D::SetString(written, "S", "caf\xC3\xA9\t", "");
    // The empty string is left out although it differs from the default "x", so a reader would get
    // its own default for this key.
    D::SetString(written, "E", "", "x");
    D::SetDictionary(written, "Empty", SaveMap{});
    const std::string json = Json(written);
    EXPECT_EQ(json, R"({"F":"0.1","B":1,"TS":"3600","S":"caf\u00e9\t"})");

    const SaveMap read = Read(json);
    EXPECT_EQ(D::GetInt(&read, "X", 0), 0);
    EXPECT_EQ(D::GetFloat(&read, "F", 0.0f), 0.1f);
    EXPECT_TRUE(D::GetBool(&read, "B", false));
    EXPECT_EQ(D::GetDouble(&read, "TS", 0.0), 3600.0);
    // The double was stored as "3600", which is integer text, so GetInt takes it without an error.
    EXPECT_EQ(D::GetInt(&read, "TS", 0), 3600);
    EXPECT_EQ(D::GetString(&read, "S", ""), "caf\xC3\xA9\t");
    // The empty section was left out on writing, so callers have to expect null here rather than
    // an empty map.
    EXPECT_EQ(D::GetDictionary(&read, "Empty"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
