#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// The keys the game and the front ends know. Names follow SDL's key names, so a backend can map a key
// with KeyFromName(SDL_GetKeyName(sym)).
// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Tab, Escape, Return, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

inline constexpr int KeyCount = static_cast<int>(Key::F12) + 1;

// "W", "Space", "Left Shift", "Escape", "Up", "F1"...; empty for a value outside the enum.
std::string_view KeyName(Key key);
// The inverse of KeyName, ignoring ASCII case.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace eng
