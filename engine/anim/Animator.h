#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

// Drives a model's motion: a speed multiplier and named triggers. Headless it only records what was
// asked, so tests can see which motion a behaviour started; the desktop reads the same state to pose
// the model.
class Animator : public Component {
    ENG_COMPONENT("Animator")
    float _speed = 1.0f;
    // Seconds of the looping swim motion, advanced by the speed; the desktop poses the model from it.
    float _swimPhase = 0.0f;
    // Seconds left of the one-shot motion started by the last trigger.
    float _triggerTimeLeft = 0.0f;
    int _lastTrigger = 0;
    std::vector<int> _firedTriggers;
    float _triggerLength = 2.0f;

public:
    Animator() { _firedTriggers.reserve(MaxRecordedTriggers); }
    void VisitFields(FieldVisitor& visitor) override;

    static constexpr std::size_t MaxRecordedTriggers = 256;

    // The id a trigger name maps to; stable across runs, so it can be kept in a static.
    static int StringToHash(std::string_view name);

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

    // Every trigger fired since the last clear, in order.
    const std::vector<int>& FiredTriggers() const { return _firedTriggers; }
    int CountFired(std::string_view name) const;
    void ClearFired() { _firedTriggers.clear(); }

    float SwimPhase() const { return _swimPhase; }
    // 0..1 through the one-shot motion of the last trigger; 0 when none plays.
    float TriggerProgress() const;
    int LastTrigger() const { return _lastTrigger; }

    // Advances the motion by the frame time; a disabled animator holds its pose.
    void Advance(float deltaTime);

protected:
    void Update(float deltaTime) override { Advance(deltaTime); }
};

}  // namespace eng
