/*
 * Lets a mining source report an interaction by its id through a callback, leaving the collecting
 * to whoever called Init.
 */
#include "Scripts/Game/Mining/MiningSource.h"

#include "engine/content/FieldVisitor.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

void MiningSource::VisitFields(eng::FieldVisitor& visitor) {
    InteractableObject::VisitFields(visitor);
    visitor.Field("_item", _item);
    visitor.Field("_itemAmount", _itemAmount);
}

// Looked up by name on each call, so a change through SetItem takes effect at once.
const eng::ItemDefinition* MiningSource::Item() const {
    return GetWorld().Service<eng::ItemRegistry>().FindItem(std::string_view(_item));
}

void MiningSource::Interact() {
    // Before Init has set a callback, an interaction does nothing.
    if (_interactAction) _interactAction(_id);
}

void MiningSource::Init(int id, std::function<void(int)> interactAction) {
    _id = id;
    _interactAction = std::move(interactAction);
}

// These values are only exposed as fields; no method here acts on them.
void MiningGroupPositionRandomizer::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_distanceRange", _distanceRange);
    visitor.Field("_rotateSelf", _rotateSelf);
    visitor.Field("_alignToTerrainAfterPosition", _alignToTerrainAfterPosition);
    visitor.Field("_rotateChildes", _rotateChildes);
}

}  // namespace game
