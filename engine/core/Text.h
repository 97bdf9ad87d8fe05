#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text helpers that never depend on the process locale: save files written on one machine must read the
// same on every other, whatever language the player's device is set to.
namespace eng {

// ---- UTF-8 and UTF-16 ----

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes one code point at text[offset] and moves offset past it. A malformed sequence gives U+FFFD and
// consumes its longest valid-looking prefix (at least one byte), so each broken piece becomes one U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset);

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

bool IsValidUtf8(std::string_view text);

// Malformed UTF-8 and lone surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::string SanitizeUtf8(std::string_view text);

// ---- Number text ----

// Which parts a number text may have, as the invariant culture understands them: '.' decimal point, ','
// thousands separator, '-' and '+' signs, the currency sign U+00A4.
enum class NumberStyles : std::uint32_t {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    Integer = 1 | 2 | 4,
    Float = 1 | 2 | 4 | 32 | 128,
    Any = 511,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    return (static_cast<std::uint32_t>(styles) & static_cast<std::uint32_t>(flag)) != 0;
}

// Integers take surrounding white space and a leading sign; anything else, or a value out of range, fails.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

// Reals are correctly rounded. "NaN", "Infinity" and "-Infinity" (any letter case) give those values; a
// finite text beyond the type's range fails rather than turning into an infinity; one too small gives 0.
std::optional<float> ParseFloat(std::string_view text, NumberStyles styles = NumberStyles::Any);
std::optional<double> ParseDouble(std::string_view text, NumberStyles styles = NumberStyles::Any);

// A short number text held without touching the heap.
struct NumberText {
    char data[40];
    std::uint8_t size = 0;
    std::string_view View() const { return {data, size}; }
    std::string ToString() const { return std::string(View()); }
};

// General format with the given count of significant digits (1 to 17), as the invariant culture writes
// it: fixed notation while the decimal exponent is above -5 and below the precision, otherwise
// "d.dddE+XX" with at least two exponent digits; no trailing zeros; halfway cases round away from zero.
NumberText FormatGeneral(double value, int precision);
NumberText FormatGeneral(float value, int precision);

// The text form of a real: 7 significant digits for single, 15 for double precision.
NumberText FloatToText(float value);
NumberText DoubleToText(double value);
// The shortest of 7 or 9 (single), 15 or 17 (double) digits that reads back to the same value.
NumberText FloatToRoundTripText(float value);
NumberText DoubleToRoundTripText(double value);

NumberText IntToText(std::int64_t value);

// ---- Conversions that never overflow ----

// Toward zero; NaN gives 0, values beyond the range give the nearest bound.
std::int32_t SaturatingToInt32(double value);
std::int64_t SaturatingToInt64(double value);
std::int32_t SaturatingToInt32(std::int64_t value);
// To the nearest integer, halfway to the even one; NaN gives 0, values beyond the range the nearest bound.
std::int32_t RoundHalfEvenToInt32(double value);

}  // namespace eng
