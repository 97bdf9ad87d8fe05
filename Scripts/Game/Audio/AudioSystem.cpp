#include "Scripts/Game/Audio/AudioSystem.h"

#include "engine/core/Log.h"

namespace game {

void AudioSystem::PostStartGame() {}

void AudioSystem::Load() {
    eng::Log::Info("AudioSystem is a placeholder");
}

}  // namespace game
