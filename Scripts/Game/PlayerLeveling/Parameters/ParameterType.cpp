/*
 * Turns a parameter type into text by indexing a name table with the enum value.
 */
#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"

#include <array>
#include <string_view>

namespace game {

std::string ParameterTypeName(ParameterType type) {
    // Entry order must match the enum values: SwimSpeed is 7 and stands at index 7. A surplus
    // entry fails to compile, but a missing one leaves the last name empty.
    static constexpr std::array<std::string_view, ParameterTypeCount> kNames = {
        "None",
        "MaxHealth",
        "AutoHealSpeed",
        "FirstAidHealBonus",
        "DamageReducing",
        "OxygenAmount",
        "OxygenRestoreSpeed",
        "SwimSpeed",
        "FoodVolume",
        "FoodReducingSpeed",
        "FoodEatingBonus",
        "WaterVolume",
        "WaterReducingSpeed",
        "WaterEatingBonus",
        "StaminaVolume",
        "StaminaRestoringSpeed",
        "Stealth",
        "SlowMotionVolume",
        "SlowMotionRestoringSpeed",
        "RadarRange",
        "SkillPointsPerLevel",
        "ExperienceBonus",
        "ReduceEnergyConsumption",
        "ReduceDrillingTime",
        "Dodge",
        "DoubleExperienceChance",
        "CollectDoubleItemChance",
    };
    // The range check comes first because operator[] does not check the index.
    if (!IsKnownParameterType(type)) return std::to_string(static_cast<int>(type));
    return std::string(kNames[static_cast<int>(type)]);
}

}  // namespace game
