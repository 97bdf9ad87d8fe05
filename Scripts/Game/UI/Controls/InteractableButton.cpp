/*
 * Ties one button to one interaction target: Init wires the click, Show sets the target, and a
 * click runs the target's Interact and then the owner's extra action.
 */
#include "Scripts/Game/UI/Controls/InteractableButton.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/Interaction/IInteractable.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void InteractableButton::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_button", _button);
}

// Call once, before the first click.
void InteractableButton::Init(std::function<void(IInteractable*)> additionalAction) {
    _additionalClickAction = std::move(additionalAction);
    if (!_button) {
        eng::Log::Error("InteractableButton. The button is not set: " + Object().Path());
        return;
    }
    _button->ClickEvent.Add(this, &InteractableButton::OnButtonClicked);
}

void InteractableButton::Show(IInteractable* target) {
    _target = target;
    SafeSetActive(&Object(), true);
}

// The target is kept; the next Show replaces it.
void InteractableButton::Hide() {
    SafeSetActive(&Object(), false);
}

void InteractableButton::OnButtonClicked() {
    // A marker-only button or one shown before any target has nothing to act on.
    if (!_target) return;
    // Copied because Interact may lead to another Show, and the action must get the target that
    // was clicked.
    IInteractable* target = _target;
    target->Interact();
    if (_additionalClickAction) _additionalClickAction(target);
}

}  // namespace game
