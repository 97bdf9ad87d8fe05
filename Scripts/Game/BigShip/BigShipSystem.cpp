#include "Scripts/Game/BigShip/BigShipSystem.h"

#include "engine/core/Log.h"

namespace game {

void BigShipSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("BigShipSystem is a placeholder");
}

void BigShipSystem::PostStartGame() {}

}  // namespace game
