#pragma once

#include <string>
#include "engine/content/EnumRange.h"

namespace game {

enum class AttributeType : int {
    Physique = 0,
    Agility = 1,
    Endurance = 2,
    Intelligence = 3,
    Perception = 4,
    Luck = 5,
};

inline constexpr int AttributeTypeCount = 6;

inline bool IsKnownAttributeType(AttributeType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) < AttributeTypeCount;
}

// The type's name, or its number when it is none of the list.
std::string AttributeTypeName(AttributeType type);

}  // namespace game

ENG_ENUM_RANGE(game::AttributeType, Physique, Luck);
