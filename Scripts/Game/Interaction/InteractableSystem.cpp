#include "Scripts/Game/Interaction/InteractableSystem.h"

#include "engine/core/Log.h"

namespace game {

void InteractableSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("InteractableSystem is a placeholder");
}

}  // namespace game
