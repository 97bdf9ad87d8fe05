/*
 * Turns UTF-8 JSON text into a flat tree of values in one forward pass. JsonDocument::Parse lends
 * itself to a JsonParser, which moves a cursor over the text, copies unescaped strings and names
 * into one character buffer and keeps the values of unfinished containers on a stack. A closing
 * bracket moves those values side by side into the document's value buffer, where children are
 * known by offset until Resolve turns the offsets into pointers at the end. A step that fails
 * calls Fail and returns false, and the false travels up to Parse, which then empties the
 * document.
 */
#include "engine/content/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <fmt/format.h>

namespace eng::content {

// Whichever path supplies the block, deallocate hands it to std::free, which accepts memory from
// malloc and aligned_alloc alike. A new source of memory here must keep to that or change
// deallocate with it.
template <class T>
void* JsonBufferAllocator<T>::AllocateBlock(std::size_t bytes) {
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    if (bytes >= kHugePage) {
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up to whole 2 MiB pages: a request for 3 MiB becomes 4 MiB, one for exactly 2 MiB stays
        // as it is.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        if (void* block = std::aligned_alloc(kHugePage, rounded)) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            // Only a hint, so the result is ignored: the block is just as usable when the kernel
            // declines.
            madvise(block, rounded, MADV_HUGEPAGE);
#endif
            return block;
        }
    }
    // Small requests come here, and so do large ones whose aligned allocation failed. malloc(0)
    // may return null, which would look like exhausted memory, so an empty request asks for one
    // byte.
    if (void* block = std::malloc(bytes == 0 ? 1 : bytes)) return block;
    throw std::bad_alloc();
}

// allocate() is inline in the header while AllocateBlock is defined only here, so an element type
// used from other files must be instantiated here or it fails to link.
template struct JsonBufferAllocator<JsonValue>;
template struct JsonBufferAllocator<char>;

// The payload is a union and _kind tells which member was written, so the switch picks the member
// before converting. Kinds without a number take the default branch rather than have a pointer or
// a bool read as one.
std::int64_t JsonValue::Int64() const {
    switch (_kind) {
        case Kind::Integer:
            return _integer;
        case Kind::Unsigned:
            return static_cast<std::int64_t>(_unsigned);
        case Kind::Real:
            return static_cast<std::int64_t>(_real);
        default:
            return 0;
    }
}

// A negative Integer wraps modulo 2^64, so -1 comes back as 18446744073709551615; ask IsUnsigned()
// first where that matters.
std::uint64_t JsonValue::UInt64() const {
    switch (_kind) {
        case Kind::Integer:
            return static_cast<std::uint64_t>(_integer);
        case Kind::Unsigned:
            return _unsigned;
        case Kind::Real:
            return static_cast<std::uint64_t>(_real);
        default:
            return 0;
    }
}

// Whole numbers beyond 2^53 may have no exact double and are rounded: 9007199254740993 comes back
// as 9007199254740992.
double JsonValue::Double() const {
    switch (_kind) {
        case Kind::Integer:
            return static_cast<double>(_integer);
        case Kind::Unsigned:
            return static_cast<double>(_unsigned);
        case Kind::Real:
            return _real;
        default:
            return 0.0;
    }
}

// Whole numbers convert straight to float instead of going through Double(), so they are rounded
// once.
float JsonValue::Float() const {
    switch (_kind) {
        case Kind::Integer:
            return static_cast<float>(_integer);
        case Kind::Unsigned:
            return static_cast<float>(_unsigned);
        case Kind::Real:
            return static_cast<float>(_real);
        default:
            return 0.0f;
    }
}

// A linear search from the last member backwards, which is what lets the last of repeated names
// win: in {"a":1,"a":2} it finds the 2. The kind is tested first because _children means something
// only for containers.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (_kind != Kind::Object) return nullptr;
    for (std::uint32_t i = _count; i > 0; --i) {
        const JsonValue& member = _children[i - 1];
        // The sizes are compared first because names lie in the string buffer without a
        // terminating zero; the length is all that bounds memcmp.
        if (member._keySize == key.size() && std::memcmp(member._key, key.data(), key.size()) == 0)
            return &member;
    }
    return nullptr;
}

