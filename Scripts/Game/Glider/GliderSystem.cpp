#include "Scripts/Game/Glider/GliderSystem.h"

#include "engine/core/Log.h"

namespace game {

void GliderSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("GliderSystem is a placeholder");
}

}  // namespace game
