#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"

#include <array>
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

class Writer {
public:
    Writer(std::string& out, std::string* error) : _out(out), _error(error) {}

    bool Value(const SaveValue& value, int depth) {
        switch (value.GetKind()) {
            case SaveValue::Kind::Null: _out += "null"; return true;
            case SaveValue::Kind::Flag: _out += *value.TryGet<bool>() ? "true" : "false"; return true;
            case SaveValue::Kind::Int32: _out += eng::IntToText(*value.TryGet<std::int32_t>()).View(); return true;
            case SaveValue::Kind::Int64: _out += eng::IntToText(*value.TryGet<std::int64_t>()).View(); return true;
            case SaveValue::Kind::Float: {
                const float real = *value.TryGet<float>();
                if (std::isfinite(real)) {
                    _out += eng::FloatToRoundTripText(real).View();
                } else {
                    Text(eng::FloatToText(real).View());
                }
                return true;
            }
            case SaveValue::Kind::Double: {
                const double real = *value.TryGet<double>();
                if (std::isfinite(real)) {
                    _out += eng::DoubleToRoundTripText(real).View();
                } else {
                    Text(eng::DoubleToText(real).View());
                }
                return true;
            }
            case SaveValue::Kind::Text: Text(*value.TryGet<std::string>()); return true;
            case SaveValue::Kind::IntArray: {
                if (!Enter(depth)) return false;
                const auto& numbers = *value.TryGet<IntArray>();
                _out.push_back('[');
                for (std::size_t i = 0; i < numbers.size(); ++i) {
                    if (i > 0) _out.push_back(',');
                    _out += eng::IntToText(numbers[i]).View();
                }
                _out.push_back(']');
                return true;
            }
            case SaveValue::Kind::List: {
                if (!Enter(depth)) return false;
                const auto& list = *value.TryGet<SaveList>();
                _out.push_back('[');
                for (std::size_t i = 0; i < list.size(); ++i) {
                    if (i > 0) _out.push_back(',');
                    if (!Value(list[i], depth + 1)) return false;
                }
                _out.push_back(']');
                return true;
            }
            case SaveValue::Kind::Map: return Map(*value.TryGet<SaveMap>(), depth);
        }
        return true;
    }

    bool Map(const SaveMap& map, int depth) {
        if (!Enter(depth)) return false;
        _out.push_back('{');
        bool first = true;
        for (const auto& entry : map) {
            if (!first) _out.push_back(',');
            first = false;
            Text(entry.key);
            _out.push_back(':');
            if (!Value(entry.value, depth + 1)) return false;
        }
        _out.push_back('}');
        return true;
    }

private:
    bool Enter(int depth) {
        if (depth < MaxJsonDepth) return true;
        if (_error) *_error = fmt::format("Nesting is deeper than {} levels", MaxJsonDepth);
        return false;
    }

    void Unit(char32_t unit) {
        const char escape[6] = {'\\', 'u', HexDigits[(unit >> 12) & 0xF], HexDigits[(unit >> 8) & 0xF],
                                HexDigits[(unit >> 4) & 0xF], HexDigits[unit & 0xF]};
        _out.append(escape, 6);
    }

    void Text(std::string_view text) {
        _out.push_back('"');
        std::size_t position = 0;
        const std::size_t size = text.size();
        while (position < size) {
            const std::size_t run = position;
            while (position < size && !NeedsEscape[static_cast<unsigned char>(text[position])]) ++position;
            _out.append(text.data() + run, position - run);
            if (position == size) break;
            const auto c = static_cast<unsigned char>(text[position]);
            if (c < 0x80) {
                ++position;
                switch (c) {
                    case '"': _out += "\\\""; break;
                    case '\\': _out += "\\\\"; break;
                    case '\b': _out += "\\b"; break;
                    case '\f': _out += "\\f"; break;
                    case '\n': _out += "\\n"; break;
                    case '\r': _out += "\\r"; break;
                    case '\t': _out += "\\t"; break;
                    default: Unit(c); break;
                }
                continue;
            }
            const char32_t codePoint = eng::DecodeUtf8(text, position);
            if (codePoint >= 0x10000) {
                Unit(0xD800 + ((codePoint - 0x10000) >> 10));
                Unit(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
            } else {
                Unit(codePoint);
            }
        }
        _out.push_back('"');
    }

    std::string& _out;
    std::string* _error;
};

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

class Reader {
public:
    explicit Reader(std::string_view text) : _text(text), _position(0) {}

