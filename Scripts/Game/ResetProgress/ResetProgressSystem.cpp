#include "Scripts/Game/ResetProgress/ResetProgressSystem.h"

#include "engine/core/Log.h"

namespace game {

void ResetProgressSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("ResetProgressSystem is a placeholder");
}

void ResetProgressSystem::PostStartGame() {}

}  // namespace game
