#include "Scripts/Game/Sky/SkySystem.h"

#include "engine/core/Log.h"

namespace game {

void SkySystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("SkySystem is a placeholder");
}

void SkySystem::PostStartGame() {}

}  // namespace game
