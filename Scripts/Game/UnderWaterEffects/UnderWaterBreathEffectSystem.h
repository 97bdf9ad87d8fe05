#pragma once

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class UnderWaterAudioSystem;
class PlayerCharacterSystem;

// While under water the diver breathes now and then: a breath sound and a burst of bubbles after a random
// whole number of gameplay seconds between the two cooldowns, both included.
class UnderWaterBreathEffectSystem : public eng::Component {
    ENG_COMPONENT("UnderWaterBreathEffectSystem")
    int _minBreathEffectCooldown = 5;
    int _maxBreathEffectCooldown = 40;
    bool _isActive = false;
    eng::SceneObject* _bubblesEffectObject = nullptr;
    UnderWaterAudioSystem* _underWaterAudioSystem = nullptr;
    int _breathEffectTimer = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(UnderWaterAudioSystem* underWaterAudioSystem, PlayerCharacterSystem* playerCharacterSystem);
    void PerSecondProcess();

    // Turning on draws the time to the first breath.
    void SetActivity(bool isActive);
    bool IsActive() const { return _isActive; }
    // No bubbles until the first breath of a dive.
    void HideEffect();
    int BreathEffectTimer() const { return _breathEffectTimer; }

private:
    void DrawTimer();
};

}  // namespace game
