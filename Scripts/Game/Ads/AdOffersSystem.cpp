#include "Scripts/Game/Ads/AdOffersSystem.h"

#include "engine/core/Log.h"

namespace game {

void AdOffersSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("AdOffersSystem is a placeholder");
}

}  // namespace game
