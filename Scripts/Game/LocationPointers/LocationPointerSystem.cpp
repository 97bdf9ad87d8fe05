#include "Scripts/Game/LocationPointers/LocationPointerSystem.h"

#include "engine/core/Log.h"

namespace game {

void LocationPointerSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("LocationPointerSystem is a placeholder");
}

void LocationPointerSystem::PostStartGame() {}

}  // namespace game
