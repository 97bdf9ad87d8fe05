/*
 * Keeps a copy of the target list and passes it on only when it differs from the kept one. A
 * change or a refresh ends in ShowCurrent, which gives the buttons the kept list first and then
 * raises the shown event, so its listeners run after the buttons have the list. The widget is
 * optional: state and events work without one.
 */
#include "Scripts/Game/Interaction/InteractableSystem.h"

#include "Scripts/Game/Interaction/IInteractableButtonsWidget.h"
#include "engine/content/FieldVisitor.h"

namespace game {

void InteractableSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_interactableButtonsWidget", _interactableButtonsWidget);
}

void InteractableSystem::Init(Game& game) {
    if (_interactableButtonsWidget) _interactableButtonsWidget->Init(game);
}

void InteractableSystem::SetInteractable(const std::vector<IInteractable*>* interactableObjects) {
    if (IsSameInteractables(interactableObjects)) return;
    // The buffer is empty both for null and for an empty list, so this flag alone tells them
    // apart. CurrentInteractables reads it, so it must be set before ShowCurrent.
    _hasCurrentInteractableObjects = interactableObjects != nullptr;
    // Copying into the kept buffer reuses its room, so a frame that changes targets allocates nothing.
    if (interactableObjects)
        _currentInteractableObjects.assign(interactableObjects->begin(), interactableObjects->end());
    else
        _currentInteractableObjects.clear();
    ShowCurrent();
}

void InteractableSystem::Refresh() {
    ShowCurrent();
}

void InteractableSystem::SetInteractionWidgetVisibility(bool isVisible) {
    _isWidgetVisible = isVisible;
    if (_interactableButtonsWidget) _interactableButtonsWidget->SetWidgetVisibility(isVisible);
    WidgetVisibilityChangedEvent.Raise(isVisible);
}

bool InteractableSystem::HasInteractable(const IInteractable* target) const {
    if (!_hasCurrentInteractableObjects) return false;
    for (const IInteractable* current : _currentInteractableObjects)
        if (current == target) return true;
    return false;
}

bool InteractableSystem::IsSameInteractables(const std::vector<IInteractable*>* interactableObjects) const {
    const std::vector<IInteractable*>* current = CurrentInteractables();
    if (current == interactableObjects) return true;
    // Exactly one side is null here: going from nothing hit to an empty list counts as a change.
    if (!current || !interactableObjects) return false;
    return *current == *interactableObjects;
}

void InteractableSystem::ShowCurrent() {
    if (_interactableButtonsWidget) _interactableButtonsWidget->SetInteractable(CurrentInteractables());
    InteractablesShownEvent.Raise();
}

}  // namespace game
