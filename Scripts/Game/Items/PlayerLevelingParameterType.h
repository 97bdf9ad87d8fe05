#pragma once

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
