/*
 * Names the phases of stamina: waiting, refilling and being spent.
 */
#pragma once

namespace game {

enum class StaminaState : int {
    Idle = 0,
    Restoring = 1,
    Consuming = 2,
};

}  // namespace game
