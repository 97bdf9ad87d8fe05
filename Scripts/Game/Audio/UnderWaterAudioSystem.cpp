#include "Scripts/Game/Audio/UnderWaterAudioSystem.h"

#include "engine/core/Log.h"

namespace game {

void UnderWaterAudioSystem::Init(AudioSystem* audioSystem) {
    eng::Log::Info("UnderWaterAudioSystem is a placeholder");
}

}  // namespace game
