/*
 * Decodes and encodes Unicode text, parses numbers and writes them back, without consulting the
 * locale. The UTF-8 readers share one decoder that moves an offset past each code point or broken
 * sequence, and the UTF-8 writers share one encoder. Real numbers are first scanned into digits
 * and a decimal scale, then rebuilt in a plain form for from_chars. The round-trip writers format
 * with few digits, parse the result back and use more digits when the value differs.
 */
#include "engine/core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace eng {

// ---- UTF-8 and UTF-16 ----

char32_t DecodeUtf8(std::string_view text, std::size_t& offset) {
    // Unsigned bytes let the range tests below work where char is signed.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // The first byte is read unchecked, so the caller must pass an offset below the text's size.
    const unsigned char b0 = bytes[offset];
    if (b0 < 0x80) {
        ++offset;
        return b0;
    }
    int length;
    // The range allowed for the next continuation byte. Some lead bytes narrow it to reject
    // overlong forms, surrogates and values above 0x10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    char32_t codePoint;
    // C0 and C1 could only begin overlong forms, so they end in the last branch with stray
    // continuation bytes and F5 to FF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        codePoint = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        codePoint = b0 & 0x0F;
        // E0 followed by a byte below A0 would encode a value under 0x800, which fits two bytes.
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;  // keeps surrogates out
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        codePoint = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        ++offset;
        return ReplacementCharacter;
    }
    std::size_t position = offset + 1;
    for (int i = 1; i < length; ++i, ++position) {
        if (position >= size) {
            // A sequence cut off by the end of the text becomes one replacement character, and the
            // caller's loop ends.
            offset = position;
            return ReplacementCharacter;
        }
        const unsigned char b = bytes[position];
        if (b < low || b > high) {
            // The offending byte is not consumed, since it may start the next character: E2 82 41
            // gives one replacement character, then 'A'.
            offset = position;
            return ReplacementCharacter;
        }
        // The narrowed range applies just to the byte after the lead.
        low = 0x80;
        high = 0xBF;
        // E2 82 AC goes from 0x2 to 0x82 to 0x20AC, six bits at a time.
        codePoint = (codePoint << 6) | (b & 0x3F);
    }
    offset = position;
    return codePoint;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    // Surrogates and values past the Unicode range are replaced, so the appended bytes are well
    // formed for any input.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = ReplacementCharacter;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        const char units[2] = {static_cast<char>(0xC0 | (codePoint >> 6)),
                               static_cast<char>(0x80 | (codePoint & 0x3F))};
        out.append(units, 2);
    } else if (codePoint < 0x10000) {
        const char units[3] = {static_cast<char>(0xE0 | (codePoint >> 12)),
                               static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
                               static_cast<char>(0x80 | (codePoint & 0x3F))};
        out.append(units, 3);
    } else {
        const char units[4] = {static_cast<char>(0xF0 | (codePoint >> 18)),
                               static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)),
                               static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
                               static_cast<char>(0x80 | (codePoint & 0x3F))};
        out.append(units, 4);
    }
}

bool IsValidUtf8(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (static_cast<unsigned char>(text[offset]) < 0x80) {
            ++offset;
            continue;
        }
        // A broken sequence can also span three bytes, so the length alone does not tell it from a
        // written U+FFFD; the bytes are compared as well.
        const std::size_t start = offset;
        if (DecodeUtf8(text, offset) == ReplacementCharacter) {
            // U+FFFD written properly is valid; a broken sequence is not.
            if (offset - start != 3 || text.substr(start, 3) != "\xEF\xBF\xBD") return false;
        }
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // No sequence yields more UTF-16 units than it has bytes, so this is enough for the whole
    // result.
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const char32_t codePoint = DecodeUtf8(text, offset);
        if (codePoint >= 0x10000) {
            // The 20 bits left after subtracting 0x10000 are split in two halves: 0x1F600 leaves
            // 0xF600, which gives D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // A high surrogate is joined only with a low one right after it. A lone surrogate goes on
        // as it is, and AppendUtf8 turns it into U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

// Decoding and encoding again keeps valid text unchanged and turns each broken sequence into
// U+FFFD. The result can be longer than the input, as one bad byte becomes three.
std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) AppendUtf8(out, DecodeUtf8(text, offset));
    return out;
}