// Iterative, so that a text nested a hundred thousand levels deep reads as any other: the values of the open
// containers wait on a stack and move into the document, side by side, when their container closes.
class JsonParser {
public:
    // Keeps pointers into the text, which must stay in place until Run returns. The finished
    // document does not need it, since strings and names are copied into the document's own
    // buffer.
    JsonParser(JsonDocument& document, std::string_view text)
        : _document(document), _begin(text.data()), _at(text.data()), _end(text.data() + text.size()) {}

    // Empties and sizes the buffers, reads the text, and resolves offsets only on success, since a
    // failed read leaves containers unfinished.
    bool Run() {
        if (_end - _at >= 3 && std::memcmp(_at, "\xEF\xBB\xBF", 3) == 0) _at += 3;
        // No string is longer than its text, so the buffer never moves while the strings point into it.
        _document._strings.clear();
        _document._strings.reserve(static_cast<std::size_t>(_end - _at) + 1);
        _document._values.clear();
        // A guess of one value per ten bytes of text. It may be too low: unlike the strings, the
        // values can move while the text is read, which is why containers hold offsets until
        // Resolve.
        _document._values.reserve(static_cast<std::size_t>(_end - _at) / 10 + 16);
        _stack.reserve(64);
        if (!Document()) return false;
        Resolve();
        return true;
    }

    const std::string& Error() const { return _error; }

private:
    using Chars = std::vector<char, JsonBufferAllocator<char>>;
    struct Open {
        std::size_t first;  // its first value on the stack
        bool object;
    };

    // Each turn of the outer loop reads one value; the inner loop deals with what follows it. An
    // opening bracket starts another outer turn for the first child. A closing one stays in the
    // inner loop, because the finished container is itself a value that a comma or a further
    // bracket may follow. key and keySize hold the name of the value about to be read, and are
    // empty at the top and inside arrays.
    bool Document() {
        SkipSpace();
        const char* key = "";
        std::uint32_t keySize = 0;
        while (true) {
            // A value.
            if (_at == _end) return Fail("unexpected end of input; expected a value");
            JsonValue value;
            value._key = key;
            value._keySize = keySize;
            const char c = *_at;
            if (c == '{' || c == '[') {
                ++_at;
                _open.push_back({_stack.size(), c == '{'});
                SkipSpace();
                const char close = c == '{' ? '}' : ']';
                // An empty container is finished on the spot. It has no entry in _containerKeys,
                // so Close must not run for it and _open is popped by hand.
                if (_at != _end && *_at == close) {
                    ++_at;
                    value._kind = c == '{' ? JsonValue::Kind::Object : JsonValue::Kind::Array;
                    value._offset = 0;
                    value._count = 0;
                    _open.pop_back();
                    _stack.push_back(value);
                } else {
                    // The container's first member or element.
                    _containerKeys.push_back({key, keySize});
                    // Key overwrites key with the name of the first member, which is why the
                    // container's own name was put aside just before; Close takes it back from
                    // there.
                    if (c == '{' && !Key(key, keySize)) return false;
                    if (c == '[') {
                        key = "";
                        keySize = 0;
                    }
                    continue;
                }
            } else {
                if (!Scalar(value)) return false;
                _stack.push_back(value);
            }
            // After a value: a comma, the end of its container, or the end of the text.
            while (true) {
                SkipSpace();
                // With no container open, the value just read is the whole document and only white
                // space may follow it, so `1 2` fails here.
                if (_open.empty()) {
                    if (_at != _end) return Fail("unexpected text after the value");
                    _document._root = _stack.back();
                    return true;
                }
                // The reference is good only until Close pops _open; the loop fetches a new one on
                // its next turn.
                const Open& open = _open.back();
                if (_at == _end) return Fail(open.object ? "unexpected end of input; expected ',' or '}'"
                                                         : "unexpected end of input; expected ',' or ']'");
                if (*_at == ',') {
                    ++_at;
                    // A comma promises another member or element, so a trailing one fails: `[1,]`
                    // in Scalar, `{"a":1,}` in Key.
                    SkipSpace();
                    if (open.object) {
                        if (!Key(key, keySize)) return false;
                    } else {
                        key = "";
                        keySize = 0;
                    }
                    break;
                }
                if (*_at != (open.object ? '}' : ']'))
                    return Fail(open.object ? "expected ',' or '}'" : "expected ',' or ']'");
                ++_at;
                Close();
            }
        }
    }

