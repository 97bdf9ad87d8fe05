#include "Scripts/Game/Quality/QualitySystem.h"

#include "engine/core/Log.h"

namespace game {

void QualitySystem::PostInit() {
    eng::Log::Info("QualitySystem is a placeholder");
}

void QualitySystem::PostStartGame() {}

}  // namespace game