// ---- Number parsing ----

namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::string_view CurrencySymbol = "\xC2\xA4";

// Keeps the significant digits; more than these cannot change a correctly rounded double.
constexpr std::size_t MaxKeptDigits = 800;

// "12.50" gives digits 1250 with scale 2, and "0.005" gives digit 5 with scale -2. Leading zeros
// are not stored, so a zero has digitCount 0. Just the first digitCount characters of digits are
// set.
struct ScannedNumber {
    bool negative = false;
    char digits[MaxKeptDigits + 1];
    std::size_t digitCount = 0;
    // The value is 0.d1d2d3... times ten to the scale.
    std::int64_t scale = 0;
};

// Reads the text as the invariant culture does for the given styles; false when it is not a number.
bool ScanNumber(std::string_view text, NumberStyles styles, ScannedNumber& number) {
    const char* p = text.data();
    const char* end = p + text.size();
    bool signSeen = false, parens = false, currencySeen = false;
    auto matches = [&](std::string_view token) {
        return static_cast<std::size_t>(end - p) >= token.size() &&
               std::memcmp(p, token.data(), token.size()) == 0;
    };

    // The prefix may hold white space, one sign or opening parenthesis and one currency symbol,
    // each if its style allows it. White space after a sign passes only once the currency symbol
    // has been seen, so "- 5" is not a number.
    while (p < end) {
        const char c = *p;
        if (IsWhite(c) && HasStyle(styles, NumberStyles::AllowLeadingWhite) && (!signSeen || currencySeen)) {
            ++p;
        } else if (HasStyle(styles, NumberStyles::AllowLeadingSign) && !signSeen && (c == '+' || c == '-')) {
            signSeen = true;
            number.negative = c == '-';
            ++p;
        } else if (c == '(' && HasStyle(styles, NumberStyles::AllowParentheses) && !signSeen) {
            // The parenthesis takes the place of the sign, so no other sign is accepted before or
            // after the digits.
            signSeen = parens = number.negative = true;
            ++p;
        } else if (HasStyle(styles, NumberStyles::AllowCurrencySymbol) && !currencySeen &&
                   matches(CurrencySymbol)) {
            currencySeen = true;
            p += CurrencySymbol.size();
        } else {
            break;
        }
    }

    bool digitsSeen = false, decimalSeen = false, nonZeroSeen = false, droppedNonZero = false;
    while (p < end) {
        const char c = *p;
        if (IsDigit(c)) {
            digitsSeen = true;
            // Zeros before the first nonzero digit are not stored; those after the point lower the
            // scale instead.
            if (c != '0' || nonZeroSeen) {
                nonZeroSeen = true;
                if (number.digitCount < MaxKeptDigits) {
                    number.digits[number.digitCount++] = c;
                } else if (c != '0') {
                    droppedNonZero = true;
                }
                // Digits before the point raise the scale even when they are past the kept limit,
                // so the magnitude stays right.
                if (!decimalSeen) ++number.scale;
            } else if (decimalSeen) {
                --number.scale;
            }
        } else if (c == '.' && HasStyle(styles, NumberStyles::AllowDecimalPoint) && !decimalSeen) {
            decimalSeen = true;
        } else if (c == ',' && HasStyle(styles, NumberStyles::AllowThousands) && digitsSeen && !decimalSeen) {
        } else {
            break;
        }
        // An accepted thousands comma is just skipped. Group sizes are not checked, so "1,2,3"
        // reads as 123.
        ++p;
    }
    if (!digitsSeen) return false;
    // A sticky last digit keeps the rounding of a very long text correct.
    if (droppedNonZero && number.digits[MaxKeptDigits - 1] == '0') number.digits[MaxKeptDigits - 1] = '1';

    if (p < end && (*p == 'e' || *p == 'E') && HasStyle(styles, NumberStyles::AllowExponent)) {
        const char* mark = p;
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p < end && IsDigit(*p)) {
            std::int64_t exponent = 0;
            while (p < end && IsDigit(*p)) {
                // Growth stops once the exponent reaches 1000000, which prevents overflow, while
                // the remaining digits are still consumed.
                if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
                ++p;
            }
            number.scale += negativeExponent ? -exponent : exponent;
        } else {
            // Without digits the mark is no exponent. Going back to it leaves the 'e' unread, so
            // the final end test rejects the text.
            p = mark;
        }
    }

    // The suffix mirrors the prefix; a trailing sign counts only when no sign or parenthesis came
    // before.
    while (p < end) {
        const char c = *p;
        if (IsWhite(c) && HasStyle(styles, NumberStyles::AllowTrailingWhite)) {
            ++p;
        } else if (HasStyle(styles, NumberStyles::AllowTrailingSign) && !signSeen && (c == '+' || c == '-')) {
            signSeen = true;
            number.negative = c == '-';
            ++p;
        } else if (c == ')' && parens) {
            // Clearing the flag makes a second ')' stop the loop, and the text is then rejected.
            parens = false;
            ++p;
        } else if (HasStyle(styles, NumberStyles::AllowCurrencySymbol) && !currencySeen &&
                   matches(CurrencySymbol)) {
            currencySeen = true;
            p += CurrencySymbol.size();
        } else {
            break;
        }
    }
    // The whole text must be consumed and an opened parenthesis closed.
    return !parens && p == end;
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Tries the text as a number first and then as the words Infinity or NaN, in any case and with an
// optional sign. The sign has no effect on NaN. Anything else gives nothing.
template <class Real>
std::optional<Real> ParseReal(std::string_view text, NumberStyles styles) {
    ScannedNumber number;
    if (!ScanNumber(text, styles, number)) {
        std::string_view word = text;
        if (HasStyle(styles, NumberStyles::AllowLeadingWhite)) word = TrimWhite(word);
        bool negative = false;
        if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
            negative = word.front() == '-';
            word.remove_prefix(1);
        }
        if (EqualsIgnoreCase(word, "Infinity"))
            return negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
        if (EqualsIgnoreCase(word, "NaN")) return std::numeric_limits<Real>::quiet_NaN();
        return std::nullopt;
    }
    // from_chars needs at least one digit and a zero has none stored. The sign is kept, so "-0"
    // gives negative zero.
    if (number.digitCount == 0) return number.negative ? -Real(0) : Real(0);

    // The digits as an integer times ten to the power, in the one form from_chars always takes.
    char buffer[MaxKeptDigits + 32];
    std::memcpy(buffer, number.digits, number.digitCount);
    std::size_t length = number.digitCount;
    // The 32 spare bytes hold the 'e' and an exponent of at most 20 characters.
    buffer[length++] = 'e';
    // The scale puts the point before the first digit, while the buffer holds a whole number.
    // "12.50" has scale 2 and 4 digits, so it becomes 1250e-2.
    const std::int64_t exponent = number.scale - static_cast<std::int64_t>(number.digitCount);
    length = static_cast<std::size_t>(std::to_chars(buffer + length, buffer + sizeof buffer, exponent).ptr -
                                      buffer);

    Real value{};
    const auto result = std::from_chars(buffer, buffer + length, value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small with the same error. A scale of 0 or less
        // means the value is below 1, so it was too small and becomes zero; otherwise it was too
        // large and gives nothing.
        if (number.scale <= 0) return number.negative ? -Real(0) : Real(0);
        return std::nullopt;
    }
    if (result.ec != std::errc()) return std::nullopt;
    return number.negative ? -value : value;
}

