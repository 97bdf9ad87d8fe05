/*
 * Names the four water presets, gives their log text and checks whether a number is one of them.
 * The numbers equal those of GeneralGraphicsQualityType, so a general preset can be cast to the
 * water preset of the same level.
 */
#pragma once

#include <string_view>

#include "engine/content/EnumRange.h"

namespace game {

// Stored as its number under "Water Quality": append only.
enum class WaterSurfaceQualityType { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

inline std::string_view WaterSurfaceQualityTypeName(WaterSurfaceQualityType type) {
    switch (type) {
        case WaterSurfaceQualityType::Low:
            return "Low";
        case WaterSurfaceQualityType::Medium:
            return "Medium";
        case WaterSurfaceQualityType::High:
            return "High";
        case WaterSurfaceQualityType::VeryHigh:
            return "VeryHigh";
    }
    return "Low";
}

// Both ends count: 0 and 3 pass, -1 and 4 do not.
inline bool IsWaterSurfaceQualityType(int value) {
    return value >= static_cast<int>(WaterSurfaceQualityType::Low) &&
           value <= static_cast<int>(WaterSurfaceQualityType::VeryHigh);
}

}  // namespace game

ENG_ENUM_RANGE(game::WaterSurfaceQualityType, Low, VeryHigh);
