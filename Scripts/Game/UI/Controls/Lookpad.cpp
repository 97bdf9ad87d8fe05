#include "Scripts/Game/UI/Controls/Lookpad.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTree.h"

namespace game {

namespace {

// A component counts as zero below the smallest positive float.
bool IsZero(eng::Vector2 value) {
    return std::abs(value.x) < std::numeric_limits<float>::min() &&
           std::abs(value.y) < std::numeric_limits<float>::min();
}

}  // namespace

void Lookpad::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_speedX", _speedX);
    visitor.Field("_speedY", _speedY);
}

void Lookpad::Update(float) {
    Step(GetWorld().Service<eng::UiTree>().ScreenSize().y);
}

void Lookpad::Step(float screenHeight) {
    _dragDelta = _dragInput - _prevDragInput;
    const float height = std::max(screenHeight, 1.0f);
    // Both axes divide by the height, so a drag turns the view alike on any screen shape.
    _result = eng::Vector2(_speedX * _dragDelta.x / height, _speedY * _dragDelta.y / height);
    _prevDragInput = _dragInput;
    if (!IsZero(_result) || !IsZero(_prevResult)) LookPadValueChangeEvent.Raise(_result);
    _prevResult = _result;
}

void Lookpad::OnPointerDown(const eng::PointerEvent& event) {
    _prevDragInput = event.screenPosition;
    _dragInput = event.screenPosition;
}

void Lookpad::OnDrag(const eng::PointerEvent& event) {
    _dragInput = event.screenPosition;
}

}  // namespace game