// Accepts white space, one optional sign, digits and white space, with nothing left over. The
// value is built as an unsigned magnitude, because the lowest value has no positive counterpart in
// the signed type.
template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsWhite(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !IsDigit(*p)) return std::nullopt;
    using Unsigned = std::make_unsigned_t<Int>;
    // The negative side reaches one further: 2147483648 against 2147483647 for 32 bits.
    const Unsigned limit =
        negative ? Unsigned(std::numeric_limits<Int>::max()) + 1u : Unsigned(std::numeric_limits<Int>::max());
    Unsigned magnitude = 0;
    while (p < end && IsDigit(*p)) {
        const auto digit = static_cast<Unsigned>(*p - '0');
        // Tested before multiplying, so the magnitude cannot wrap. With limit 2147483647 and
        // magnitude 214748364, digit 7 passes, while digit 8 gives (limit - 8) / 10 = 214748363
        // and is refused.
        if (magnitude > (limit - digit) / 10u) return std::nullopt;
        magnitude = magnitude * 10u + digit;
        ++p;
    }
    while (p < end && IsWhite(*p)) ++p;
    if (p != end) return std::nullopt;
    // Subtracting in the unsigned type reaches the lowest value without a signed overflow.
    if (negative) return static_cast<Int>(Unsigned(0) - magnitude);
    return static_cast<Int>(magnitude);
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    return ParseInteger<std::int32_t>(text);
}
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<std::int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text, NumberStyles styles) {
    return ParseReal<float>(text, styles);
}
std::optional<double> ParseDouble(std::string_view text, NumberStyles styles) {
    return ParseReal<double>(text, styles);
}

