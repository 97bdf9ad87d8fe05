#pragma once

#include <string_view>

#include "engine/content/EnumRange.h"

namespace game {

enum class BoosterType {
    NeedsBooster = 0,
    SwimSpeedBooster = 1,
    OxygenBooster = 2,
    ExperienceBooster = 3,
};

inline constexpr int BoosterTypeCount = 4;

// The enumerator's own name, as analytics and log lines carry it; empty for any other value.
std::string_view BoosterTypeName(BoosterType type);

}  // namespace game

ENG_ENUM_RANGE(game::BoosterType, NeedsBooster, ExperienceBooster);
