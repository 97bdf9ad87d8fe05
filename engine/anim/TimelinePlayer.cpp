/*
 * Runs a clock from zero to a fixed duration and applies the tracks to their targets at each step.
 * Play starts or resumes the clock, Advance moves it and calls Evaluate, and reaching the end goes
 * through Stop, which tells the listeners. Evaluate depends only on the current time, so a long
 * frame skips intermediate poses but still lands on the right one.
 */
#include "engine/anim/TimelinePlayer.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace eng {

void ActivationTrack::VisitFields(FieldVisitor& visitor) {
    visitor.Field("target", target);
    visitor.Field("start", start);
    visitor.Field("end", end);
}

void TransformTrack::VisitFields(FieldVisitor& visitor) {
    visitor.Field("target", target);
    visitor.Field("times", times);
    visitor.Field("positions", positions);
    visitor.Field("rotations", rotations);
}

void TimelinePlayer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_duration", _duration);
    visitor.Field("_activationTracks", _activationTracks);
    visitor.Field("_transformTracks", _transformTracks);
}

void TimelinePlayer::Play() {
    // Resuming keeps the time; calling Play while it is already running changes nothing.
    if (_isPlaying && _isPaused) {
        _isPaused = false;
        return;
    }
    if (_isPlaying) return;
    _isPlaying = true;
    _isPaused = false;
    _time = 0.0f;
    Evaluate();
}

void TimelinePlayer::Pause() {
    if (_isPlaying) _isPaused = true;
}

void TimelinePlayer::Stop() {
    if (!_isPlaying) return;
    // The flags are cleared before the event, so a listener can call Play to start again. The
    // targets stay as last evaluated.
    _isPlaying = false;
    _isPaused = false;
    StoppedEvent.Raise(*this);
}

void TimelinePlayer::Advance(float deltaTime) {
    if (!_isPlaying || _isPaused) return;
    // A negative step counts as zero, and the time never passes the duration.
    _time = std::min(_time + std::max(deltaTime, 0.0f), _duration);
    // Evaluated before Stop, so listeners find the final pose applied.
    Evaluate();
    if (_time >= _duration) Stop();
}

namespace {

Vector3 KeyOf(const std::vector<float>& values, std::size_t key) {
    return {values[key * 3], values[key * 3 + 1], values[key * 3 + 2]};
}

// Index of the last key at or before time and the blend towards the next one.
bool Locate(const std::vector<float>& times, float time, std::size_t& key, float& blend) {
    if (times.empty()) return false;
    // A time before the first key stays on key 0 with blend 0. For keys at 0, 2 and 4, time 3
    // gives key 1 and blend 0.5.
    key = 0;
    while (key + 1 < times.size() && times[key + 1] <= time) ++key;
    blend = 0.0f;
    if (key + 1 < times.size() && time > times[key]) {
        float span = times[key + 1] - times[key];
        blend = span > 0.0f ? (time - times[key]) / span : 1.0f;
    }
    return true;
}

}  // namespace

void TimelinePlayer::Evaluate() {
    for (const ActivationTrack& track : _activationTracks) {
        if (!track.target) continue;
        // The end is exclusive: a track ending exactly at the duration is hidden by the last
        // evaluation.
        bool shown = _time >= track.start && _time < track.end;
        if (track.target->ActiveSelf() != shown) track.target->SetActive(shown);
    }
    for (const TransformTrack& track : _transformTracks) {
        if (!track.target) continue;
        std::size_t keys = track.times.size();
        bool positionsFit = track.positions.size() == keys * 3;
        bool rotationsFit = track.rotations.empty() || track.rotations.size() == keys * 3;
        if (!positionsFit || !rotationsFit) {
            Log::Error("TimelinePlayer '" + Object().Name() + "': a transform track of '" +
                       track.target->Name() + "' needs three values per key");
            continue;
        }
        std::size_t key = 0;
        float blend = 0.0f;
        if (!Locate(track.times, _time, key, blend)) continue;
        // On the last key `next` is the same key. `keys - 1` cannot wrap, because Locate has
        // already rejected an empty track.
        std::size_t next = std::min(key + 1, keys - 1);
        Transform& transform = track.target->GetTransform();
        transform.SetLocalPosition(
            glm::mix(KeyOf(track.positions, key), KeyOf(track.positions, next), blend));
        if (!track.rotations.empty()) {
            glm::quat from = Transform::FromEuler(KeyOf(track.rotations, key));
            glm::quat to = Transform::FromEuler(KeyOf(track.rotations, next));
            // slerp takes the shorter way round, so keys at 0 and 270 degrees turn 90 degrees
            // backwards.
            transform.SetLocalRotation(glm::slerp(from, to, blend));
        }
    }
}

}  // namespace eng
