#pragma once

#include "engine/content/EnumRange.h"

namespace zenk::game::our_games {

// Where an install task of another game stands for this device's user.
enum class RewardTaskStatus { NotSupported = 0, TaskNotStarted = 1, ReadyToCollect = 2, Collected = 3 };

}  // namespace zenk::game::our_games

ENG_ENUM_RANGE(zenk::game::our_games::RewardTaskStatus, NotSupported, Collected);
