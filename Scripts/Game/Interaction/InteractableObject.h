#pragma once

#include "Scripts/Game/Interaction/IInteractable.h"
#include "engine/scene/Component.h"

namespace game {

// The base of the targets placed in the scene. The buttons go by the scene's UI type; the default type
// only says what the kind usually shows.
class InteractableObject : public eng::Component, public IInteractable {
protected:
    InteractableUIType _uiType = InteractableUIType::NotSet;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    InteractableUIType UIType() const override { return _uiType; }
    eng::SceneObject* SelfObject() const override;
    virtual InteractableUIType DefaultUIType() const = 0;
    void Interact() override = 0;

    void SetUIType(InteractableUIType uiType) { _uiType = uiType; }
};

}  // namespace game
