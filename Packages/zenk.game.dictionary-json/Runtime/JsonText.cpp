/*
 * Turns save values into compact ASCII-only JSON text and back. WriteJson lets a Writer walk the
 * value recursively and put characters into an Output, which grows the caller's string and cuts it
 * back to its old length on failure. ReadJson runs a Reader over the text in a loop with its own
 * stack: finished elements wait in one shared list until their container closes and collects them.
 * Both sides allow the same nesting depth. A round trip keeps content rather than kinds: integers
 * come back as Int64 and integer arrays as lists.
 */
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>

#include <fmt/format.h>

#include "engine/core/Text.h"

namespace zenk::game::dictionary_json {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Bytes a string cannot carry as they are: control units, the quote, the backslash, DEL and everything
// beyond ASCII (written as UTF-16 escapes).
constexpr std::array<bool, 256> NeedsEscape = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = true;
    for (int c = 0x7F; c < 0x100; ++c) table[c] = true;
    table['"'] = table['\\'] = true;
    return table;
}();

// Writes straight into the string's storage; each step first makes room for its longest possible form.
class Output {
public:
    // Text already in the string is kept: _mark remembers where it ended and writing starts there.
    // Until Finish or Abandon runs, the string is longer than what has been written.
    explicit Output(std::string& text) : _text(text), _mark(text.size()) {
        _text.resize(_mark + 256);
        _position = _mark;
    }

    // Gives a pointer to at least count writable bytes at the write position. The resize may move
    // the storage, so a pointer from an earlier call must not be used after a new one. Doubling
    // keeps the number of moves small for long texts.
    char* Room(std::size_t count) {
        if (_text.size() - _position < count) _text.resize(std::max(_text.size() * 2, _position + count));
        return _text.data() + _position;
    }
    // The end pointer must come from the latest Room call, since the position is computed from the
    // current storage.
    void Done(const char* end) { _position = static_cast<std::size_t>(end - _text.data()); }
    void Put(char c) { *Room(1) = c, ++_position; }
    void Put(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        _position += text.size();
    }
    void Finish() { _text.resize(_position); }
    // Removes everything this Output added, leaving the caller's earlier text.
    void Abandon() { _text.resize(_mark); }

private:
    std::string& _text;
    std::size_t _mark;
    std::size_t _position;
};

constexpr std::uint64_t Ones = 0x0101010101010101ull;
constexpr std::uint64_t Highs = 0x8080808080808080ull;

// Nonzero exactly when some byte of the word is zero: 0x00 - 1 borrows and sets the high bit,
// which & ~word keeps because the byte's own high bit was clear. A borrow can also mark a byte
// above a real zero, so the result tells whether there is one, not where.
constexpr std::uint64_t HasZeroByte(std::uint64_t word) {
    return (word - Ones) & ~word & Highs;
}

// True when none of the eight bytes needs an escape.
bool AllPlain(std::uint64_t word) {
    // Subtracting 0x20 from each byte sets the high bit for bytes below it, which finds control
    // characters. XOR with a repeated character turns a matching byte into zero, so HasZeroByte
    // finds the quote (0x22), the backslash (0x5C) and DEL (0x7F). Together with the high-bit test
    // this must cover the same bytes as NeedsEscape, because a word that passes is copied
    // unchanged.
    const std::uint64_t control = (word - 0x20 * Ones) & ~word & Highs;
    return (control | (word & Highs) | HasZeroByte(word ^ (0x22 * Ones)) | HasZeroByte(word ^ (0x5C * Ones)) |
            HasZeroByte(word ^ (0x7F * Ones))) == 0;
}

class Writer {
public:
    Writer(Output& out, std::string* error) : _out(out), _error(error) {}

