/*
 * Pins down how numbers become text and text becomes numbers, independent of locale, and how UTF-8
 * and UTF-16 convert. Most tests walk a table of inputs with the exact result expected, so a
 * changed rule shows up as a named case. Parsers answer with an optional that is empty on bad or
 * overflowing input, while the UTF and saturating conversions always give a value. The round-trip
 * test ties formatter and parser together, so a change to either can break it.
 */
#include "engine/core/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Widening a float to double is exact, so one field can hold both kinds and the cast back restores
// the same float.
struct FormatCase {
    double value;
    bool single;  // formatted as the float it holds
    // Counts significant digits, not decimals.
    int precision;
    const char* expected;
};

TEST(TextTest, FormatGeneralWritesInvariantText) {
    const float third = 1.0f / 3.0f;
    // Exponent form starts when the decimal exponent is below -4 or not less than the precision:
    // 0.0001 stays plain and 0.00001 becomes 1E-05; at 7 digits 1234567 stays plain and 1e7
    // becomes 1E+07. The exponent counts after rounding, so 9.5 at one digit becomes 10 and is
    // written 1E+01.
    const FormatCase cases[] = {
        {0.1f, true, 7, "0.1"},
        {0.38f, true, 7, "0.38"},
        {1e-6f, true, 7, "1E-06"},
        {1e-6f, true, 9, "9.99999997E-07"},
        {3600.0, false, 15, "3600"},
        {third, true, 7, "0.3333333"},
        {third, true, 9, "0.333333343"},
        {1.0 / 3.0, false, 15, "0.333333333333333"},
        {1.0 / 3.0, false, 17, "0.33333333333333331"},
        {-0.5f, true, 7, "-0.5"},
        {-1234.5678, false, 15, "-1234.5678"},
        {1e20, false, 15, "1E+20"},
        {1e20f, true, 7, "1E+20"},
        {1e7f, true, 7, "1E+07"},
        {1234567.0f, true, 7, "1234567"},
        {12345678.0f, true, 7, "1.234568E+07"},
        {0.0001, false, 15, "0.0001"},
        {0.00001, false, 15, "1E-05"},
        {0.1 + 0.2, false, 15, "0.3"},
        {0.1 + 0.2, false, 17, "0.30000000000000004"},
        {std::numeric_limits<float>::max(), true, 7, "3.402823E+38"},
        {std::numeric_limits<float>::max(), true, 9, "3.40282347E+38"},
        {std::numeric_limits<float>::denorm_min(), true, 7, "1.401298E-45"},
        {std::numeric_limits<float>::denorm_min(), true, 9, "1.40129846E-45"},
        {std::numeric_limits<double>::max(), false, 17, "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), false, 17, "4.9406564584124654E-324"},
        {std::numeric_limits<double>::denorm_min(), false, 15, "4.94065645841247E-324"},
        {0.0, false, 15, "0"},
        {-0.0f, true, 7, "-0"},
        {std::numeric_limits<double>::quiet_NaN(), false, 15, "NaN"},
        {std::numeric_limits<double>::infinity(), false, 15, "Infinity"},
        {-std::numeric_limits<float>::infinity(), true, 7, "-Infinity"},
        // Exact halves round away from zero; nearly-halves by their exact value.
        {1234566.5f, true, 7, "1234567"},
        {2.5, false, 1, "3"},
        {-2.5, false, 1, "-3"},
        {0.125, false, 2, "0.13"},
        {0.15, false, 1, "0.1"},
        {9.5, false, 1, "1E+01"},
        {9.9999999, false, 7, "10"},
        {999999.96, false, 7, "1000000"},
        {999999.95, false, 7, "999999.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " G" + std::to_string(c.precision));
        // The cast also selects the float overload, which the single cases are meant to test.
        const std::string text = c.single
                                     ? eng::FormatGeneral(static_cast<float>(c.value), c.precision).ToString()
                                     : eng::FormatGeneral(c.value, c.precision).ToString();
        EXPECT_EQ(text, c.expected);
    }
}

TEST(TextTest, RoundTripTextUsesMoreDigitsOnlyWhenNeeded) {
    EXPECT_EQ(eng::FloatToRoundTripText(0.1f).ToString(), "0.1");
    EXPECT_EQ(eng::FloatToRoundTripText(1.0f / 3.0f).ToString(), "0.333333343");
    // Seven digits would give 1.677722E+07, which reads back as 16777220, so the longer form is
    // needed. With nine digits allowed, exponent 7 still prints plainly.
    EXPECT_EQ(eng::FloatToRoundTripText(16777216.0f).ToString(), "16777216");
    EXPECT_EQ(eng::DoubleToRoundTripText(0.1).ToString(), "0.1");
    EXPECT_EQ(eng::DoubleToRoundTripText(1e-6).ToString(), "1E-06");
    EXPECT_EQ(eng::DoubleToRoundTripText(0.1 + 0.2).ToString(), "0.30000000000000004");
    // The plain variants keep to the short form even where it does not read back exactly.
    EXPECT_EQ(eng::FloatToText(1.0f / 3.0f).ToString(), "0.3333333");
    EXPECT_EQ(eng::DoubleToText(3600.0).ToString(), "3600");
}

TEST(TextTest, RoundTripTextReadsBackEveryValue) {
    // A fixed start and wrapping unsigned arithmetic give the same bit patterns on each run, so a
    // failure can be repeated.
    std::uint32_t bits = 0x12345678;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // NaN and infinity are left out; NaN would fail the equality check even if parsed
        // correctly, as it never equals itself.
        if (!std::isfinite(value)) continue;
        const auto text = eng::FloatToRoundTripText(value);
        const auto parsed = eng::ParseFloat(text.View());
        ASSERT_TRUE(parsed.has_value()) << text.ToString();
        ASSERT_EQ(*parsed, value) << text.ToString();
        // Moves the value off the float grid, so the double needs digits that a float could not
        // supply.
        const double wide = static_cast<double>(value) * 1.0000001;
        ASSERT_EQ(eng::ParseDouble(eng::DoubleToRoundTripText(wide).View()), wide);
    }
}

TEST(TextTest, ParseInt32TakesWhiteSpaceAndSignOnly) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    // The two limits differ by one: 2147483648 is accepted with a minus and refused without. White
    // space may surround the number but not part the sign from its digits. The 20-digit case is
    // too big even for 64 bits, so an accumulator that wraps would let it through.
    const Case cases[] = {
        {"12", 12},
        {" -12 ", -12},
        {"\t+7\n", 7},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1,000", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"- 5", std::nullopt},
        {"5 5", std::nullopt},
        {"+-5", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"True", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::ParseInt32(c.text), c.expected);
    }
    EXPECT_EQ(eng::ParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(eng::ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(eng::ParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(eng::ParseInt64(" 9000000000 "), 9000000000);
}

TEST(TextTest, ParseDoubleFollowsTheNumberStyles) {
    using eng::NumberStyles;
    struct Case {
        const char* text;
        NumberStyles styles;
        std::optional<double> expected;
    };
    // Any takes thousands commas, brackets or a trailing minus for negatives, and the currency
    // sign, written here as the UTF-8 bytes C2 A4; Float refuses the first three. Commas are
    // skipped without checking group size, so "1,,2" is 12, but they may neither lead nor follow
    // the decimal point. Too small a number becomes 0, too large a one fails.
    const Case cases[] = {
        {"1E-06", NumberStyles::Any, 1e-6},
        {"1e+20", NumberStyles::Any, 1e20},
        {"  -0.5  ", NumberStyles::Any, -0.5},
        {"1,234.5", NumberStyles::Any, 1234.5},
        {"1,,2", NumberStyles::Any, 12.0},
        {"(5)", NumberStyles::Any, -5.0},
        {"5-", NumberStyles::Any, -5.0},
        {"\xC2\xA4"
         "5",
         NumberStyles::Any, 5.0},
        {".5", NumberStyles::Any, 0.5},
        {"5.", NumberStyles::Any, 5.0},
        {"0.1", NumberStyles::Any, 0.1},
        {"1e-400", NumberStyles::Any, 0.0},
        {"Infinity", NumberStyles::Any, std::numeric_limits<double>::infinity()},
        {" -infinity ", NumberStyles::Any, -std::numeric_limits<double>::infinity()},
        {"1e", NumberStyles::Any, std::nullopt},
        {"e5", NumberStyles::Any, std::nullopt},
        {",5", NumberStyles::Any, std::nullopt},
        {"1.5,3", NumberStyles::Any, std::nullopt},
        {"1.2.3", NumberStyles::Any, std::nullopt},
        {"1e400", NumberStyles::Any, std::nullopt},
        {"- 5", NumberStyles::Any, std::nullopt},
        {"1 000", NumberStyles::Any, std::nullopt},
        {"(5", NumberStyles::Any, std::nullopt},
        {".", NumberStyles::Any, std::nullopt},
        {"", NumberStyles::Any, std::nullopt},
        {"0,5", NumberStyles::Float, std::nullopt},
        {"(5)", NumberStyles::Float, std::nullopt},
        {"5-", NumberStyles::Float, std::nullopt},
        {" 2.5e3 ", NumberStyles::Float, 2500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::ParseDouble(c.text, c.styles), c.expected);
    }
    // NaN equals nothing and -0 equals 0, so neither could be checked by comparing values in the
    // table.
    EXPECT_TRUE(std::isnan(*eng::ParseDouble("NaN")));
    EXPECT_TRUE(std::signbit(*eng::ParseDouble("-0")));
}

TEST(TextTest, ParseRealRoundsCorrectlyAtTheEdges) {
    EXPECT_EQ(eng::ParseFloat("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(eng::ParseFloat("1e39"), std::nullopt);
    EXPECT_EQ(eng::ParseFloat("1.4e-45"), std::numeric_limits<float>::denorm_min());
    // Less than half the smallest float, so it rounds to zero, which counts as success; overflow
    // does not.
    EXPECT_EQ(eng::ParseFloat("1e-46"), 0.0f);
    EXPECT_EQ(eng::ParseFloat("0.1"), 0.1f);
    // Halfway between two doubles goes to even, unless a digit far past the kept ones breaks the tie.
    EXPECT_EQ(eng::ParseDouble("9007199254740993"), 9007199254740992.0);
    // Doubles above 2^53 = 9007199254740992 lie 2 apart, so ...993 is a tie. The 1 after 900 zeros
    // lifts it above the tie, and the result becomes ...994; cutting off the digits early would
    // lose that.
    EXPECT_EQ(eng::ParseDouble("9007199254740993." + std::string(900, '0') + "1"), 9007199254740994.0);
    EXPECT_EQ(eng::ParseDouble("0." + std::string(1000, '0') + "1"), 0.0);
    EXPECT_EQ(eng::ParseDouble("1" + std::string(400, '0')), std::nullopt);
    // The digits alone overflow, but 1e400 * 1e-399 is 10, so the range may be judged only after
    // the exponent is applied.
    EXPECT_EQ(eng::ParseDouble("1" + std::string(400, '0') + "e-399"), 10.0);
}

TEST(TextTest, Utf8AndUtf16ConvertBothWays) {
    EXPECT_EQ(eng::Utf8ToUtf16("a\xC3\xA9"), u"a\u00e9");
    EXPECT_EQ(eng::Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\xD83D\xDE00");
    EXPECT_EQ(eng::Utf16ToUtf8(u"\xD83D\xDE00\u20AC"), "\xF0\x9F\x98\x80\xE2\x82\xAC");
    // Lone surrogates cannot be UTF-8; they become U+FFFD.
    EXPECT_EQ(eng::Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(eng::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(TextTest, MalformedUtf8BecomesOneReplacementPerBrokenPiece) {
    struct Case {
        std::string text;
        std::u16string expected;
        bool valid;
    };
    // A sequence cut short is one broken piece, so E2 82 gives one mark and the A after it
    // survives. C0 can never start a character, ED A0 would begin a surrogate and F4 90 would pass
    // U+10FFFF; there each byte is a piece of its own. A genuine U+FFFD is valid input, so a mark
    // in the output does not prove damage. Some literals are split so that the letter is not read
    // as part of the hex escape.
    const Case cases[] = {
        {"plain", u"plain", true},
        {"\xEF\xBF\xBD", u"\uFFFD", true},
        {"\xC3", u"\uFFFD", false},
        {"\xE2\x82", u"\uFFFD", false},
        {"\xE2\x82"
         "A",
         u"\uFFFDA", false},
        {"\xF0\x9F\x98"
         "A",
         u"\uFFFDA", false},
        {"\xC0\xAF", u"\uFFFD\uFFFD", false},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"\xFF"
         "a",
         u"\uFFFDa", false},
        {"\x80", u"\uFFFD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::Utf8ToUtf16(c.text), c.expected);
        EXPECT_EQ(eng::IsValidUtf8(c.text), c.valid);
        // Sanitizing must agree with the trip through UTF-16, so both have to cut broken input
        // into the same pieces.
        EXPECT_EQ(eng::SanitizeUtf8(c.text), eng::Utf16ToUtf8(c.expected));
    }
}

TEST(TextTest, ConversionsSaturateInsteadOfOverflowing) {
    constexpr auto max32 = std::numeric_limits<std::int32_t>::max();
    constexpr auto min32 = std::numeric_limits<std::int32_t>::min();
    constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
    constexpr auto min64 = std::numeric_limits<std::int64_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(eng::SaturatingToInt32(2.7), 2);
    EXPECT_EQ(eng::SaturatingToInt32(-2.7), -2);
    EXPECT_EQ(eng::SaturatingToInt32(1e30), max32);
    EXPECT_EQ(eng::SaturatingToInt32(-1e30), min32);
    // The fraction is cut off towards zero, so this is the largest int32 itself and -2147483648.9
    // the smallest.
    EXPECT_EQ(eng::SaturatingToInt32(2147483647.9), max32);
    EXPECT_EQ(eng::SaturatingToInt32(-2147483648.9), min32);
    EXPECT_EQ(eng::SaturatingToInt32(inf), max32);
    // NaN has no nearest integer and becomes 0.
    EXPECT_EQ(eng::SaturatingToInt32(nan), 0);
    EXPECT_EQ(eng::SaturatingToInt64(1e30), max64);
    EXPECT_EQ(eng::SaturatingToInt64(-inf), min64);
    // -2^63 is exactly representable as a double, so the lowest value arrives without clamping.
    EXPECT_EQ(eng::SaturatingToInt64(-9223372036854775808.0), min64);
    EXPECT_EQ(eng::SaturatingToInt32(std::int64_t{5000000000}), max32);
    EXPECT_EQ(eng::SaturatingToInt32(std::int64_t{-5000000000}), min32);

    struct Case {
        double value;
        std::int32_t expected;
    };
    // Ties go to the even neighbour, 2.5 to 2 and 3.5 to 4, but 2.5001 is past the tie and gives
    // 3. Out-of-range values and NaN behave as in the truncating conversion.
    const Case halves[] = {{0.5, 0},      {1.5, 2},       {2.5, 2},    {3.5, 4},    {-0.5, 0},
                           {-1.5, -2},    {-2.5, -2},     {2.4999, 2}, {2.5001, 3}, {-2.6, -3},
                           {1e30, max32}, {-1e30, min32}, {nan, 0}};
    for (const auto& c : halves) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(eng::RoundHalfEvenToInt32(c.value), c.expected);
    }
}

}  // namespace
