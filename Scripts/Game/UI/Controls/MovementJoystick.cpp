/*
 * Pointer events move the knob, and Update turns its offset into a tilt for listeners. A press or
 * drag places the knob under the finger and clamps it to the drag radius. Two flags split the
 * work: pressing sets _hasValue and stops the return, while releasing or disabling does the
 * opposite. Each Update runs the return step first, then raises the event only while the stick is
 * held, so the glide back is not reported.
 */
#include "Scripts/Game/UI/Controls/MovementJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Lengths up to this are treated as zero, because dividing by them to get a direction would blow
// up or give NaN.
constexpr float kTinyLength = 0.00001f;

// Keeps the direction and shortens the length: with radius 65, (0, 130) becomes (0, 65), while (0,
// 40) comes back unchanged.
eng::Vector2 ClampToRadius(eng::Vector2 p, float radius) {
    const float length = glm::length(p);
    if (length <= radius) return p;
    return length <= kTinyLength ? eng::Vector2(0.0f) : p / length * radius;
}

}  // namespace

void MovementJoystick::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_canvasTransform", _canvasTransform);
    visitor.Field("_transform", _transform);
    visitor.Field("_stick", _stick);
    visitor.Field("_returnRate", _returnRate);
    visitor.Field("_dragRadius", _dragRadius);
}

void MovementJoystick::Start() {
    _returnStickToCenter = true;
    if (_transform) _transform->SetPivot(eng::Vector2(0.5f));
}

void MovementJoystick::Update(float deltaTime) {
    ReturnStep(deltaTime);
    if (_hasValue) MovementJoystickValueChangeEvent.Raise(Coordinates());
}

void MovementJoystick::OnDisable() {
    // A stick switched off under the finger comes back released.
    _hasValue = false;
    _returnStickToCenter = true;
}

// Removes a share of the remaining offset each frame. At rate 15 and a 1/60 s frame the share is
// 0.25, so an offset of 40 goes to 30, then 22.5.
void MovementJoystick::ReturnStep(float deltaTime) {
    if (!_returnStickToCenter || !_stick) return;
    eng::Vector2 p = _stick->AnchoredPosition();
    if (p == eng::Vector2(0.0f)) {
        _returnStickToCenter = false;
        return;
    }
    // A long frame would carry the knob past the centre: the step never exceeds the whole offset.
    const float factor = std::clamp(_returnRate * deltaTime, 0.0f, 1.0f);
    p -= p * factor;
    // Shrinking by a share may never reach zero exactly, and only an exact zero clears the return
    // flag on the next call.
    if (glm::length(p) < CenterSnapDistance) p = eng::Vector2(0.0f);
    _stick->SetAnchoredPosition(p);
}

eng::Vector2 MovementJoystick::KnobPosition() const {
    return _stick ? _stick->AnchoredPosition() : eng::Vector2(0.0f);
}

// Inside the radius the tilt grows linearly, so with radius 65 an offset of (39, 0) gives (0.6,
// 0). From the radius outward only the direction counts and the length is 1.
eng::Vector2 MovementJoystick::Coordinates() const {
    const eng::Vector2 p = KnobPosition();
    const float length = glm::length(p);
    if (length < _dragRadius) return _dragRadius > 0.0f ? p / _dragRadius : eng::Vector2(0.0f);
    return length <= kTinyLength ? eng::Vector2(0.0f) : p / length;
}

void MovementJoystick::OnPointerDown(const eng::PointerEvent& event) {
    _returnStickToCenter = false;
    _hasValue = true;
    _stickOffset = GetJoystickOffset(event);
    if (_stick) _stick->SetAnchoredPosition(_stickOffset);
}

void MovementJoystick::OnDrag(const eng::PointerEvent& event) {
    _stickOffset = GetJoystickOffset(event);
    if (_stick) _stick->SetAnchoredPosition(_stickOffset);
}

void MovementJoystick::OnPointerUp(const eng::PointerEvent&) {
    _returnStickToCenter = true;
    _hasValue = false;
}

eng::Vector2 MovementJoystick::GetJoystickOffset(const eng::PointerEvent& event) {
    if (!_stick) return eng::Vector2(0.0f);
    // The event already comes in units of the canvas the stick sits on.
    _globalStickPos = eng::Vector3(event.position, 0.0f);
    // Setting the position and reading back the anchored one converts the finger's point to an
    // offset from the anchor. An offset beyond the radius must then be written back, or the knob
    // would stay under the finger.
    _stick->SetPosition(event.position);
    eng::Vector2 p = _stick->AnchoredPosition();
    if (glm::length(p) > _dragRadius) {
        p = ClampToRadius(p, _dragRadius);
        _stick->SetAnchoredPosition(p);
    }
    return p;
}

}  // namespace game