    // depth counts the containers already open around this value, 0 at the root. A false result
    // comes from Enter alone and goes straight up through every caller, leaving half-written text
    // for Abandon to remove.
    bool Value(const SaveValue& value, int depth) {
        switch (value.GetKind()) {
            case SaveValue::Kind::Null:
                _out.Put("null");
                return true;
            case SaveValue::Kind::Flag:
                _out.Put(*value.TryGet<bool>() ? "true" : "false");
                return true;
            case SaveValue::Kind::Int32:
                Integer(*value.TryGet<std::int32_t>());
                return true;
            case SaveValue::Kind::Int64:
                Integer(*value.TryGet<std::int64_t>());
                return true;
            case SaveValue::Kind::Float: {
                const float real = *value.TryGet<float>();
                // JSON has no notation for NaN or infinity, so these go out as quoted text and
                // load as Text; finite values use the round-trip form.
                if (std::isfinite(real)) {
                    _out.Put(eng::FloatToRoundTripText(real).View());
                } else {
                    Text(eng::FloatToText(real).View());
                }
                return true;
            }
            case SaveValue::Kind::Double: {
                const double real = *value.TryGet<double>();
                if (std::isfinite(real)) {
                    _out.Put(eng::DoubleToRoundTripText(real).View());
                } else {
                    Text(eng::DoubleToText(real).View());
                }
                return true;
            }
            case SaveValue::Kind::Text:
                Text(*value.TryGet<std::string>());
                return true;
            case SaveValue::Kind::IntArray: {
                if (!Enter(depth)) return false;
                const auto& numbers = *value.TryGet<IntArray>();
                _out.Put('[');
                for (std::size_t i = 0; i < numbers.size(); ++i) {
                    if (i > 0) _out.Put(',');
                    Integer(numbers[i]);
                }
                _out.Put(']');
                return true;
            }
            case SaveValue::Kind::List: {
                if (!Enter(depth)) return false;
                const auto& list = *value.TryGet<SaveList>();
                _out.Put('[');
                for (std::size_t i = 0; i < list.size(); ++i) {
                    if (i > 0) _out.Put(',');
                    if (!Value(list[i], depth + 1)) return false;
                }
                _out.Put(']');
                return true;
            }
            case SaveValue::Kind::Map:
                return Map(*value.TryGet<SaveMap>(), depth);
        }
        return true;
    }

    bool Map(const SaveMap& map, int depth) {
        if (!Enter(depth)) return false;
        _out.Put('{');
        bool first = true;
        for (const auto& entry : map) {
            if (!first) _out.Put(',');
            first = false;
            Text(entry.key);
            _out.Put(':');
            if (!Value(entry.value, depth + 1)) return false;
        }
        _out.Put('}');
        return true;
    }

private:
    // Depths 0 to MaxJsonDepth - 1 pass, which allows MaxJsonDepth nested containers, the same
    // number Reader::Open accepts. The check also bounds the recursion of Value and Map.
    bool Enter(int depth) {
        if (depth < MaxJsonDepth) return true;
        if (_error) *_error = fmt::format("Nesting is deeper than {} levels", MaxJsonDepth);
        return false;
    }

    void Integer(std::int64_t value) {
        // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out
        // of room.
        char* p = _out.Room(24);
        _out.Done(std::to_chars(p, p + 24, value).ptr);
    }

    static char* Unit(char* p, char32_t unit) {
        p[0] = '\\';
        p[1] = 'u';
        p[2] = HexDigits[(unit >> 12) & 0xF];
        p[3] = HexDigits[(unit >> 8) & 0xF];
        p[4] = HexDigits[(unit >> 4) & 0xF];
        p[5] = HexDigits[unit & 0xF];
        return p + 6;
    }

    void Text(std::string_view text) {
        // No input byte grows beyond six output bytes (a control byte, or a third of a surrogate pair).
        char* p = _out.Room(text.size() * 6 + 2);
        *p++ = '"';
        const char* in = text.data();
        const std::size_t size = text.size();
        std::size_t position = 0;
        while (position < size) {
            // Fast path that copies eight plain bytes at a time. It stops at the first word
            // holding a byte to escape, or when fewer than eight bytes are left, and the byte loop
            // below takes over.
            while (position + 8 <= size) {
                std::uint64_t word;
                std::memcpy(&word, in + position, 8);
                if (!AllPlain(word)) break;
                std::memcpy(p, &word, 8);
                p += 8;
                position += 8;
            }
            // Copies the plain bytes in front of the one that stopped the fast path, so that what
            // follows deals with exactly one character to escape.
            while (position < size && !NeedsEscape[static_cast<unsigned char>(in[position])])
                *p++ = in[position++];
            if (position == size) break;
            const auto c = static_cast<unsigned char>(in[position]);
            if (c < 0x80) {
                ++position;
                *p++ = '\\';
                switch (c) {
                    case '"':
                        *p++ = '"';
                        break;
                    case '\\':
                        *p++ = '\\';
                        break;
                    case '\b':
                        *p++ = 'b';
                        break;
                    case '\f':
                        *p++ = 'f';
                        break;
                    case '\n':
                        *p++ = 'n';
                        break;
                    case '\r':
                        *p++ = 'r';
                        break;
                    case '\t':
                        *p++ = 't';
                        break;
                    default:
                        // The backslash is already written, so Unit starts one character back and
                        // overwrites it; starting at p would give two.
                        p = Unit(p - 1, c);
                        break;
                }
                continue;
            }
            // Moves position past the bytes it decodes, which is what carries the outer loop
            // forward on this path.
            const char32_t codePoint = eng::DecodeUtf8(text, position);
            if (codePoint >= 0x10000) {
                // Code points above 0xFFFF need two units. For U+1F600 the offset is 0xF600: its
                // upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
                p = Unit(p, 0xD800 + ((codePoint - 0x10000) >> 10));
                p = Unit(p, 0xDC00 + ((codePoint - 0x10000) & 0x3FF));
            } else {
                p = Unit(p, codePoint);
            }
        }
        *p++ = '"';
        _out.Done(p);
    }