    // Moves the open container's values into the document and leaves the container on the stack.
    void Close() {
        // For [1,[2,3]] the inner array closes first: 2 and 3 move to offsets 0 and 1, and a
        // container with offset 0 and count 2 takes their place on the stack. The outer one then
        // moves 1 and that container to offsets 2 and 3. The entry is copied because it is popped
        // next.
        const Open open = _open.back();
        _open.pop_back();
        JsonValue container;
        container._kind = open.object ? JsonValue::Kind::Object : JsonValue::Kind::Array;
        container._offset = _document._values.size();
        container._count = static_cast<std::uint32_t>(_stack.size() - open.first);
        container._key = _containerKeys.back().first;
        container._keySize = _containerKeys.back().second;
        _containerKeys.pop_back();
        _document._values.insert(_document._values.end(), _stack.begin() + static_cast<std::ptrdiff_t>(open.first),
                                 _stack.end());
        // Cutting back to the container's first child leaves the waiting values of the containers
        // around it untouched.
        _stack.resize(open.first);
        _stack.push_back(container);
    }

    // Offsets become pointers once the document's values no longer move.
    void Resolve() {
        JsonValue* base = _document._values.data();
        // _offset and _children share the union, so a value may be fixed only once; a second pass
        // would take a pointer for an offset. The root is a copy outside _values and needs its own
        // call.
        auto fix = [base](JsonValue& value) {
            if (value._kind == JsonValue::Kind::Array || value._kind == JsonValue::Kind::Object)
                value._children = base + value._offset;
        };
        for (JsonValue& value : _document._values) fix(value);
        fix(_document._root);
    }

    // A member's name and its colon, at the name's opening quote.
    bool Key(const char*& key, std::uint32_t& keySize) {
        if (_at == _end || *_at != '"') return Fail("expected a member name in quotes");
        // Names are unescaped just as string values are, so Find compares against the final text
        // and not the spelling in the file.
        if (!ReadString(key, keySize)) return false;
        SkipSpace();
        if (_at == _end || *_at != ':') return Fail("expected ':' after a member name");
        ++_at;
        SkipSpace();
        return true;
    }

    bool Scalar(JsonValue& value) {
        switch (*_at) {
            case '"':
                value._kind = JsonValue::Kind::String;
                // A string keeps its length in _count, the field in which containers keep their
                // number of children.
                return ReadString(value._text, value._count);
            case 't':
                value._kind = JsonValue::Kind::Bool;
                value._bool = true;
                return Literal("true");
            case 'f':
                value._kind = JsonValue::Kind::Bool;
                value._bool = false;
                return Literal("false");
            case 'n':
                value._kind = JsonValue::Kind::Null;
                return Literal("null");
            default:
                if (*_at == '-' || (*_at >= '0' && *_at <= '9')) return Number(value);
                return Fail("expected a value");
        }
    }

