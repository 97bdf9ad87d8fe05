#include "Scripts/Game/Weapons/WeaponSystem.h"

#include "engine/core/Log.h"

namespace game {

void WeaponSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("WeaponSystem is a placeholder");
}

}  // namespace game
