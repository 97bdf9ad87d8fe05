/*
 * Plays keyframe clips on a node and its descendants by writing to the components found there. One
 * clip plays at a time, kept as an index and an elapsed time. Step advances the time, folds it
 * into the clip by the wrap mode and passes it to Sample, which evaluates the curves and applies
 * their values. Play goes through Sample as well, at time 0. The animation is registered with the
 * world's UiTree while it is enabled.
 */
#include "engine/ui/LegacyAnimation.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace eng {

namespace {

// Linear between keys, which must be in ascending time, and held at the first and last value
// outside them. Keys of 0 at time 1 and 10 at time 3 give 2.5 at time 1.5. Two keys at the same
// time make a step: the earlier one holds at that time, the later one right after it.
Vector4 Evaluate(const std::vector<AnimationKey>& keys, float time) {
    if (keys.empty()) return Vector4(0.0f);
    if (time <= keys.front()._time) return keys.front()._value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& next = keys[i];
        if (time > next._time) continue;
        const AnimationKey& previous = keys[i - 1];
        const float span = next._time - previous._time;
        const float t = span > 0.0f ? (time - previous._time) / span : 1.0f;
        return previous._value + (next._value - previous._value) * t;
    }
    return keys.back()._value;
}

// Walks one child name per step: "Panel/Icon" looks for "Panel" under the root and then "Icon"
// under that. Null as soon as a name is not found.
SceneObject* FindRelative(SceneObject& root, std::string_view path) {
    SceneObject* node = &root;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

}  // namespace

void AnimationKey::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_time", _time);
    visitor.Field("_value", _value);
}

void AnimationCurve::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_target", _target);
    visitor.Field("_property", _property);
    visitor.Field("_keys", _keys);
}

void AnimationClip::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_name", _name);
    visitor.Field("_length", _length);
    visitor.Field("_wrap", _wrap);
    visitor.Field("_curves", _curves);
}

LegacyAnimation::~LegacyAnimation() {
    if (_tree) _tree->RemoveAnimation(*this);
}

void LegacyAnimation::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_clips", _clips);
    visitor.Field("_playAutomatically", _playAutomatically);
}

void LegacyAnimation::AddClip(AnimationClip clip) {
    // The playing clip is kept by index, so adding never changes what plays.
    _clips.push_back(std::move(clip));
}

bool LegacyAnimation::Play() {
    if (_clips.empty()) return false;
    return Play(_clips.front()._name);
}

// Starts from the beginning even when the clip is already playing; among clips of one name the
// first wins. An unknown name is logged and leaves the current clip playing.
bool LegacyAnimation::Play(std::string_view clipName) {
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i]._name != clipName) continue;
        _playing = static_cast<int>(i);
        _time = 0.0f;
        // Applied at once, so that the first pose does not wait for the next Step.
        Sample(_clips[i], 0.0f);
        return true;
    }
    Log::Error(fmt::format("LegacyAnimation on '{}' has no clip '{}'", Object().Name(), clipName));
    return false;
}

// The nodes keep the values last sampled; nothing is put back.
void LegacyAnimation::Stop() {
    _playing = -1;
    _time = 0.0f;
}

bool LegacyAnimation::IsPlaying(std::string_view clipName) const {
    return _playing >= 0 && _clips[static_cast<std::size_t>(_playing)]._name == clipName;
}

void LegacyAnimation::Step(float deltaTime) {
    if (_playing < 0) return;
    const int playing = _playing;
    const AnimationClip& clip = _clips[static_cast<std::size_t>(playing)];
    _time += deltaTime;
    const float length = std::max(clip._length, 0.0f);
    float sampleTime = _time;
    bool ended = false;
    // Handled apart because fmod by a length of 0 gives NaN. A Once clip applies its first pose
    // and ends, while the other modes go on applying it each step.
    if (length <= 0.0f) {
        sampleTime = 0.0f;
        ended = clip._wrap == AnimationWrap::Once;
    } else {
        switch (clip._wrap) {
            case AnimationWrap::Once:
                if (_time >= length) {
                    // A step may overshoot the end, so the last pose is taken at exactly the
                    // clip's length before it stops.
                    sampleTime = length;
                    ended = true;
                }
                break;
            case AnimationWrap::Loop:
                sampleTime = std::fmod(_time, length);
                break;
            case AnimationWrap::PingPong: {
                // One round is there and back. With a length of 2, time 3 samples 4 - 3 = 1 on the
                // way back, and time 5 has phase 1, on the way forward again.
                const float phase = std::fmod(_time, 2.0f * length);
                sampleTime = phase <= length ? phase : 2.0f * length - phase;
                break;
            }
        }
    }
    Sample(clip, sampleTime);
    // A clip that was played again from inside the sample keeps playing.
    if (ended && _playing == playing) Stop();
}

void LegacyAnimation::Sample(const AnimationClip& clip, float time) {
    for (const AnimationCurve& curve : clip._curves) {
        SceneObject* target = curve._target.empty() ? &Object() : FindRelative(Object(), curve._target);
        // A curve without keys would evaluate to zeros and, say, scale its node to nothing, so it
        // is skipped. Paths are looked up at every sample, so a target that appears later is
        // picked up then.
        if (!target || curve._keys.empty()) continue;
        const Vector4 value = Evaluate(curve._keys, time);
        if (curve._property == "anchoredPosition") {
            if (auto* rect = target->GetComponent<RectTransform>()) rect->SetAnchoredPosition(Vector2(value));
        } else if (curve._property == "scale") {
            target->GetTransform().SetLocalScale(Vector3(value));
        } else if (curve._property == "alpha") {
            if (auto* graphic = target->GetComponent<Graphic>()) graphic->SetAlpha(value.x);
        } else if (curve._property == "color") {
            if (auto* graphic = target->GetComponent<Graphic>()) graphic->SetColor(value);
        } else if (curve._property == "fillAmount") {
            if (auto* image = target->GetComponent<Image>()) image->SetFillAmount(value.x);
        } else if (curve._property == "active") {
            // Values between keys are blended, so going from 0 to 1 switches the node on just past
            // halfway.
            target->SetActive(value.x > 0.5f);
        }
    }
}

// Only reports: a clip with an unknown property still plays, and Sample passes over that curve.
// The names must match those Sample compares with, so a new property belongs in both places. Clips
// added after this point are not checked.
void LegacyAnimation::Awake() {
    static constexpr std::string_view kProperties[] = {"anchoredPosition", "scale", "alpha", "color",
                                                       "fillAmount",       "active"};
    for (const AnimationClip& clip : _clips)
        for (const AnimationCurve& curve : clip._curves)
            if (std::find(std::begin(kProperties), std::end(kProperties), curve._property) ==
                std::end(kProperties))
                Log::Error(
                    fmt::format("LegacyAnimation on '{}': clip '{}' animates the unknown property '{}'",
                                Object().Path(), clip._name, curve._property));
}

void LegacyAnimation::Start() {
    if (_playAutomatically) Play();
}

void LegacyAnimation::OnEnable() {
    _tree = &GetWorld().Service<UiTree>();
    _tree->AddAnimation(*this);
}

void LegacyAnimation::OnDisable() {
    if (_tree) _tree->RemoveAnimation(*this);
    _tree = nullptr;
}

}  // namespace eng
