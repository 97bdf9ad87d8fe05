#include "Scripts/Game/Lights/LightSystem.h"

#include "engine/core/Log.h"

namespace game {

void LightSystem::Init() {
    eng::Log::Info("LightSystem is a placeholder");
}

}  // namespace game
