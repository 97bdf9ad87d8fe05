#pragma once

namespace game {

// Shared with the research points; the numbers are saved.
enum class MiningSourceState : int {
    NotCollected = 0,
    Collected = 1,
};

}  // namespace game