    bool Read(SaveValue& root) {
        SkipWhite();
        if (!BeginValue(root)) return false;
        while (!_stack.empty()) {
            Frame& frame = _stack.back();
            SkipWhite();
            if (AtEnd()) return Fail("The text ends inside a container");
            const char close = frame.map ? '}' : ']';
            if (_text[_position] == close) {
                ++_position;
                _stack.pop_back();
                continue;
            }
            if (!frame.empty) {
                if (_text[_position] != ',') return Fail(fmt::format("Expected ',' or '{}'", close));
                ++_position;
                SkipWhite();
            }
            frame.empty = false;
            SaveValue* slot;
            if (frame.map) {
                if (AtEnd() || _text[_position] != '"') return Fail("Expected a key");
                _key.clear();
                if (!String(_key)) return false;
                SkipWhite();
                if (AtEnd() || _text[_position] != ':') return Fail("Expected ':'");
                ++_position;
                SkipWhite();
                slot = &frame.container->TryGet<SaveMap>()->Set(_key, SaveValue());
            } else {
                slot = &frame.container->TryGet<SaveList>()->emplace_back();
            }
            // May push a frame, so nothing of the old top is touched below.
            if (!BeginValue(*slot)) return false;
        }
        SkipWhite();
        if (!AtEnd()) return Fail("Unexpected text after the value");
        return true;
    }

    const std::string& Message() const { return _message; }

private:
    // The container being filled; it lives inside its parent, which is not touched until it closes.
    struct Frame {
        SaveValue* container;
        bool map;
        bool empty;
    };

    bool AtEnd() const { return _position >= _text.size(); }

    void SkipWhite() {
        while (_position < _text.size() && IsWhite(_text[_position])) ++_position;
    }

    bool Fail(std::string message) {
        if (_message.empty()) _message = fmt::format("{} at offset {}", message, _position);
        return false;
    }

    bool Open(SaveValue& slot, bool map) {
        if (_stack.size() >= static_cast<std::size_t>(MaxJsonDepth))
            return Fail(fmt::format("Nesting is deeper than {} levels", MaxJsonDepth));
        ++_position;
        if (map) {
            slot = SaveMap();
        } else {
            slot = SaveList();
        }
        _stack.push_back(Frame{&slot, map, true});
        return true;
    }

    // Reads a scalar into slot, or opens a container whose elements the main loop reads.
    bool BeginValue(SaveValue& slot) {
        if (AtEnd()) return Fail("Expected a value");
        const char c = _text[_position];
        switch (c) {
            case '{': return Open(slot, true);
            case '[': return Open(slot, false);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                slot = std::move(text);
                return true;
            }
            default: break;
        }
        const std::size_t start = _position;
        while (_position < _text.size() && !EndsToken[static_cast<unsigned char>(_text[_position])]) ++_position;
        const std::string_view token = _text.substr(start, _position - start);
        if (c == '-' || (c >= '0' && c <= '9')) {
            slot = Number(token);
            return true;
        }
        if (token == "true") {
            slot = true;
        } else if (token == "false") {
            slot = false;
        } else if (token == "null") {
            slot = SaveValue();
        } else {
            _position = start;
            return Fail("Unexpected character");
        }
        return true;
    }

    static SaveValue Number(std::string_view token) {
        if (token.find_first_of(".eE") != std::string_view::npos)
            return eng::ParseDouble(token, eng::NumberStyles::Float).value_or(0.0);
        if (const auto integer = eng::ParseInt64(token)) return *integer;
        // Digits beyond the 64-bit range keep their magnitude as a real rather than collapsing to 0.
        const bool digitsOnly = token.find_first_not_of("0123456789", token[0] == '-' ? 1 : 0) == std::string_view::npos;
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
            if (codePoint == eng::ReplacementCharacter && _text.compare(start, 3, "\xEF\xBF\xBD") != 0) {
                eng::AppendUtf8(out, codePoint);
            } else {
                out.append(_text.data() + start, _position - start);
            }
        }
    }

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

    bool Escape(std::string& out) {
        if (_position + 1 >= _text.size()) return Fail("Unterminated string");
        const char c = _text[_position + 1];
        _position += 2;
        switch (c) {
            case '"': out.push_back('"'); return true;
            case '\\': out.push_back('\\'); return true;
            case '/': out.push_back('/'); return true;
            case 'b': out.push_back('\b'); return true;
            case 'f': out.push_back('\f'); return true;
            case 'n': out.push_back('\n'); return true;
            case 'r': out.push_back('\r'); return true;
            case 't': out.push_back('\t'); return true;
            case 'u': break;
            default: _position -= 2; return Fail("Unknown escape");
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
    std::string _key;
    std::string _message;
};

}  // namespace

bool WriteJson(const SaveValue& value, std::string& out, std::string* error) {
    const std::size_t mark = out.size();
    Writer writer(out, error);
    if (writer.Value(value, 0)) return true;
    out.resize(mark);
    return false;
}

bool WriteJson(const SaveMap& map, std::string& out, std::string* error) {
    const std::size_t mark = out.size();
    Writer writer(out, error);
    if (writer.Map(map, 0)) return true;
    out.resize(mark);
    return false;
}

std::optional<SaveValue> ReadJson(std::string_view text, std::string* error) {
    std::string message;
    std::optional<SaveValue> result;
    try {
        Reader reader(text);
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
    if (!result && error) *error = std::move(message);
    return result;
}

}  // namespace zenk::game::dictionary_json
