/*
 * Keeps string-keyed entries in insertion order in one vector and, from sixteen keys on, a hash
 * index of positions beside it. Lookups go through FindPosition, which scans or probes depending
 * on whether the index exists, while Set, Remove and Clear keep index and vector in step. A value
 * is a variant that can itself hold lists and maps, so copying, comparing and text forms recurse;
 * containers take their text from the JSON writer.
 */
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

#include <functional>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/core/Text.h"

namespace zenk::game::dictionary_json {

namespace {
// Below this many keys a scan over short keys beats hashing.
constexpr std::size_t IndexThreshold = 16;
constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

std::size_t HashKey(std::string_view key) noexcept {
    return std::hash<std::string_view>{}(key);
}
}  // namespace

// Open addressing over entry positions; a slot holds position + 1, 0 when free.
struct SaveMap::Index {
    std::vector<std::uint32_t> slots;
    // One less than the slot count, which is a power of two, so that & replaces a modulo.
    std::size_t mask = 0;
};

SaveMap::SaveMap() noexcept = default;

SaveMap::SaveMap(std::initializer_list<std::pair<std::string_view, SaveValue>> entries) {
    Reserve(entries.size());
    for (const auto& [key, value] : entries) Set(key, value);
}

SaveMap::SaveMap(const SaveMap& other) : _entries(other._entries) {
    // The index holds positions, not pointers, so a plain copy of it fits the copied vector.
    if (other._index) _index = std::make_unique<Index>(*other._index);
}

SaveMap::SaveMap(SaveMap&& other) noexcept = default;

SaveMap& SaveMap::operator=(const SaveMap& other) {
    if (this != &other) {
        // The copy is complete before the old entries go: a failed allocation leaves this map as
        // it was, and other may be a map nested inside this one.
        SaveMap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SaveMap& SaveMap::operator=(SaveMap&& other) noexcept = default;
// Defaulted here because the unique_ptr can destroy an Index only where that struct is complete.
SaveMap::~SaveMap() = default;

void SaveMap::Reserve(std::size_t count) {
    _entries.reserve(count);
}

void SaveMap::Clear() noexcept {
    _entries.clear();
    _index.reset();
}

std::size_t SaveMap::FindPosition(std::string_view key) const noexcept {
    if (!_index) {
        for (std::size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].key == key) return i;
        return NotFound;
    }
    // Linear probing needs a free slot to stop at; Set keeps at least half of them free.
    for (std::size_t slot = HashKey(key) & _index->mask;; slot = (slot + 1) & _index->mask) {
        const std::uint32_t stored = _index->slots[slot];
        if (stored == 0) return NotFound;
        if (_entries[stored - 1].key == key) return stored - 1;
    }
}

// Builds the index anew from the entries, or drops it below the threshold, so it exists exactly
// when there are sixteen keys or more.
void SaveMap::RebuildIndex() {
    if (_entries.size() < IndexThreshold) {
        _index.reset();
        return;
    }
    if (!_index) _index = std::make_unique<Index>();
    // The smallest power of two, from 32 up, that holds twice the entries: 16 entries get 32
    // slots, 17 need 34 and get 64.
    std::size_t capacity = 32;
    while (capacity < _entries.size() * 2) capacity *= 2;
    _index->slots.assign(capacity, 0);
    _index->mask = capacity - 1;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        std::size_t slot = HashKey(_entries[i].key) & _index->mask;
        while (_index->slots[slot] != 0) slot = (slot + 1) & _index->mask;
        _index->slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

const SaveValue* SaveMap::Find(std::string_view key) const noexcept {
    const std::size_t position = FindPosition(key);
    return position == NotFound ? nullptr : &_entries[position].value;
}

// The pointer leads into the vector, so adding or removing a key can leave it dangling.
SaveValue* SaveMap::Find(std::string_view key) noexcept {
    const std::size_t position = FindPosition(key);
    return position == NotFound ? nullptr : &_entries[position].value;
}

// The value is taken by value, so it may be a copy of an entry of this same map even when the
// insertion reallocates. The returned reference lasts until keys are next added or removed.
SaveValue& SaveMap::Set(std::string_view key, SaveValue value) {
    if (!_index) {
        for (auto& entry : _entries) {
            if (entry.key == key) {
                entry.value = std::move(value);
                return entry.value;
            }
        }
        // Sections are mostly a handful of keys: one allocation instead of four growth steps.
        if (_entries.capacity() == 0) _entries.reserve(8);
        _entries.push_back(Entry{std::string(key), std::move(value)});
        if (_entries.size() >= IndexThreshold) RebuildIndex();
        return _entries.back().value;
    }
    // When the key is absent, the loop leaves slot at the free place where its probe ended, which
    // is where a new key belongs.
    std::size_t slot = HashKey(key) & _index->mask;
    for (;; slot = (slot + 1) & _index->mask) {
        const std::uint32_t stored = _index->slots[slot];
        if (stored == 0) break;
        if (_entries[stored - 1].key == key) {
            _entries[stored - 1].value = std::move(value);
            return _entries[stored - 1].value;
        }
    }
    _entries.push_back(Entry{std::string(key), std::move(value)});
    // A rebuild already indexes the new entry and makes slot stale, so the slot is written only
    // when there was none. With 32 slots the 17th key triggers it, since 34 exceeds 32.
    if (_entries.size() * 2 > _index->slots.size()) {
        RebuildIndex();
    } else {
        _index->slots[slot] = static_cast<std::uint32_t>(_entries.size());
    }
    return _entries.back().value;
}

SaveValue& SaveMap::operator[](std::string_view key) {
    if (SaveValue* value = Find(key)) return *value;
    return Set(key, SaveValue());
}

bool SaveMap::Remove(std::string_view key) {
    const std::size_t position = FindPosition(key);
    if (position == NotFound) return false;
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
    // Erasing shifts later entries down by one, so the positions stored for them no longer match.
    RebuildIndex();
    return true;
}

bool SaveMap::operator==(const SaveMap& other) const {
    if (_entries.size() != other._entries.size()) return false;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].key != other._entries[i].key || !(_entries[i].value == other._entries[i].value))
            return false;
    }
    return true;
}

bool SaveValue::operator==(const SaveValue& other) const {
    // The variant compares the held type first: an Int32 of 5 differs from an Int64 of 5, and a
    // NaN differs even from itself.
    return _value == other._value;
}

void SaveValue::AppendTextForm(std::string& out) const {
    switch (GetKind()) {
        case Kind::Null:
            return;
        case Kind::Flag:
            out += std::get<bool>(_value) ? "True" : "False";
            return;
        case Kind::Int32:
            out += eng::IntToText(std::get<std::int32_t>(_value)).View();
            return;
        case Kind::Int64:
            out += eng::IntToText(std::get<std::int64_t>(_value)).View();
            return;
        case Kind::Float:
            out += eng::FloatToText(std::get<float>(_value)).View();
            return;
        case Kind::Double:
            out += eng::DoubleToText(std::get<double>(_value)).View();
            return;
        case Kind::Text:
            out += std::get<std::string>(_value);
            return;
        case Kind::List:
        case Kind::IntArray:
        case Kind::Map: {
            std::string json;
            // A container nested too deep for WriteJson adds nothing, just as a null does.
            if (WriteJson(*this, json)) out += json;
            return;
        }
    }
}

std::string SaveValue::TextForm() const {
    if (const auto* text = std::get_if<std::string>(&_value)) return *text;
    std::string out;
    AppendTextForm(out);
    return out;
}

}  // namespace zenk::game::dictionary_json
