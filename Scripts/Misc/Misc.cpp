/*
 * Formats whole seconds as clock text by integer division.
 */
#include "Scripts/Misc/Misc.h"

#include <fmt/format.h>

namespace game::Misc {

std::string SecondsToStringShortFull(int seconds) {
    if (seconds < 60) return fmt::format("{}", seconds);
    if (seconds < 3600) return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
    // 3725 gives 1:02:05: 3725 / 3600 is 1, the 125 left hold 2 minutes, and 5 remain.
    return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

std::string SecondsToStringShort(int seconds) {
    if (seconds < 3600) return SecondsToStringShortFull(seconds);
    return fmt::format("{}:{:02}", seconds / 3600, seconds % 3600 / 60);
}

}  // namespace game::Misc
