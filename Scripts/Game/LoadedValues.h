#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The ceiling for counters read from a save or the store: 31 years of play in seconds, far above what a
// player reaches, and far enough below the int limit that play can go on counting from it.
inline constexpr std::int32_t MaxLoadedCounter = 1'000'000'000;

// A loaded value brought into [min, max]; a value outside is damage and says so in one log line naming
// the owner and the key.
std::int32_t ClampLoaded(std::string_view owner, std::string_view key, std::int32_t value, std::int32_t min,
                         std::int32_t max);

// a + b without leaving the int range.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

}  // namespace game
