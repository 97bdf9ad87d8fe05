/*
 * Holds a value clamped to a range and shows it through the anchors of a fill and a handle. The
 * setters, presses and drags all end in Apply, which corrects and stores the value, refreshes the
 * visuals and then raises the event if asked to. A pointer position becomes a fraction along the
 * slider's direction and then a value; RefreshVisuals goes the other way, from value to fraction
 * to anchors.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Slider::VisitFields(FieldVisitor& visitor) {
    Selectable::VisitFields(visitor);
    visitor.Field("_minValue", _minValue);
    visitor.Field("_maxValue", _maxValue);
    visitor.Field("_value", _value);
    visitor.Field("_wholeNumbers", _wholeNumbers);
    visitor.Field("_direction", _direction);
    visitor.Field("_fillRect", _fillRect);
    visitor.Field("_handleRect", _handleRect);
}

void Slider::Awake() {
    // Brings the loaded value into range without telling listeners.
    Apply(_value, false);
    RefreshVisuals();
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    // The old value is applied again under the new limits: 8 in a range cut to 0..5 becomes 5 and
    // raises the event.
    Apply(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Apply(_value, true);
}

void Slider::SetValue(float value) {
    Apply(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Apply(value, false);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed range works: from 10 to 0, the value 2.5
    // gives 0.75.
    if (_maxValue == _minValue) return 0.0f;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    Apply(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.0f, 1.0f), true);
}

void Slider::Apply(float value, bool notify) {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    // NaN would pass through the clamp. Infinity of either sign also becomes the low end.
    if (!std::isfinite(value)) value = low;
    value = std::clamp(value, low, high);
    if (_wholeNumbers) value = std::round(value);
    const bool changed = value != _value;
    _value = value;
    RefreshVisuals();
    // Raised last, so a listener sees the new value and anchors already in place.
    if (changed && notify) ValueChangedEvent.Raise(_value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::SetFromPointer(Vector2 canvasPoint) {
    auto* rect = Object().GetComponent<RectTransform>();
    if (!rect) return;
    const UiRect area = rect->Layout();
    const Vector2 size = area.Size();
    // For an area of 100..300 on x, a pointer at 150 gives 0.25 left to right and 0.75 right to
    // left. A zero size gives 0 instead of a division by zero, and a pointer past an end is
    // clamped by SetNormalizedValue.
    float t = 0.0f;
    switch (_direction) {
        case SliderDirection::LeftToRight:
            t = size.x > 0.0f ? (canvasPoint.x - area.min.x) / size.x : 0.0f;
            break;
        case SliderDirection::RightToLeft:
            t = size.x > 0.0f ? (area.max.x - canvasPoint.x) / size.x : 0.0f;
            break;
        case SliderDirection::BottomToTop:
            t = size.y > 0.0f ? (canvasPoint.y - area.min.y) / size.y : 0.0f;
            break;
        case SliderDirection::TopToBottom:
            t = size.y > 0.0f ? (area.max.y - canvasPoint.y) / size.y : 0.0f;
            break;
    }
    SetNormalizedValue(t);
}

void Slider::RefreshVisuals() {
    const float t = NormalizedValue();
    const bool horizontal =
        _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
    const bool reversed =
        _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    // Only the anchors on this axis are written; the other axis keeps its own.
    const int axis = horizontal ? 0 : 1;
    if (_fillRect) {
        Vector2 low = _fillRect->AnchorMin();
        Vector2 high = _fillRect->AnchorMax();
        // At 0.25 the fill spans 0..0.25 of its parent, or 0.75..1 when reversed, growing from the
        // end where the value is lowest.
        low[axis] = reversed ? 1.0f - t : 0.0f;
        high[axis] = reversed ? 1.0f : t;
        _fillRect->SetAnchors(low, high);
    }
    if (_handleRect) {
        Vector2 low = _handleRect->AnchorMin();
        Vector2 high = _handleRect->AnchorMax();
        // Both anchors meet at one point, so the handle moves along the axis without stretching.
        low[axis] = high[axis] = reversed ? 1.0f - t : t;
        _handleRect->SetAnchors(low, high);
    }
}

}  // namespace eng
