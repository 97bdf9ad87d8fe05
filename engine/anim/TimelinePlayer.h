#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

// Shows an object only between two times of the timeline.
struct ActivationTrack {
    SceneObject* target = nullptr;
    float start = 0.0f;
    float end = 0.0f;

    void VisitFields(FieldVisitor& visitor);
};

// Moves an object along keyed local positions and Euler angles, linearly between keys.
struct TransformTrack {
    SceneObject* target = nullptr;
    std::vector<float> times;
    std::vector<float> positions;  // x, y, z per key
    std::vector<float> rotations;  // Euler degrees per key; empty keeps the rotation

    void VisitFields(FieldVisitor& visitor);
};

// Plays a fixed-length sequence of tracks on game time. Reaching the end stops it and raises StoppedEvent,
// as Stop does; Pause keeps the time where it is.
class TimelinePlayer : public Component {
    ENG_COMPONENT("TimelinePlayer")
    float _duration = 1.0f;
    std::vector<ActivationTrack> _activationTracks;
    std::vector<TransformTrack> _transformTracks;

    float _time = 0.0f;
    bool _isPlaying = false;
    bool _isPaused = false;

public:
    void VisitFields(FieldVisitor& visitor) override;

    // From the start when stopped; resumes when paused.
    void Play();
    void Pause();
    void Stop();

    bool IsPlaying() const { return _isPlaying && !_isPaused; }
    float Time() const { return _time; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    std::vector<ActivationTrack>& ActivationTracks() { return _activationTracks; }
    std::vector<TransformTrack>& TransformTracks() { return _transformTracks; }

    Event<TimelinePlayer&> StoppedEvent;

    // Advances by game time; the engine calls it through Update, tests and tools may call it directly.
    void Advance(float deltaTime);

protected:
    void Update(float deltaTime) override { Advance(deltaTime); }

private:
    void Evaluate();
};

}  // namespace eng
