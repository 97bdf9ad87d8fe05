#pragma once

#include "Scripts/Game/Interaction/InteractableUIType.h"

namespace eng {
class SceneObject;
}

namespace game {

// Something in the world the player can act on by looking at it.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual InteractableUIType UIType() const = 0;
    // The target's scene object, the context of its log lines.
    virtual eng::SceneObject* SelfObject() const = 0;
    virtual void Interact() = 0;
};

}  // namespace game
