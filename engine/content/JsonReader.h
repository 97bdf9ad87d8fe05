#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace eng::content {

// One value of a parsed JSON document; it lives as long as its JsonDocument. Containers hold their elements
// side by side, so walking them touches no other memory.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Real, String, Array, Object };

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsBool() const { return _kind == Kind::Bool; }
    // A whole number: a negative one is Integer, one from 0 up Unsigned (a number past 64 bits is Real).
    bool IsInteger() const { return _kind == Kind::Integer || _kind == Kind::Unsigned; }
    bool IsUnsigned() const { return _kind == Kind::Unsigned; }
    bool IsNumber() const { return IsInteger() || _kind == Kind::Real; }
    bool IsString() const { return _kind == Kind::String; }
    bool IsArray() const { return _kind == Kind::Array; }
    bool IsObject() const { return _kind == Kind::Object; }

    bool Bool() const { return _kind == Kind::Bool && _bool; }
    // Numbers as C++ converts them (a real is cut toward zero); 0 for anything else.
    std::int64_t Int64() const;
    std::uint64_t UInt64() const;
    double Double() const;
    float Float() const;
    std::string_view String() const { return _kind == Kind::String ? std::string_view(_text, _count) : ""; }

    // Elements of an array or members of an object; 0 for a scalar.
    std::size_t Size() const { return IsArray() || IsObject() ? _count : 0; }
    bool Empty() const { return Size() == 0; }
    // The i-th element (or member value); i below Size().
    const JsonValue& operator[](std::size_t i) const { return _children[i]; }
    const JsonValue* begin() const { return IsArray() || IsObject() ? _children : nullptr; }
    const JsonValue* end() const { return begin() + Size(); }
    // A member's name (empty for an element of an array).
    std::string_view Key() const { return {_key, _keySize}; }
    // The member of that name (the last one when the text repeats a name), or null.
    const JsonValue* Find(std::string_view key) const;

private:
    friend class JsonDocument;
    friend class JsonParser;

    union {
        bool _bool;
        std::int64_t _integer;
        std::uint64_t _unsigned;
        double _real;
        const char* _text;
        const JsonValue* _children;
        std::size_t _offset;  // of the children while the document is being read
    };
    const char* _key = "";
    std::uint32_t _keySize = 0;
    std::uint32_t _count = 0;
    Kind _kind = Kind::Null;

public:
    JsonValue() : _integer(0) {}
};

// Storage for the document's large buffers: a block of megabytes asks the system for huge pages where it
// offers them (Linux), since touching fresh memory page by page costs more than reading the text.
template <class T>
struct JsonBufferAllocator {
    using value_type = T;
    JsonBufferAllocator() = default;
    template <class U>
    JsonBufferAllocator(const JsonBufferAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(AllocateBlock(count * sizeof(T))); }
    void deallocate(T* pointer, std::size_t) { std::free(pointer); }
    template <class U>
    bool operator==(const JsonBufferAllocator<U>&) const { return true; }

private:
    static void* AllocateBlock(std::size_t bytes);
};

// A parsed JSON text (RFC 8259: UTF-8, one value, no comments; a leading byte-order mark is skipped). Reads
// at memory speed for the content files: one pass, no allocation per value.
class JsonDocument {
public:
    JsonDocument() = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    JsonDocument(JsonDocument&&) = default;
    JsonDocument& operator=(JsonDocument&&) = default;

    // False with Error() saying where and what when the text is not JSON; the root is then null.
    bool Parse(std::string_view text);
    const JsonValue& Root() const { return _root; }
    // "parse error at line L, column C: what".
    const std::string& Error() const { return _error; }

private:
    friend class JsonParser;
    JsonValue _root;
    std::vector<JsonValue, JsonBufferAllocator<JsonValue>> _values;
    std::vector<char, JsonBufferAllocator<char>> _strings;
    std::string _error;
};

}  // namespace eng::content
