/*
 * Keeps the trash collection on its own shape grid and tells listeners, after an add or a removal,
 * whether it still holds items. Init must run before PostStartGame, which does nothing without a
 * collection.
 */
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"

#include "engine/content/FieldVisitor.h"

namespace game {

void PlayerInventoryTrash::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_trashShapeGridData", _trashShapeGridData);
}

void PlayerInventoryTrash::Init() {
    // A second call would add another collection and replace the grid that others may point to.
    if (_trashCollection) return;
    _trashCollection = _trashInventory.AddCollection(std::string(TrashCollectionMame));
    _trashGrid = std::make_unique<eng::ShapeGrid>(_trashShapeGridData._width, _trashShapeGridData._height);
    _trashGrid->Bind(_trashCollection);
}

void PlayerInventoryTrash::PostStartGame() {
    if (_isSubscribed || !_trashCollection) return;
    _isSubscribed = true;
    // The flag is read from the collection at that moment: removing one of two stacks still
    // reports true.
    _trashCollection->ItemAddedEvent.Add(
        [this](const eng::ItemInfo&) { TrashItemsChangedEvent.Raise(HasItemsInTrash()); });
    _trashCollection->ItemRemovedEvent.Add(
        [this](const eng::ItemInfo&) { TrashItemsChangedEvent.Raise(HasItemsInTrash()); });
}

int PlayerInventoryTrash::AddItemsToTrash(const eng::ItemInfo& info) {
    return _trashCollection ? _trashCollection->Add(info) : 0;
}

void PlayerInventoryTrash::RemoveItemsFromTrash() {
    if (_trashCollection) _trashCollection->RemoveAll();
}

}  // namespace game