// ---- Number formatting ----

namespace {

// Copies without a bounds check, so callers must append no more than data can hold.
void Append(NumberText& out, std::string_view text) {
    std::memcpy(out.data + out.size, text.data(), text.size());
    out.size = static_cast<std::uint8_t>(out.size + text.size());
}
void Append(NumberText& out, char c) {
    out.data[out.size++] = c;
}

// Reads "d.ddde+XX" as written by to_chars into its digits and decimal exponent.
int SplitScientific(const char* begin, const char* end, char* digits, int& exponent) {
    // "1.25e+03" gives digits 125, exponent 3 and returns 3. The digits get no terminator.
    int count = 0;
    const char* p = begin;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    exponent = 0;
    // from_chars does not take a leading '+', so it is skipped; a '-' is left for it to read.
    if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    return count;
}

}  // namespace

// Writes at most precision significant digits without trailing zeros, in plain or E notation
// depending on the exponent. With precision 7, 1234.5 stays 1234.5 and 1e10 becomes 1E+10.
NumberText FormatGeneral(double value, int precision) {
    NumberText out;
    if (std::isnan(value)) {
        Append(out, "NaN");
        return out;
    }
    // signbit also sees the sign of negative zero, which is written as "-0".
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        Append(out, negative ? "-Infinity" : "Infinity");
        return out;
    }
    precision = std::clamp(precision, 1, 17);
    if (negative) Append(out, '-');
    if (value == 0) {
        Append(out, '0');
        return out;
    }
    const double magnitude = std::fabs(value);

    // One digit more than asked, then rounded here: halfway goes away from zero, which to_chars does not do.
    char rendered[40];
    // In scientific form the precision counts digits after the point, so this gives precision + 1
    // digits and digits[precision] is the one that decides rounding.
    const auto result = std::to_chars(rendered, rendered + sizeof rendered, magnitude,
                                      std::chars_format::scientific, precision);
    char digits[40];
    int exponent = 0;
    SplitScientific(rendered, result.ptr, digits, exponent);
    bool roundUp = digits[precision] >= '5';
    if (digits[precision] == '5') {
        // The shown 5 may itself be rounded from a 4; the exact expansion decides.
        char exact[840];
        // A double has at most 767 significant decimal digits, so 800 after the point show its
        // exact value.
        const auto exactResult =
            std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 800);
        char exactDigits[840];
        int exactExponent = 0;
        SplitScientific(exact, exactResult.ptr, exactDigits, exactExponent);
        roundUp = exactDigits[precision] >= '5';
    }
    int count = precision;
    if (roundUp) {
        // The carry runs left through nines. When all are nines the number gains a place: 9996 at
        // precision 3 becomes 1.00 with exponent 4.
        int i = count - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;

    // Plain notation covers exponents from -4 to precision - 1: 0.0001 is written out, 0.00001
    // becomes 1E-05.
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            // Puts back the zeros trimmed above: 1200 is held as digits 12 with exponent 3.
            for (int i = 0; i <= exponent; ++i) Append(out, i < count ? digits[i] : '0');
            if (count > exponent + 1) {
                Append(out, '.');
                Append(out, std::string_view(digits + exponent + 1,
                                             static_cast<std::size_t>(count - exponent - 1)));
            }
        } else {
            Append(out, "0.");
            // 0.0012 has exponent -3 and so needs two zeros after the point.
            for (int i = 0; i < -exponent - 1; ++i) Append(out, '0');
            Append(out, std::string_view(digits, static_cast<std::size_t>(count)));
        }
    } else {
        Append(out, digits[0]);
        if (count > 1) {
            Append(out, '.');
            Append(out, std::string_view(digits + 1, static_cast<std::size_t>(count - 1)));
        }
        Append(out, exponent < 0 ? "E-" : "E+");
        const int shown = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits, as in E+07.
        if (shown < 10) Append(out, '0');
        char exponentDigits[8];
        const auto exponentEnd =
            std::to_chars(exponentDigits, exponentDigits + sizeof exponentDigits, shown).ptr;
        Append(out, std::string_view(exponentDigits, static_cast<std::size_t>(exponentEnd - exponentDigits)));
    }
    return out;
}

