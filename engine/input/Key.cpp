/*
 * Converts between keys and their names through one table indexed by the enum's value. KeyName
 * reads the entry directly, KeyFromName searches for it and casts the index back, so both depend
 * on the table's order, which is partly checked at compile time.
 */
#include "engine/input/Key.h"

#include <array>

namespace eng {

namespace {

// A key added to the enum needs its name inserted here at the same position.
constexpr std::array<std::string_view, KeyCount> kNames = {
    "A",          "B",        "C",         "D",      "E",        "F",          "G",           "H",
    "I",          "J",        "K",         "L",      "M",        "N",          "O",           "P",
    "Q",          "R",        "S",         "T",      "U",        "V",          "W",           "X",
    "Y",          "Z",        "0",         "1",      "2",        "3",          "4",           "5",
    "6",          "7",        "8",         "9",      "Space",    "Left Shift", "Right Shift", "Left Ctrl",
    "Right Ctrl", "Left Alt", "Right Alt", "Tab",    "Escape",   "Return",     "Backspace",   "Delete",
    "Insert",     "Home",     "End",       "PageUp", "PageDown", "Up",         "Down",        "Left",
    "Right",      "F1",       "F2",        "F3",     "F4",       "F5",         "F6",          "F7",
    "F8",         "F9",       "F10",       "F11",    "F12",
};

// Too few names would leave empty entries at the end, which the loop catches; the sampled keys
// catch names that have shifted, at the start of several groups.
constexpr bool NamesFollowTheEnum() {
    for (std::string_view name : kNames)
        if (name.empty()) return false;
    return kNames[static_cast<int>(Key::Digit0)] == "0" && kNames[static_cast<int>(Key::Space)] == "Space" &&
           kNames[static_cast<int>(Key::Tab)] == "Tab" && kNames[static_cast<int>(Key::Up)] == "Up" &&
           kNames[static_cast<int>(Key::F1)] == "F1";
}
static_assert(NamesFollowTheEnum(), "one name per key, in the order of the enum");

// Changes only A to Z, so the result doesn't depend on the locale.
constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    // An empty name matches nothing, since no entry is empty.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (EqualIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace eng
