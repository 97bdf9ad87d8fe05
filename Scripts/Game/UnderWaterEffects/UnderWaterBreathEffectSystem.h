#pragma once

#include "engine/scene/Component.h"

namespace game {

class UnderWaterAudioSystem;
class PlayerCharacterSystem;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class UnderWaterBreathEffectSystem : public eng::Component {
    ENG_COMPONENT("UnderWaterBreathEffectSystem")
    bool _isActive = false;

public:
    void PerSecondProcess() {}

    void Init(UnderWaterAudioSystem* underWaterAudioSystem, PlayerCharacterSystem* playerCharacterSystem);
    void SetActivity(bool isActive) { _isActive = isActive; }
    bool IsActive() const { return _isActive; }
    void HideEffect() {}
};

}  // namespace game
