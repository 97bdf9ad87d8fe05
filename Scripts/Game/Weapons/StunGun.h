#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class Collider;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;

// The stun gun a body carries: a shot plays its sound and burst and stuns every solitary fish whose
// colliders touch the hit box in front of the body, once per collider.
class StunGun : public eng::Component {
    ENG_COMPONENT("StunGun")
    eng::SceneObject* _effect = nullptr;
    eng::AudioClip* _shotSound = nullptr;
    std::vector<std::string> _targetLayers;
    // Its world position and rotation and its local scale are the hit box.
    eng::SceneObject* _colliderBox = nullptr;
    // How long the burst shows.
    float _effectTime = 0.6f;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // The number of stuns it dealt.
    int Shot(AudioSystem* audioSystem);

    eng::SceneObject* Effect() const { return _effect; }

private:
    eng::Routine HideEffectLater(float seconds);
    std::uint32_t TargetMask();

    std::vector<eng::Collider*> _hits;
    eng::RoutineHandle _hideHandle = 0;
    std::uint32_t _targetMask = 0;
    bool _isMaskRead = false;
};

}  // namespace game
