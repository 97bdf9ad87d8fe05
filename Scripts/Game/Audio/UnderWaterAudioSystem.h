#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
}

namespace game {

class AudioSystem;

// The sounds of the gameplay modes: the two ambiences, the switch effects and the breaths, played through
// the AudioSystem's sources.
class UnderWaterAudioSystem : public eng::Component {
    ENG_COMPONENT("UnderWaterAudioSystem")
    std::vector<eng::AudioClip*> _breathSounds;
    std::vector<eng::AudioClip*> _switchOverWaterSounds;
    std::vector<eng::AudioClip*> _switchUnderWaterSounds;
    eng::AudioClip* _underWaterAmbience = nullptr;
    eng::AudioClip* _overWaterAmbience = nullptr;
    AudioSystem* _audioSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(AudioSystem* audioSystem);

    void PlayUnderWaterAmbience();
    void PlayOverWaterAmbience();
    void StopStopAmbience();
    void StopUnderWaterSounds();
    void PlayUnderWaterBreathEffectSound();
    void PlayOverWaterSwitchEffectSound();
    void PlayUnderWaterSwitchEffectSound();

private:
    const eng::AudioClip* RandomClip(const std::vector<eng::AudioClip*>& clips);
};

}  // namespace game
