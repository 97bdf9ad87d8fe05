#include "Scripts/Game/Attentions/AttentionSystem.h"

#include "engine/core/Log.h"

namespace game {

void AttentionSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("AttentionSystem is a placeholder");
}

void AttentionSystem::PostStartGame() {}

}  // namespace game
