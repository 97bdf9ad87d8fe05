#include "Scripts/Game/Analytics/AnalyticsSystem.h"

#include "engine/core/Log.h"

namespace game {

void AnalyticsSystem::PostInit() {
    eng::Log::Info("AnalyticsSystem is a placeholder");
}

}  // namespace game