    Output& _out;
    std::string* _error;
};

// Wider than the JSON standard, which allows only space, tab, line feed and carriage return:
// vertical tab and form feed are skipped as well.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Where a bare token (number or word) ends.
constexpr std::array<bool, 256> EndsToken = [] {
    std::array<bool, 256> table{};
    for (char c : std::string_view(" \t\n\v\f\r{}[],:\"")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses without recursion. _stack holds the open containers, and _scratch holds the root's slot
// followed by the elements that still wait for their container. For {"a":[1,2]} it grows to root,
// a, 1, 2; the ] folds 1 and 2 into the slot of a, and the } folds a into the root.
class Reader {
public:
    explicit Reader(std::string_view text) : _text(text), _position(0) {}

    bool Read(SaveValue& root) {
        // The root's slot; every open container's pending elements follow it in order.
        _scratch.emplace_back();
        SkipWhite();
        // A scalar root is complete after this call and leaves _stack empty, so the loop is
        // skipped.
        if (!BeginValue(_scratch.back().value)) return false;
        while (!_stack.empty()) {
            Frame& frame = _stack.back();
            SkipWhite();
            if (AtEnd()) return Fail("The text ends inside a container");
            const char close = frame.map ? '}' : ']';
            // The closing bracket is tested before the comma, so it is accepted only right after
            // the opening bracket or a finished element. In [1,] the comma is consumed first and
            // the ] then fails as a value.
            if (_text[_position] == close) {
                ++_position;
                Close();
                continue;
            }
            if (!frame.empty) {
                if (_text[_position] != ',') return Fail(fmt::format("Expected ',' or '{}'", close));
                ++_position;
                SkipWhite();
            }
            // Set before BeginValue runs, because opening a nested container can grow _stack and
            // leave the frame reference dangling. For the same reason frame is not touched again
            // in this pass.
            frame.empty = false;
            if (frame.map) {
                if (AtEnd() || _text[_position] != '"') return Fail("Expected a key");
                auto& entry = _scratch.emplace_back();
                if (!String(entry.key)) return false;
                SkipWhite();
                if (AtEnd() || _text[_position] != ':') return Fail("Expected ':'");
                ++_position;
                SkipWhite();
            } else {
                _scratch.emplace_back();
            }
            // The new element is the last entry of _scratch at this point, and Open depends on
            // that to find the container's slot.
            if (!BeginValue(_scratch.back().value)) return false;
        }
        SkipWhite();
        if (!AtEnd()) return Fail("Unexpected text after the value");
        // The root is assigned only after the whole text has been accepted, so a failed read
        // leaves the caller's value alone.
        root = std::move(_scratch.front().value);
        return true;
    }

    const std::string& Message() const { return _message; }

private:
    struct Frame {
        std::size_t start;  // first pending element in _scratch; the container's own slot is just before
        bool map;
        bool empty;
    };

    // Builds the innermost container at its exact size from its pending elements.
    void Close() {
        // Copied rather than referenced, since the pop ends the life of the stack entry.
        const Frame frame = _stack.back();
        _stack.pop_back();
        const std::size_t count = _scratch.size() - frame.start;
        SaveValue& slot = _scratch[frame.start - 1].value;
        if (frame.map) {
            SaveMap map;
            map.Reserve(count);
            for (std::size_t i = frame.start; i < _scratch.size(); ++i)
                map.Set(_scratch[i].key, std::move(_scratch[i].value));
            slot = std::move(map);
        } else {
            SaveList list;
            list.reserve(count);
            for (std::size_t i = frame.start; i < _scratch.size(); ++i)
                list.push_back(std::move(_scratch[i].value));
            slot = std::move(list);
        }
        // Drops the moved-out elements, leaving the container's own slot last, as the enclosing
        // container expects. Shrinking does not move the remaining entries.
        _scratch.resize(frame.start);
    }

    bool AtEnd() const { return _position >= _text.size(); }

    void SkipWhite() {
        while (_position < _text.size() && IsWhite(_text[_position])) ++_position;
    }

    // Keeps the first message only and returns false, so a caller can fail and return in one
    // statement. The offset is the current _position, which is why some callers step back before
    // calling it.
    bool Fail(std::string message) {
        if (_message.empty()) _message = fmt::format("{} at offset {}", message, _position);
        return false;
    }

    bool Open(bool map) {
        if (_stack.size() >= static_cast<std::size_t>(MaxJsonDepth))
            return Fail(fmt::format("Nesting is deeper than {} levels", MaxJsonDepth));
        ++_position;
        // The element being read was added last, so start - 1 is the index of this container's
        // slot. An index stays valid when _scratch grows, where a pointer would not.
        _stack.push_back(Frame{_scratch.size(), map, true});
        return true;
    }

    // Reads a scalar into slot, or opens a container whose elements the main loop reads.
    bool BeginValue(SaveValue& slot) {
        if (AtEnd()) return Fail("Expected a value");
        const char c = _text[_position];
        switch (c) {
            case '{':
                return Open(true);
            case '[':
                return Open(false);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                slot = std::move(text);
                return true;
            }
            default:
                break;
        }
        const std::size_t start = _position;
        bool real = false;
        // Takes everything up to a separator as one token and judges it afterwards. A dot or an
        // exponent letter marks a number as real; the e in true sets the flag too, but only the
        // number branch looks at it.
        while (_position < _text.size() && !EndsToken[static_cast<unsigned char>(_text[_position])]) {
            const char t = _text[_position++];
            real |= t == '.' || t == 'e' || t == 'E';
        }
        const std::string_view token = _text.substr(start, _position - start);
        if (c == '-' || (c >= '0' && c <= '9')) {
            slot = Number(token, real);
            return true;
        }
        if (token == "true") {
            slot = true;
        } else if (token == "false") {
            slot = false;
        } else if (token == "null") {
            slot = SaveValue();
        } else {
            // Steps back so that the reported offset is the start of the token, not its end.
            _position = start;
            return Fail("Unexpected character");
        }
        return true;
    }

    // The token has at least one character, as the caller has seen a digit or a minus sign. The
    // result is an Int64 or a Double, and a token that no parser accepts counts as 0 instead of
    // failing the read.
    static SaveValue Number(std::string_view token, bool real) {
        if (real) return eng::ParseDouble(token, eng::NumberStyles::Float).value_or(0.0);
        // Up to 18 digits cannot overflow: the common case skips the general parser.
        const std::size_t sign = token[0] == '-' ? 1 : 0;
        if (token.size() > sign && token.size() - sign <= 18) {
            std::int64_t magnitude = 0;
            std::size_t i = sign;
            for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
                magnitude = magnitude * 10 + (token[i] - '0');
            // Reached only when every character after the sign was a digit. The largest magnitude
            // is 999999999999999999, well inside 64 bits, so negating it is fine as well.
            if (i == token.size()) return sign ? -magnitude : magnitude;
        }
        if (const auto integer = eng::ParseInt64(token)) return *integer;
        // Digits beyond the 64-bit range keep their magnitude as a real rather than collapsing to 0.
        const bool digitsOnly =
            token.find_first_not_of("0123456789", token[0] == '-' ? 1 : 0) == std::string_view::npos;
        // A lone minus sign also passes the digits test, as nothing follows the sign; the length
        // check keeps it out, and it ends as 0. A number such as 9223372036854775808, one past the
        // largest Int64, becomes a Double here.
        if (digitsOnly && token.size() > 1) {
            if (const auto real = eng::ParseDouble(token, eng::NumberStyles::Float)) return *real;
        }
        return std::int64_t{0};
    }

    // Reads a string starting at its opening quote. Malformed UTF-8 and lone surrogate escapes become
    // U+FFFD, as they would on the way through UTF-16 text.
    bool String(std::string& out) {
        ++_position;
        const std::size_t size = _text.size();
        while (true) {
            const std::size_t run = _position;
            // Finds the longest run that can be copied unchanged and appends it in one go. Control
            // characters inside the quotes are part of the run and are kept as they are.
            while (_position < size) {
                const auto c = static_cast<unsigned char>(_text[_position]);
                if (c == '"' || c == '\\' || c >= 0x80) break;
                ++_position;
            }
            out.append(_text.data() + run, _position - run);
            if (_position >= size) return Fail("Unterminated string");
            const char c = _text[_position];
            if (c == '"') {
                ++_position;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) return false;
                continue;
            }
            const std::size_t start = _position;
            const char32_t codePoint = eng::DecodeUtf8(_text, _position);
            // U+FFFD can be the decoder's answer to malformed bytes or a character really present
            // as EF BF BD, and comparing the source bytes tells them apart. The comparison is
            // clamped to the end of the text, so a sequence cut off there is not read past.
            if (codePoint == eng::ReplacementCharacter && _text.compare(start, 3, "\xEF\xBF\xBD") != 0) {
                eng::AppendUtf8(out, codePoint);
            } else {
                out.append(_text.data() + start, _position - start);
            }
        }
    }

    // Only looks at four digits and leaves _position alone, so that Escape can peek at a following
    // escape without consuming it.
    bool Hex4(std::size_t at, char32_t& unit) const {
        if (at + 4 > _text.size()) return false;
        unit = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            const int digit = HexValue(_text[i]);
            if (digit < 0) return false;
            unit = (unit << 4) | static_cast<char32_t>(digit);
        }
        return true;
    }

    // Expects _position on the backslash and leaves it after the escape. On failure it ends on the
    // backslash again, so the message gives the offset where the escape begins.
    bool Escape(std::string& out) {
        if (_position + 1 >= _text.size()) return Fail("Unterminated string");
        const char c = _text[_position + 1];
        _position += 2;
        switch (c) {
            case '"':
                out.push_back('"');
                return true;
            case '\\':
                out.push_back('\\');
                return true;
            case '/':
                out.push_back('/');
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                _position -= 2;
                return Fail("Unknown escape");
        }
        char32_t unit;
        if (!Hex4(_position, unit)) {
            _position -= 2;
            return Fail("Malformed \\u escape");
        }
        _position += 4;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            char32_t low;
            if (_position + 6 <= _text.size() && _text[_position] == '\\' && _text[_position + 1] == 'u' &&
                Hex4(_position + 2, low) && low >= 0xDC00 && low <= 0xDFFF) {
                _position += 6;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        eng::AppendUtf8(out, unit);  // a surrogate left alone appends U+FFFD
        return true;
    }

    std::string_view _text;
    std::size_t _position;
    std::vector<Frame> _stack;
    std::vector<SaveMap::Entry> _scratch;
    std::string _message;
};

}  // namespace

