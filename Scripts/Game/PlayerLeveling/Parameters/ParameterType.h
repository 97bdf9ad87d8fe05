#pragma once

#include <string>
#include "engine/content/EnumRange.h"

namespace game {

// Every number describing the player's abilities; the values are saved nowhere, but content names them.
enum class ParameterType : int {
    None = 0,
    MaxHealth = 1,
    AutoHealSpeed = 2,
    FirstAidHealBonus = 3,
    DamageReducing = 4,
    OxygenAmount = 5,
    OxygenRestoreSpeed = 6,
    SwimSpeed = 7,
    FoodVolume = 8,
    FoodReducingSpeed = 9,
    FoodEatingBonus = 10,
    WaterVolume = 11,
    WaterReducingSpeed = 12,
    WaterEatingBonus = 13,
    StaminaVolume = 14,
    StaminaRestoringSpeed = 15,
    Stealth = 16,
    SlowMotionVolume = 17,
    SlowMotionRestoringSpeed = 18,
    RadarRange = 19,
    SkillPointsPerLevel = 20,
    ExperienceBonus = 21,
    ReduceEnergyConsumption = 22,
    ReduceDrillingTime = 23,
    Dodge = 24,
    DoubleExperienceChance = 25,
    CollectDoubleItemChance = 26,
};

inline constexpr int ParameterTypeCount = 27;

inline bool IsKnownParameterType(ParameterType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) < ParameterTypeCount;
}

// The type's name, or its number when it is none of the list, as log lines show it.
std::string ParameterTypeName(ParameterType type);

}  // namespace game

ENG_ENUM_RANGE(game::ParameterType, None, CollectDoubleItemChance);
