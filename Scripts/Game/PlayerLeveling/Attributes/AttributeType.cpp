/*
 * Maps an attribute type to its name through a table indexed by the enum value, so the names must
 * stay in enum order.
 */
#include "Scripts/Game/PlayerLeveling/Attributes/AttributeType.h"

#include <array>
#include <string_view>

namespace game {

std::string AttributeTypeName(AttributeType type) {
    static constexpr std::array<std::string_view, AttributeTypeCount> kNames = {
        "Physique", "Agility", "Endurance", "Intelligence", "Perception", "Luck",
    };
    if (!IsKnownAttributeType(type)) return std::to_string(static_cast<int>(type));
    return std::string(kNames[static_cast<int>(type)]);
}

}  // namespace game
