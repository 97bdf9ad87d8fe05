#pragma once

#include <vector>

namespace game {

class Game;
class IInteractable;

// What the interaction system asks of the heads-up display's interaction buttons: the one place where the
// buttons plug in.
class IInteractableButtonsWidget {
public:
    virtual ~IInteractableButtonsWidget() = default;
    virtual void Init(Game& game) = 0;
    // Null for no target under the view, which is not the same as an empty list.
    virtual void SetInteractable(const std::vector<IInteractable*>* interactables) = 0;
    virtual void SetWidgetVisibility(bool isVisible) = 0;
};

}  // namespace game
