#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class IInteractable;
class IInteractableButtonsWidget;

// Keeps the interaction targets under the active body's view and hands them to the interaction buttons.
// "None" (nothing hit) and an empty list (something without targets hit) are told apart, as the buttons
// see them.
class InteractableSystem : public eng::Component {
    ENG_COMPONENT("InteractableSystem")
    IInteractableButtonsWidget* _interactableButtonsWidget = nullptr;
    std::vector<IInteractable*> _currentInteractableObjects;
    bool _hasCurrentInteractableObjects = false;
    bool _isWidgetVisible = true;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);

    // Null for none. A list equal to the current one, target by target and in order, changes nothing.
    void SetInteractable(const std::vector<IInteractable*>* interactableObjects);
    // Hands the current targets to the buttons again.
    void Refresh();
    void SetInteractionWidgetVisibility(bool isVisible);
    // The target is one of the current ones (the same object).
    bool HasInteractable(const IInteractable* target) const;
    bool IsSameInteractables(const std::vector<IInteractable*>* interactableObjects) const;

    // What the buttons show: null for none.
    const std::vector<IInteractable*>* CurrentInteractables() const {
        return _hasCurrentInteractableObjects ? &_currentInteractableObjects : nullptr;
    }
    bool IsWidgetVisible() const { return _isWidgetVisible; }
    IInteractableButtonsWidget* InteractableButtonsWidget() const { return _interactableButtonsWidget; }
    void SetInteractableButtonsWidget(IInteractableButtonsWidget* widget) {
        _interactableButtonsWidget = widget;
    }

    // Raised each time the targets are handed to the buttons: on a change and on Refresh.
    eng::Event<> InteractablesShownEvent;
    eng::Event<bool> WidgetVisibilityChangedEvent;

private:
    void ShowCurrent();
};

}  // namespace game
