#include "Scripts/Game/Ads/AdsSystem.h"

#include "engine/core/Log.h"

namespace game {

void AdsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("AdsSystem is a placeholder");
}

}  // namespace game