// Appends to out. When nesting is too deep it returns false with out back at its earlier content.
bool WriteJson(const SaveValue& value, std::string& out, std::string* error) {
    Output output(out);
    Writer writer(output, error);
    if (writer.Value(value, 0)) {
        output.Finish();
        return true;
    }
    output.Abandon();
    return false;
}

// Starts at Map directly, so the caller's map need not be copied into a SaveValue first.
bool WriteJson(const SaveMap& map, std::string& out, std::string* error) {
    Output output(out);
    Writer writer(output, error);
    if (writer.Map(map, 0)) {
        output.Finish();
        return true;
    }
    output.Abandon();
    return false;
}

std::optional<SaveValue> ReadJson(std::string_view text, std::string* error) {
    std::string message;
    std::optional<SaveValue> result;
    try {
        Reader reader(text);
        // Read needs a value to fill, so the optional is engaged before the outcome is known, and
        // every failure path has to reset it. A JSON null therefore gives an optional holding a
        // null value, distinct from the empty optional of a failure.
        result.emplace();
        if (!reader.Read(*result)) {
            result.reset();
            message = reader.Message();
        }
    } catch (const std::bad_alloc&) {
        result.reset();
        message = "Out of memory while reading JSON text";
    } catch (const std::exception& exception) {
        result.reset();
        message = exception.what();
    }
    // On success the caller's error string is left untouched, so the returned optional, not the
    // string, tells whether the read worked.
    if (!result && error) *error = std::move(message);
    return result;
}

}  // namespace zenk::game::dictionary_json
