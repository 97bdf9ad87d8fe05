/*
 * Names the four general graphics presets, gives their log text and tells whether a plain number
 * is one of them.
 */
#pragma once

#include <string_view>

#include "engine/content/EnumRange.h"

namespace game {

// Stored as its number under "General Quality": append only.
enum class GeneralGraphicsQualityType { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

inline std::string_view GeneralGraphicsQualityTypeName(GeneralGraphicsQualityType type) {
    switch (type) {
        case GeneralGraphicsQualityType::Low:
            return "Low";
        case GeneralGraphicsQualityType::Medium:
            return "Medium";
        case GeneralGraphicsQualityType::High:
            return "High";
        case GeneralGraphicsQualityType::VeryHigh:
            return "VeryHigh";
    }
    // Reached when a number outside the enum was cast to the type, such as 7.
    return "Low";
}

// Takes an int so that a stored number can be tested before it is cast: 0 and 3 pass, -1 and 4 do
// not.
inline bool IsGeneralGraphicsQualityType(int value) {
    return value >= static_cast<int>(GeneralGraphicsQualityType::Low) &&
           value <= static_cast<int>(GeneralGraphicsQualityType::VeryHigh);
}

}  // namespace game

ENG_ENUM_RANGE(game::GeneralGraphicsQualityType, Low, VeryHigh);
