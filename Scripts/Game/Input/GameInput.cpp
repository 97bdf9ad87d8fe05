#include "Scripts/Game/Input/GameInput.h"

#include "engine/core/Log.h"

namespace game {

void GameInput::Init(Game& game) {
    _game = &game;
    eng::Log::Info("GameInput is a placeholder");
}

void GameInput::PostStartGame() {}

}  // namespace game
