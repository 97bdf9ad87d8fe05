/*
 * Names the states of a production slot. Their numbers are written into saves and loading accepts
 * 0 up to Finished, so keep them fixed and Finished the highest.
 */
#pragma once

#include <string_view>

namespace game {

enum class ProductionSlotState {
    Free = 0,
    Working = 1,
    Finished = 2,
};

constexpr std::string_view ToString(ProductionSlotState state) {
    switch (state) {
        case ProductionSlotState::Free:
            return "Free";
        case ProductionSlotState::Working:
            return "Working";
        case ProductionSlotState::Finished:
            return "Finished";
    }
    return "Unknown";
}

}  // namespace game
