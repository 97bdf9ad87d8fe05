#include "Scripts/Game/Needs/NeedsSystem.h"

#include "engine/core/Log.h"

namespace game {

void NeedsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("NeedsSystem is a placeholder");
}

void NeedsSystem::PostStartGame() {}

}  // namespace game
