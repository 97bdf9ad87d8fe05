#pragma once

#include "engine/content/EnumRange.h"

namespace game {

// What an item does just by being held, as its "PassiveEffectType" attribute holds it.
enum class ItemPassiveEffectType : int {
    None = 0,
    IncreaseExperience = 1,
};

}  // namespace game

ENG_ENUM_RANGE(game::ItemPassiveEffectType, None, IncreaseExperience);
