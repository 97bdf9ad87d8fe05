#include "Scripts/Game/Stamina/StaminaSystem.h"

#include "engine/core/Log.h"

namespace game {

void StaminaSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("StaminaSystem is a placeholder");
}

void StaminaSystem::PostStartGame() {}

}  // namespace game
