#pragma once

namespace game {

// What an item does just by being held, as its "PassiveEffectType" attribute holds it.
enum class ItemPassiveEffectType : int {
    None = 0,
    IncreaseExperience = 1,
};

}  // namespace game
