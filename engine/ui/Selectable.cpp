/*
 * Counts the pointers held on a control and shows its state on a target graphic, while Button
 * turns the same pointer calls into events. Each state change ends in RefreshTint, which works out
 * the look from _interactable and _pressCount.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Selectable::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_interactable", _interactable);
    visitor.Field("_targetGraphic", _targetGraphic);
    visitor.Field("_pressedSprite", _pressedSprite);
    visitor.Field("_disabledSprite", _disabledSprite);
}

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    // Forgets held pointers, so their later release finds a count of zero and a Button raises no
    // UpEvent for it.
    if (!interactable) _pressCount = 0;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled();
}

Graphic* Selectable::TargetGraphic() const {
    return _targetGraphic ? _targetGraphic : Object().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    ++_pressCount;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    // A release can arrive for a press that was ignored or already cleared, so the count stops at
    // zero. With two fingers down, lifting one leaves the control pressed.
    if (_pressCount > 0) --_pressCount;
    RefreshTint();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    // A control switched off while held comes back released.
    _pressCount = 0;
    // The look depends on _interactable and not on IsInteractable, so an interactable control that
    // is switched off takes its normal look, not the greyed one.
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* graphic = TargetGraphic();
    if (!graphic) return;
    // The state's own sprite, if it has one, instead of the tint; back to the normal sprite after it.
    const std::string* stateSprite = !_interactable    ? &_disabledSprite
                                     : _pressCount > 0 ? &_pressedSprite
                                                       : nullptr;
    if (auto* image = dynamic_cast<Image*>(graphic)) {
        if (stateSprite && !stateSprite->empty()) {
            // Saved on the first swap only. Going straight from pressed to disabled would
            // otherwise store the pressed sprite as the normal one.
            if (!_swapped) _normalSprite = image->Sprite();
            _swapped = true;
            image->SetSprite(*stateSprite);
            // Clears a tint left by a state that had no sprite of its own.
            graphic->SetTint(Vector4(1.0f));
            return;
        }
        // Comes before the tint, so a disabled state without a sprite greys the normal sprite and
        // not the pressed one.
        if (_swapped) {
            image->SetSprite(_normalSprite);
            _swapped = false;
        }
    }
    if (!_interactable)
        graphic->SetTint(DisabledTint);
    else if (_pressCount > 0)
        graphic->SetTint(PressedTint);
    else
        graphic->SetTint(Vector4(1.0f));
}

void Button::OnPointerDown(const PointerEvent& event) {
    const bool interactable = IsInteractable();
    Selectable::OnPointerDown(event);
    if (interactable) DownEvent.Raise();
}

void Button::OnPointerUp(const PointerEvent& event) {
    // Read before the base call, which lowers the count and would hide the last finger's press.
    const bool wasPressed = IsPressed();
    Selectable::OnPointerUp(event);
    if (wasPressed && IsInteractable()) UpEvent.Raise();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::Click() {
    if (IsInteractable()) ClickEvent.Raise();
}

}  // namespace eng
