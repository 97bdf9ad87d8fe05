#include "Scripts/Game/Flashlight/FlashlightSystem.h"

#include "engine/core/Log.h"

namespace game {

void FlashlightSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("FlashlightSystem is a placeholder");
}

}  // namespace game