    // Looks at the word alone: `truex` passes here, and the x is refused by the check for what may
    // follow a value.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(_end - _at) < word.size() || std::memcmp(_at, word.data(), word.size()) != 0)
            return Fail(fmt::format("expected '{}'", word));
        _at += word.size();
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Gathers sign, digits, fraction and exponent by hand, then takes the cheapest exact way: a
    // 64-bit integer when there is neither fraction nor exponent, a single multiplication or
    // division, or the standard reader. 12.5e1 gives mantissa 125, scale -1 and exponent 1, so the
    // power is 0 and the result is the Real 125, not an integer.
    bool Number(JsonValue& value) {
        const char* start = _at;
        bool negative = false;
        if (*_at == '-') {
            negative = true;
            ++_at;
        }
        if (_at == _end || !Digit(*_at)) return Fail("expected a digit");
        // The digits gather into a 64-bit mantissa while they fit; a longer number takes the slow road.
        std::uint64_t mantissa = 0;
        int digits = 0;
        int scale = 0;
        bool exact = true;
        // Nineteen digits fit 64 bits whatever they are; a twentieth might not, so it clears exact
        // and is not taken. Leading zeros do not count, as the mantissa is still 0: 0.001 uses up
        // one digit.
        const auto take = [&](char c) {
            if (digits < 19) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
                if (mantissa != 0) ++digits;
                return true;
            }
            exact = false;
            return false;
        };
        // A leading zero stands alone. In `01` the number ends after the 0, and the 1 is refused
        // as text that may not follow a value.
        if (*_at == '0') {
            ++_at;
        } else {
            while (_at != _end && Digit(*_at)) take(*_at++);
        }
        bool whole = true;
        if (_at != _end && *_at == '.') {
            whole = false;
            ++_at;
            if (_at == _end || !Digit(*_at)) return Fail("expected a digit after '.'");
            // Each fraction digit that enters the mantissa lowers the power of ten by one, so 0.25
            // becomes 25 with scale -2. Digits not taken leave scale alone, and it goes unused
            // then because exact is false.
            while (_at != _end && Digit(*_at))
                if (take(*_at++)) --scale;
        }
        int exponent = 0;
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            whole = false;
            ++_at;
            bool down = false;
            if (_at != _end && (*_at == '+' || *_at == '-')) down = *_at++ == '-';
            if (_at == _end || !Digit(*_at)) return Fail("expected a digit in the exponent");
            while (_at != _end && Digit(*_at)) {
                // Further digits are skipped once the exponent has reached 100000, which keeps it
                // below 1000000 and clear of int overflow. The standard reader works from the text
                // and still sees them all.
                if (exponent < 100000) exponent = exponent * 10 + (*_at - '0');
                ++_at;
            }
            if (down) exponent = -exponent;
        }
        if (whole && exact) {
            if (!negative) {
                value._kind = JsonValue::Kind::Unsigned;
                value._unsigned = mantissa;
                return true;
            }
            // The lowest 64-bit integer has the magnitude 2^63, one more than the highest, so it
            // is named outright: negating it as a signed number would overflow.
            if (mantissa <= std::uint64_t(1) << 63) {
                value._kind = JsonValue::Kind::Integer;
                value._integer = mantissa == std::uint64_t(1) << 63 ? std::numeric_limits<std::int64_t>::min()
                                                                     : -static_cast<std::int64_t>(mantissa);
                return true;
            }
        }
        if (whole) {
            // Past the fast digits: the standard reader decides whether 64 bits hold it.
            if (negative) {
                std::int64_t number = 0;
                if (std::from_chars(start, _at, number).ec == std::errc()) {
                    value._kind = JsonValue::Kind::Integer;
                    value._integer = number;
                    return true;
                }
            } else {
                // 18446744073709551615 has twenty digits and still fits here; 18446744073709551616
                // does not and goes on to become a Real.
                std::uint64_t number = 0;
                if (std::from_chars(start, _at, number).ec == std::errc()) {
                    value._kind = JsonValue::Kind::Unsigned;
                    value._unsigned = number;
                    return true;
                }
            }
            // Past 64 bits: a real, as other readers take it.
        }
        // A mantissa below 2^53 and a power of ten up to 22 are both exact doubles, so one multiplication or
        // division rounds correctly; anything else goes to the standard reader.
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const int power = scale + exponent;
        if (exact && mantissa <= (std::uint64_t(1) << 53) && power >= -22 && power <= 22) {
            double real = static_cast<double>(mantissa);
            // Negative powers divide because 0.01 has no exact double: 25 / 100 rounds once, while
            // 25 * 0.01 would start from a rounded factor.
            real = power < 0 ? real / kPowers[-power] : real * kPowers[power];
            value._kind = JsonValue::Kind::Real;
            value._real = negative ? -real : real;
            return true;
        }
        double real = 0.0;
        const auto result = std::from_chars(start, _at, real);
        if (result.ec == std::errc::result_out_of_range) {
            // Far below the smallest real rounds to zero; far above it is not a number we can hold.
            const std::string copy(start, _at);
            // strtod needs a terminating zero, which the text does not have after the number,
            // hence the copy. 1e-999 gives 0 and is kept; 1e999 gives infinity and is caught by
            // the test below.
            real = std::strtod(copy.c_str(), nullptr);
        } else if (result.ec != std::errc()) {
            return Fail("unreadable number");
        }
        if (!std::isfinite(real)) {
            // Step back so that the message points at the start of the number and not behind it.
            _at = start;
            return Fail("number out of range");
        }
        value._kind = JsonValue::Kind::Real;
        value._real = real;
        return true;
    }

    // At the opening quote; the unescaped text goes to the document's string buffer.
    bool ReadString(const char*& out, std::uint32_t& size) {
        ++_at;
        auto& strings = _document._strings;
        const std::size_t first = strings.size();
        while (true) {
            // The plain run up to a quote, an escape, a control character or a non-ASCII byte.
            const char* run = _at;
            while (_at != _end) {
                const auto byte = static_cast<unsigned char>(*_at);
                if (byte == '"' || byte == '\\' || byte < 0x20 || byte >= 0x80) break;
                ++_at;
            }
            strings.insert(strings.end(), run, _at);
            if (_at == _end) return Fail("unexpected end of input in a string");
            const auto byte = static_cast<unsigned char>(*_at);
            if (byte == '"') {
                ++_at;
                break;
            }
            if (byte < 0x20) return Fail("control character in a string; it must be escaped");
            if (byte == '\\') {
                if (!Escape(strings)) return false;
                continue;
            }
            if (!Utf8(strings)) return false;
        }
        out = strings.data() + first;
        const std::size_t length = strings.size() - first;
        // The size is kept in 32 bits, so a longer string is refused rather than cut short.
        if (length > std::numeric_limits<std::uint32_t>::max()) return Fail("string too long");
        size = static_cast<std::uint32_t>(length);
        return true;
    }

    // One multi-byte UTF-8 character, checked: no overlong forms, no surrogates, nothing past U+10FFFF.
    bool Utf8(Chars& strings) {
        const auto* p = reinterpret_cast<const unsigned char*>(_at);
        const auto left = static_cast<std::size_t>(_end - _at);
        // Also checks against the end of the input, so a character cut off there counts as
        // ill-formed. The narrower ranges apply to the second byte, where overlong forms and
        // surrogates show: E0 80 80 fails because 80 is below A0.
        const auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
            return i < left && p[i] >= low && p[i] <= high;
        };
        std::size_t length = 0;
        // C0 and C1 are left out, as they could only begin overlong forms of ASCII characters.
        if (p[0] >= 0xC2 && p[0] <= 0xDF) {
            length = continuation(1) ? 2 : 0;
        } else if (p[0] == 0xE0) {
            length = continuation(1, 0xA0) && continuation(2) ? 3 : 0;
        } else if ((p[0] >= 0xE1 && p[0] <= 0xEC) || p[0] == 0xEE || p[0] == 0xEF) {
            length = continuation(1) && continuation(2) ? 3 : 0;
        } else if (p[0] == 0xED) {
            length = continuation(1, 0x80, 0x9F) && continuation(2) ? 3 : 0;
        } else if (p[0] == 0xF0) {
            length = continuation(1, 0x90) && continuation(2) && continuation(3) ? 4 : 0;
        } else if (p[0] >= 0xF1 && p[0] <= 0xF3) {
            length = continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
        } else if (p[0] == 0xF4) {
            length = continuation(1, 0x80, 0x8F) && continuation(2) && continuation(3) ? 4 : 0;
        }
        if (length == 0) return Fail("ill-formed UTF-8 in a string");
        strings.insert(strings.end(), _at, _at + length);
        _at += length;
        return true;
    }

    // Moves past the digits only on success; on failure _at still stands before them, and that is
    // the column reported.
    bool Hex4(std::uint32_t& code) {
        if (_end - _at < 4) return Fail("expected four hex digits after '\\u'");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = _at[i];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return Fail("expected four hex digits after '\\u'");
        }
        _at += 4;
        return true;
    }

    bool Escape(Chars& strings) {
        ++_at;
        if (_at == _end) return Fail("unexpected end of input in an escape");
        const char c = *_at++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                strings.push_back(c);
                return true;
            case 'b':
                strings.push_back('\b');
                return true;
            case 'f':
                strings.push_back('\f');
                return true;
            case 'n':
                strings.push_back('\n');
                return true;
            case 'r':
                strings.push_back('\r');
                return true;
            case 't':
                strings.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                // Back onto the unknown letter, so that the reported column is its own.
                --_at;
                return Fail("unknown escape");
        }
        std::uint32_t code = 0;
        if (!Hex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a low surrogate without its high one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (_end - _at < 2 || _at[0] != '\\' || _at[1] != 'u')
                return Fail("a high surrogate without its low one");
            _at += 2;
            std::uint32_t low = 0;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate without its low one");
            // Each half carries ten bits. For D83D and DE00 that is 0x10000 + (0x3D << 10) + 0x200
            // = 0x1F600, written below as F0 9F 98 80.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            strings.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            strings.push_back(static_cast<char>(0xC0 | (code >> 6)));
            strings.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            strings.push_back(static_cast<char>(0xE0 | (code >> 12)));
            strings.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            strings.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            strings.push_back(static_cast<char>(0xF0 | (code >> 18)));
            strings.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            strings.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            strings.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        return true;
    }

    void SkipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    }

    // Counts lines by going over the text from its beginning, which is affordable because the
    // first failure ends the parse. Columns count bytes from 1, not characters. The constant false
    // lets callers write `return Fail(...)`.
    bool Fail(std::string_view what) {
        std::size_t line = 1;
        const char* lineStart = _begin;
        for (const char* p = _begin; p < _at; ++p) {
            if (*p == '\n') {
                ++line;
                lineStart = p + 1;
            }
        }
        _error = fmt::format("parse error at line {}, column {}: {}", line, _at - lineStart + 1, what);
        return false;
    }

    JsonDocument& _document;
    const char* _begin;
    const char* _at;
    const char* _end;
    std::vector<JsonValue> _stack;
    std::vector<Open> _open;
    // The names of the open, non-empty containers, in step with _open, kept while key serves their
    // children.
    std::vector<std::pair<const char*, std::uint32_t>> _containerKeys;
    std::string _error;
};

// May be called again on the same document, but values and string views obtained before then point
// at buffers that have been overwritten.
bool JsonDocument::Parse(std::string_view text) {
    _error.clear();
    JsonParser parser(*this, text);
    if (parser.Run()) return true;
    _error = parser.Error();
    // The root is set only when a text has been read to its end, so after a failed second Parse it
    // would still be the previous one, pointing into reused buffers.
    _root = JsonValue();
    _values.clear();
    _strings.clear();
    return false;
}

}  // namespace eng::content
