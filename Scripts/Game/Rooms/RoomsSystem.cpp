#include "Scripts/Game/Rooms/RoomsSystem.h"

#include "engine/core/Log.h"

namespace game {

void RoomsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("RoomsSystem is a placeholder");
}

void RoomsSystem::PostStartGame() {}

}  // namespace game
