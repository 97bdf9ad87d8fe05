#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zenk::game::dictionary_json {

class SaveValue;
using SaveList = std::vector<SaveValue>;
using IntArray = std::vector<std::int32_t>;

// A string-keyed map that keeps the order in which keys were first inserted; the JSON text lists them in
// that order. Small sections are scanned; big ones (an inventory) get a hash index on the side.
class SaveMap {
public:
    struct Entry;

    SaveMap() noexcept;
    SaveMap(std::initializer_list<std::pair<std::string_view, SaveValue>> entries);
    SaveMap(const SaveMap& other);
    SaveMap(SaveMap&& other) noexcept;
    SaveMap& operator=(const SaveMap& other);
    SaveMap& operator=(SaveMap&& other) noexcept;
    ~SaveMap();

    std::size_t Count() const noexcept;
    bool IsEmpty() const noexcept { return Count() == 0; }
    void Reserve(std::size_t count);
    void Clear() noexcept;

    const SaveValue* Find(std::string_view key) const noexcept;
    SaveValue* Find(std::string_view key) noexcept;
    bool Contains(std::string_view key) const noexcept { return Find(key) != nullptr; }

    // Overwriting a key keeps its place in the order.
    SaveValue& Set(std::string_view key, SaveValue value);
    // The value under the key, inserted as nothing when absent.
    SaveValue& operator[](std::string_view key);
    bool Remove(std::string_view key);

    // Entries in order; values change through Find so that keys stay indexed.
    const Entry* begin() const noexcept;
    const Entry* end() const noexcept;

    // Same keys with equal values in the same order.
    bool operator==(const SaveMap& other) const;

private:
    struct Index;

    std::size_t FindPosition(std::string_view key) const noexcept;
    void RebuildIndex();

    std::vector<Entry> _entries;
    std::unique_ptr<Index> _index;
};

class SaveValue {
public:
    enum class Kind : std::uint8_t { Null, Flag, Int32, Int64, Float, Double, Text, List, IntArray, Map };

    SaveValue() noexcept = default;
    SaveValue(std::nullptr_t) noexcept {}
    SaveValue(bool value) noexcept : _value(value) {}
    SaveValue(std::int32_t value) noexcept : _value(value) {}
    SaveValue(std::int64_t value) noexcept : _value(value) {}
    SaveValue(float value) noexcept : _value(value) {}
    SaveValue(double value) noexcept : _value(value) {}
    SaveValue(const char* value) : _value(std::in_place_type<std::string>, value) {}
    SaveValue(std::string_view value) : _value(std::in_place_type<std::string>, value) {}
    SaveValue(std::string value) noexcept : _value(std::move(value)) {}
    SaveValue(SaveList value) noexcept : _value(std::move(value)) {}
    SaveValue(IntArray value) noexcept : _value(std::move(value)) {}
    SaveValue(SaveMap value) noexcept : _value(std::move(value)) {}

    // Other integer types land in the narrowest of the two integer kinds that holds every value of theirs.
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, std::int32_t> &&
             !std::is_same_v<T, std::int64_t> && !std::is_same_v<T, char>) SaveValue(T value)
    noexcept {
        if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>)) {
            _value = static_cast<std::int32_t>(value);
        } else if constexpr (std::is_unsigned_v<T> && sizeof(T) >= 8) {
            constexpr auto max = static_cast<T>(std::numeric_limits<std::int64_t>::max());
            _value = static_cast<std::int64_t>(value > max ? max : value);
        } else {
            _value = static_cast<std::int64_t>(value);
        }
    }

    Kind GetKind() const noexcept { return static_cast<Kind>(_value.index()); }
    bool IsNull() const noexcept { return _value.index() == 0; }

    // The held value when it is of type T (bool, std::int32_t, std::int64_t, float, double, std::string,
    // SaveList, IntArray or SaveMap), else nullptr.
    template <class T>
    const T* TryGet() const noexcept {
        return std::get_if<T>(&_value);
    }
    template <class T>
    T* TryGet() noexcept {
        return std::get_if<T>(&_value);
    }

    // The invariant text of the value, which the typed getters parse: integers as digits, reals with 7
    // (single) or 15 (double) significant digits, flags as "True"/"False", nothing as "", containers as
    // their JSON text.
    std::string TextForm() const;
    void AppendTextForm(std::string& out) const;

    bool operator==(const SaveValue& other) const;

private:
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, SaveList,
                 IntArray, SaveMap>
        _value;
};

struct SaveMap::Entry {
    std::string key;
    SaveValue value;
};

inline std::size_t SaveMap::Count() const noexcept {
    return _entries.size();
}
inline const SaveMap::Entry* SaveMap::begin() const noexcept {
    return _entries.data();
}
inline const SaveMap::Entry* SaveMap::end() const noexcept {
    return _entries.data() + _entries.size();
}

}  // namespace zenk::game::dictionary_json
