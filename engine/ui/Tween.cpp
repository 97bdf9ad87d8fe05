/*
 * Runs timed changes of positions, scales, alphas and free values. The factory methods append a
 * record and return a builder, which looks the record up by id to set its ease, delay and
 * completion. Step adds the frame time, has Begin read the start value once the delay is over,
 * writes eased values through Apply and ends a tween through Finish. Finished and killed records
 * are only marked done and are erased at the end of Step, so indices hold while callbacks add or
 * kill tweens.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace eng {

// Progress is clamped first, so a result outside 0..1 comes from the Back curves alone. OutQuad at
// 0.5 gives 1 - 0.5 * 0.5 = 0.75.
float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr float kBack = 1.70158f;
    constexpr float kBackInOut = kBack * 1.525f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The two halves meet at 0.5, where both formulas give 0.5; at 0.75 the second gives 1
            // - 0.25 * 0.5 = 0.875. The cubic and quartic versions are built the same way.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
        case Ease::InExpo:
            // The power is 2^-10, about 0.001, at zero, so the end is set by hand to start exactly
            // at 0. OutExpo does the same at 1.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // With u running from -1 to 0, the curve passes 1 and comes back: t = 0.5 gives about
            // 1.088.
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) * 0.5f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) *
                              ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) +
                          2.0f) *
                             0.5f;
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

TweenBuilder& TweenBuilder::SetEase(Ease ease) {
    // The id is looked up on each call because the vector may have moved since. Once the tween is
    // done nothing is found and the setter does nothing.
    if (auto* tween = _tweens.Find(_id)) tween->ease = ease;
    return *this;
}

TweenBuilder& TweenBuilder::SetDelay(float seconds) {
    if (auto* tween = _tweens.Find(_id)) tween->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenBuilder& TweenBuilder::OnComplete(std::function<void()> callback) {
    if (auto* tween = _tweens.Find(_id)) tween->onComplete = std::move(callback);
    return *this;
}

Tweens::Tween Tweens::Make(Kind kind, const void* target, RectTransform* rect, Graphic* graphic, Vector2 to,
                           float duration) {
    Tween tween;
    tween.kind = kind;
    // The target is only an address to compare in KillTarget; Apply writes through rect or
    // graphic.
    tween.target = target;
    tween.rect = rect;
    tween.graphic = graphic;
    tween.to = to;
    tween.duration = duration;
    return tween;
}

TweenBuilder Tweens::Add(Tween tween) {
    // The first id is 1, so 0 can stand for no tween.
    tween.id = ++_lastId;
    // A negative duration becomes 0, which Step finishes as soon as the delay is over.
    tween.duration = std::max(tween.duration, 0.0f);
    if (tween.rect) _tree.Watch(*tween.rect);
    if (tween.graphic) _tree.Watch(*tween.graphic);
    _tweens.push_back(std::move(tween));
    return TweenBuilder(*this, _lastId);
}

TweenBuilder Tweens::Move(RectTransform& target, Vector2 to, float duration) {
    return Add(Make(Kind::Move, &target, &target, nullptr, to, duration));
}

TweenBuilder Tweens::MoveX(RectTransform& target, float to, float duration) {
    // The 0 for y is a placeholder that Begin replaces with the node's y at the start.
    return Add(Make(Kind::MoveX, &target, &target, nullptr, Vector2(to, 0.0f), duration));
}

TweenBuilder Tweens::MoveY(RectTransform& target, float to, float duration) {
    return Add(Make(Kind::MoveY, &target, &target, nullptr, Vector2(0.0f, to), duration));
}

TweenBuilder Tweens::AnchorMove(RectTransform& target, Vector2 to, float duration) {
    return Add(Make(Kind::AnchorMove, &target, &target, nullptr, to, duration));
}

TweenBuilder Tweens::Scale(RectTransform& target, Vector2 to, float duration) {
    return Add(Make(Kind::Scale, &target, &target, nullptr, to, duration));
}

TweenBuilder Tweens::Fade(Graphic& target, float to, float duration) {
    return Add(Make(Kind::Fade, &target, nullptr, &target, Vector2(to, 0.0f), duration));
}

TweenBuilder Tweens::Value(float from, float to, float duration, std::function<void(float)> apply,
                           const void* target) {
    Tween tween = Make(Kind::Value, target, nullptr, nullptr, Vector2(to, 0.0f), duration);
    // The start is given by the caller, so Begin has nothing to read for this kind.
    tween.from = Vector2(from, 0.0f);
    tween.apply = std::move(apply);
    return Add(std::move(tween));
}

// Done tweens stay in the list until Step erases them, so they are skipped here. The pointer holds
// only until the next Add or the end of Step.
Tweens::Tween* Tweens::Find(TweenId id) {
    for (Tween& tween : _tweens)
        if (tween.id == id && !tween.done) return &tween;
    return nullptr;
}

bool Tweens::IsActive(TweenId id) const {
    for (const Tween& tween : _tweens)
        if (tween.id == id && !tween.done) return true;
    return false;
}

std::size_t Tweens::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const Tween& tween) { return !tween.done; }));
}

// Runs once, after the delay, so a tween that waits behind another starts from where that one left
// the node.
void Tweens::Begin(Tween& tween) {
    tween.started = true;
    switch (tween.kind) {
        case Kind::Move:
        case Kind::MoveX:
        case Kind::MoveY:
            tween.from = tween.rect->Position();
            if (tween.kind == Kind::MoveX) tween.to.y = tween.from.y;
            if (tween.kind == Kind::MoveY) tween.to.x = tween.from.x;
            break;
        case Kind::AnchorMove:
            tween.from = tween.rect->AnchoredPosition();
            break;
        case Kind::Scale: {
            const Vector3 scale = tween.rect->Object().GetTransform().LocalScale();
            tween.from = Vector2(scale.x, scale.y);
            break;
        }
        case Kind::Fade:
            tween.from = Vector2(tween.graphic->Alpha(), 0.0f);
            break;
        case Kind::Value:
            break;
    }
}

void Tweens::Apply(Tween& tween, float eased) {
    // Eased may lie outside 0..1, which carries the value past its ends. From 10 to 20, eased 0.75
    // gives 17.5 and 1.088 gives 20.88.
    const Vector2 value = tween.from + (tween.to - tween.from) * eased;
    switch (tween.kind) {
        case Kind::Move:
        case Kind::MoveX:
        case Kind::MoveY: {
            // Only the tweened axis is written, so two tweens can move one node on its two axes.
            Vector2 position = tween.rect->Position();
            if (tween.kind != Kind::MoveY) position.x = value.x;
            if (tween.kind != Kind::MoveX) position.y = value.y;
            tween.rect->SetPosition(position);
            break;
        }
        case Kind::AnchorMove:
            tween.rect->SetAnchoredPosition(value);
            break;
        case Kind::Scale: {
            const Vector3 scale = tween.rect->Object().GetTransform().LocalScale();
            // The z scale is read back and kept, as the tween holds only x and y.
            tween.rect->Object().GetTransform().SetLocalScale(Vector3(value.x, value.y, scale.z));
            break;
        }
        case Kind::Fade:
            tween.graphic->SetAlpha(value.x);
            break;
        case Kind::Value:
            if (tween.apply) tween.apply(value.x);
            break;
    }
}

void Tweens::Kill(TweenId id, bool complete) {
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // Ids are unique, so the first live match is the only one and the loop ends after it.
        if (_tweens[i].id != id || _tweens[i].done) continue;
        if (complete)
            Finish(i);
        else
            _tweens[i].done = true;
        return;
    }
}

void Tweens::KillTarget(const void* target, bool complete) {
    // Value tweens made without a target hold null, and a null argument would end all of them.
    if (!target) return;
    // The size is read each round, so a tween that a completion callback adds on the same target
    // is ended by this call too.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        if (_tweens[i].target != target || _tweens[i].done) continue;
        if (complete)
            Finish(i);
        else
            _tweens[i].done = true;
    }
}

void Tweens::Finish(std::size_t index) {
    // A tween completed during its delay has not read its start yet; for MoveX and MoveY, Begin
    // also fills in the other axis of the end value.
    if (!_tweens[index].started) Begin(_tweens[index]);
    Apply(_tweens[index], 1.0f);
    // Marked before the callback runs, so a Kill of the same id from inside it finds nothing and
    // cannot complete it twice.
    _tweens[index].done = true;
    // The callback may add tweens (the vector may move), so it is taken out first.
    std::function<void()> callback = std::move(_tweens[index].onComplete);
    if (callback) callback();
}

void Tweens::Step(float deltaTime) {
    // Tweens added by a callback in this step wait for the next one.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = _tweens[i];
        if (tween.done) continue;
        // Elapsed time includes the delay. With a delay of 0.5 and a duration of 1, an elapsed
        // 0.75 is progress 0.25, so the part of a frame that passes the delay is not lost.
        tween.elapsed += deltaTime;
        if (tween.elapsed < tween.delay) continue;
        if (!tween.started) Begin(tween);
        const float progress = tween.duration > 0.0f ? (tween.elapsed - tween.delay) / tween.duration : 1.0f;
        // Frame times summed in floats fall a hair short of the duration they add up to.
        if (progress >= 1.0f - 1e-5f) {
            Finish(i);
            continue;
        }
        Apply(tween, EaseValue(tween.ease, progress));
    }
    std::erase_if(_tweens, [](const Tween& tween) { return tween.done; });
}

}  // namespace eng
