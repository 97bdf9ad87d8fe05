#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EnumRange.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class SceneObject;
class UiTree;

// One key of a curve: a time in seconds from the clip's start and a value (as many components as the
// property has).
struct AnimationKey {
    float _time = 0.0f;
    Vector4 _value{0.0f};
    void VisitFields(FieldVisitor& visitor);
};

// Animates one property of the animation's object, or of a descendant named by a relative path of child
// names ("Icon/Glow"). Properties: "anchoredPosition" (x, y), "scale" (x, y, z), "alpha" (x), "color"
// (r, g, b, a), "fillAmount" (x), "active" (x above 0.5 shows the object). Values between keys are linear.
struct AnimationCurve {
    std::string _target;
    std::string _property;
    std::vector<AnimationKey> _keys;
    void VisitFields(FieldVisitor& visitor);
};

enum class AnimationWrap { Once = 0, Loop = 1, PingPong = 2 };

struct AnimationClip {
    std::string _name;
    float _length = 1.0f;
    AnimationWrap _wrap = AnimationWrap::Once;
    std::vector<AnimationCurve> _curves;
    void VisitFields(FieldVisitor& visitor);
};

// Plays clips on a UI node, stepped by the UI tick (so it plays while the gameplay is paused). A clip played
// once stops on its last frame and then no longer counts as playing.
class LegacyAnimation : public Component {
    ENG_COMPONENT("LegacyAnimation")
    std::vector<AnimationClip> _clips;
    bool _playAutomatically = false;

public:
    ~LegacyAnimation() override;
    void VisitFields(FieldVisitor& visitor) override;

    const std::vector<AnimationClip>& Clips() const { return _clips; }
    void AddClip(AnimationClip clip);
    // Plays the first clip; false when there is none.
    bool Play();
    // Starts the named clip from its beginning (again, when it plays already); false, logged, when there is
    // no such clip.
    bool Play(std::string_view clipName);
    void Stop();
    bool IsPlaying() const { return _playing >= 0; }
    bool IsPlaying(std::string_view clipName) const;
    float Time() const { return _time; }

    // Advances the playing clip; the UI tree calls it every UI tick.
    void Step(float deltaTime);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Sample(const AnimationClip& clip, float time);

    int _playing = -1;
    float _time = 0.0f;
    UiTree* _tree = nullptr;
};

}  // namespace eng

ENG_ENUM_RANGE(eng::AnimationWrap, Once, PingPong);