NumberText FormatGeneral(float value, int precision) {
    // Widening is exact, so extra digits show the float's true value: 0.1f at precision 9 gives
    // 0.100000001.
    return FormatGeneral(static_cast<double>(value), precision);
}

NumberText FloatToText(float value) {
    return FormatGeneral(value, 7);
}
NumberText DoubleToText(double value) {
    return FormatGeneral(value, 15);
}

// Seven digits give the shorter text but may name a neighbour; nine identify any float. 16777216
// comes out as 1.677722E+07 with seven, which parses to 16777220, so nine are used.
NumberText FloatToRoundTripText(float value) {
    NumberText text = FormatGeneral(value, 7);
    const auto parsed = ParseFloat(text.View(), NumberStyles::Float);
    // NaN never equals itself, so it needs its own test.
    if (parsed && (*parsed == value || (std::isnan(value) && std::isnan(*parsed)))) return text;
    return FormatGeneral(value, 9);
}

// Works like the float form with 15 and 17 digits: 0.1 + 0.2 first gives 0.3, which differs, and
// so becomes 0.30000000000000004.
NumberText DoubleToRoundTripText(double value) {
    NumberText text = FormatGeneral(value, 15);
    const auto parsed = ParseDouble(text.View(), NumberStyles::Float);
    if (parsed && (*parsed == value || (std::isnan(value) && std::isnan(*parsed)))) return text;
    return FormatGeneral(value, 17);
}

NumberText IntToText(std::int64_t value) {
    NumberText out;
    out.size =
        static_cast<std::uint8_t>(std::to_chars(out.data, out.data + sizeof out.data, value).ptr - out.data);
    return out;
}

// ---- Conversions that never overflow ----

std::int32_t SaturatingToInt32(double value) {
    // Converting NaN or an out-of-range double to an integer is undefined, so these cases are
    // settled before the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    // The cast drops the fraction, so values just above -2147483649 still truncate to the lowest
    // int.
    if (value <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int64_t SaturatingToInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exact as a double but one past the highest value, hence >= here. -2^63 itself fits,
    // hence < below.
    if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (value < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::int32_t SaturatingToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t RoundHalfEvenToInt32(double value) {
    if (std::isnan(value)) return 0;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = floor;
    // A tie goes to the even neighbour: 2.5 has floor 2 and stays 2, 3.5 becomes 4, and -2.5 has
    // floor -3 and becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
    return SaturatingToInt32(rounded);
}

}  // namespace eng
