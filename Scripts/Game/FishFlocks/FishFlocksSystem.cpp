#include "Scripts/Game/FishFlocks/FishFlocksSystem.h"

#include "engine/core/Log.h"

namespace game {

void FishFlocksSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("FishFlocksSystem is a placeholder");
}

void FishFlocksSystem::PostInit() {}

eng::Routine FishFlocksSystem::PostStartGame() {
    co_return;
}

}  // namespace game
