/*
 * Defines the gameplay modes and maps each to a text name backed by a string literal.
 */
#pragma once

#include <string_view>

namespace game {

enum class GameplayType { Unknown = 0, OverWater = 1, UnderWater = 2, Room = 3 };

inline std::string_view GameplayTypeName(GameplayType type) {
    switch (type) {
        case GameplayType::Unknown:
            return "Unknown";
        case GameplayType::OverWater:
            return "OverWater";
        case GameplayType::UnderWater:
            return "UnderWater";
        case GameplayType::Room:
            return "Room";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

}  // namespace game
