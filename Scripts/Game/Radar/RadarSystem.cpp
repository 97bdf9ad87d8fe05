#include "Scripts/Game/Radar/RadarSystem.h"

#include "engine/core/Log.h"

namespace game {

void RadarSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("RadarSystem is a placeholder");
}

void RadarSystem::PostStartGame() {}

}  // namespace game
