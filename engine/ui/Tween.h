#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/content/EnumRange.h"
#include "engine/core/Math.h"

namespace eng {

class Graphic;
class RectTransform;
class UiTree;

// The easing curves of the tweens: progress 0..1 in, eased progress out (Back overshoots).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};
float EaseValue(Ease ease, float t);

using TweenId = std::uint64_t;
class Tweens;

// Sets up a tween just made; every setter returns the builder, so calls chain.
class TweenBuilder {
public:
    TweenBuilder(Tweens& tweens, TweenId id) : _tweens(tweens), _id(id) {}
    TweenBuilder& SetEase(Ease ease);
    // Seconds before it starts; the start value is read when it starts.
    TweenBuilder& SetDelay(float seconds);
    // Called once, in the step in which it reaches its end value (not when killed without completing).
    TweenBuilder& OnComplete(std::function<void()> callback);
    TweenId Id() const { return _id; }

private:
    Tweens& _tweens;
    TweenId _id;
};

// Value changes over time, stepped by the UI tick with the frame's dt, so they run while the gameplay is
// paused. A tween on a node dies with the node.
class Tweens {
public:
    // Room for the flights and fades of a busy moment, so that starting them allocates nothing.
    explicit Tweens(UiTree& tree) : _tree(tree) { _tweens.reserve(64); }
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Positions are the node's pivot in canvas units (RectTransform::Position).
    TweenBuilder Move(RectTransform& target, Vector2 to, float duration);
    TweenBuilder MoveX(RectTransform& target, float to, float duration);
    TweenBuilder MoveY(RectTransform& target, float to, float duration);
    TweenBuilder AnchorMove(RectTransform& target, Vector2 to, float duration);
    // The object's transform scale, x and y.
    TweenBuilder Scale(RectTransform& target, Vector2 to, float duration);
    TweenBuilder Fade(Graphic& target, float to, float duration);
    // Any value: `apply` gets from + (to - from) * eased progress each step. `target`, when set, lets
    // KillTarget find it.
    TweenBuilder Value(float from, float to, float duration, std::function<void(float)> apply,
                       const void* target = nullptr);

    // Stops it where it is, or (complete) sets its end value and calls its completion first.
    void Kill(TweenId id, bool complete = false);
    void KillTarget(const void* target, bool complete = false);
    bool IsActive(TweenId id) const;
    std::size_t Count() const;

    void Step(float deltaTime);

private:
    friend class TweenBuilder;
    enum class Kind { Move, MoveX, MoveY, AnchorMove, Scale, Fade, Value };
    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Value;
        const void* target = nullptr;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        Vector2 from{0.0f};
        Vector2 to{0.0f};
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        Ease ease = Ease::OutQuad;
        bool started = false;
        bool done = false;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    static Tween Make(Kind kind, const void* target, RectTransform* rect, Graphic* graphic, Vector2 to,
                      float duration);
    TweenBuilder Add(Tween tween);
    Tween* Find(TweenId id);
    void Begin(Tween& tween);
    void Apply(Tween& tween, float eased);
    void Finish(std::size_t index);

    UiTree& _tree;
    std::vector<Tween> _tweens;
    TweenId _lastId = 0;
};

}  // namespace eng

ENG_ENUM_RANGE(eng::Ease, Linear, InOutBack);
