#include "Scripts/Game/UnderWaterEffects/UnderWaterBreathEffectSystem.h"

#include "engine/core/Log.h"

namespace game {

void UnderWaterBreathEffectSystem::Init(UnderWaterAudioSystem* underWaterAudioSystem,
                                        PlayerCharacterSystem* playerCharacterSystem) {
    eng::Log::Info("UnderWaterBreathEffectSystem is a placeholder");
}

}  // namespace game
