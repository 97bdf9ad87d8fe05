#pragma once

#include "engine/scene/Component.h"

namespace game {

class AudioSystem;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class UnderWaterAudioSystem : public eng::Component {
    ENG_COMPONENT("UnderWaterAudioSystem")

public:
    void Init(AudioSystem* audioSystem);
    void PlayOverWaterAmbience() {}
    void PlayUnderWaterAmbience() {}
    void StopStopAmbience() {}
    void StopUnderWaterSounds() {}
    void PlayOverWaterSwitchEffectSound() {}
    void PlayUnderWaterSwitchEffectSound() {}
};

}  // namespace game
