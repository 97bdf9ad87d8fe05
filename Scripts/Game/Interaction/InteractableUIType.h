#pragma once

#include <string>
#include "engine/content/EnumRange.h"

namespace game {

// Which control the interaction buttons show for a target; the numbers are content data.
enum class InteractableUIType : int {
    NotSet = 0,
    Mining = 1,
    Catch = 2,
    Enter = 3,
    Use = 4,
    NotAvailable = 5,
    LockedArea = 6,
    Scan = 7,
    DrillingRig = 8,
};

// The type's name, or its number when it is none of the list, as log lines show it.
inline std::string InteractableUITypeName(InteractableUIType type) {
    switch (type) {
        case InteractableUIType::NotSet:
            return "NotSet";
        case InteractableUIType::Mining:
            return "Mining";
        case InteractableUIType::Catch:
            return "Catch";
        case InteractableUIType::Enter:
            return "Enter";
        case InteractableUIType::Use:
            return "Use";
        case InteractableUIType::NotAvailable:
            return "NotAvailable";
        case InteractableUIType::LockedArea:
            return "LockedArea";
        case InteractableUIType::Scan:
            return "Scan";
        case InteractableUIType::DrillingRig:
            return "DrillingRig";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace game

ENG_ENUM_RANGE(game::InteractableUIType, NotSet, DrillingRig);
