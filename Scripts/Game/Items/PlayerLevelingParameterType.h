#pragma once

#include "engine/content/EnumRange.h"

namespace game {

// Which player bonus an item's shown value includes, as the definition's "PlayerLevelingParameterType"
// attribute holds it.
enum class PlayerLevelingParameterType : int {
    None = 0,
    HealRestoring = 1,
    FoodRestoring = 2,
    WaterRestoring = 3,
    EnergyConsumption = 4,
};

}  // namespace game

ENG_ENUM_RANGE(game::PlayerLevelingParameterType, None, EnergyConsumption);
