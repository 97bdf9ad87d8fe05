/*
 * Adds press and release events to the engine button and an on/off look that its owner switches.
 */
#include "Scripts/Game/UI/Controls/GameButton.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"

namespace game {

void GameButton::OnPointerDown(const eng::PointerEvent& event) {
    eng::Button::OnPointerDown(event);
    // The engine's own handling comes first; a disabled button raises nothing.
    if (IsInteractable()) onDown.Raise();
}

void GameButton::OnPointerUp(const eng::PointerEvent& event) {
    eng::Button::OnPointerUp(event);
    if (IsInteractable()) onUp.Raise();
}

void ToggleButton::VisitFields(eng::FieldVisitor& visitor) {
    // The inherited fields are visited too.
    GameButton::VisitFields(visitor);
    visitor.Field("_onRoot", _onRoot);
    visitor.Field("_offRoot", _offRoot);
    visitor.Field("_isOn", _isOn);
}

// Changes the look only and raises no event.
void ToggleButton::SetToggleState(bool isOn) {
    _isOn = isOn;
    Refresh();
}

void ToggleButton::Refresh() {
    SafeSetActive(_onRoot, _isOn);
    SafeSetActive(_offRoot, !_isOn);
}

}  // namespace game
