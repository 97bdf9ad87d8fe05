/*
 * Guards integers against damaged input and overflow by pulling them back into a range, with a log
 * line when a loaded value had to change.
 */
#include "Scripts/Game/LoadedValues.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

std::int32_t ClampLoaded(std::string_view owner, std::string_view key, std::int32_t value, std::int32_t min,
                         std::int32_t max) {
    // std::clamp requires min <= max, so callers must pass the limits in order.
    const std::int32_t clamped = std::clamp(value, min, max);
    if (clamped != value)
        eng::Log::Error(fmt::format("{}. Loaded \"{}\" {} is out of {}..{}; {} is used", owner, key, value,
                                    min, max, clamped));
    return clamped;
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // Adding in 64 bits cannot overflow: 2147483647 + 1 becomes 2147483648 and is then clamped
    // back to 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace game
