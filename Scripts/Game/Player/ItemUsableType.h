#pragma once

#include <string>
#include "engine/content/EnumRange.h"

namespace game {

// The usable kind of an item, as its "ItemUsableType" attribute holds it; the numbers are content data.
enum class ItemUsableType : int {
    NotSet = 0,
    Flashlight = 1,
    Battery = 2,
    Scanner = 3,
    StunGun = 4,
    Radar = 5,
    DrillingRig = 6,
    Beacon = 7,
    Glider = 8,
    GliderBattery = 9,
};

// The type's name, or its number when it is none of the list, as log lines show it.
inline std::string ItemUsableTypeName(ItemUsableType type) {
    switch (type) {
        case ItemUsableType::NotSet:
            return "NotSet";
        case ItemUsableType::Flashlight:
            return "Flashlight";
        case ItemUsableType::Battery:
            return "Battery";
        case ItemUsableType::Scanner:
            return "Scanner";
        case ItemUsableType::StunGun:
            return "StunGun";
        case ItemUsableType::Radar:
            return "Radar";
        case ItemUsableType::DrillingRig:
            return "DrillingRig";
        case ItemUsableType::Beacon:
            return "Beacon";
        case ItemUsableType::Glider:
            return "Glider";
        case ItemUsableType::GliderBattery:
            return "GliderBattery";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace game

ENG_ENUM_RANGE(game::ItemUsableType, NotSet, GliderBattery);
