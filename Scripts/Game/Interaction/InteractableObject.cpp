/*
 * Exposes the UI type to the field visitor and gives the component's own scene object as the
 * target's object.
 */
#include "Scripts/Game/Interaction/InteractableObject.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace game {

void InteractableObject::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_uiType", _uiType);
}

eng::SceneObject* InteractableObject::SelfObject() const {
    return &Object();
}

}  // namespace game
