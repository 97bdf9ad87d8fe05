#pragma once

#include <memory>
#include <string_view>

#include "Scripts/Game/Inventory/InventoryGridSettings.h"
#include "engine/core/Event.h"
#include "engine/inventory/Inventory.h"
#include "engine/inventory/ShapeGrid.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Rewards that did not fit, and whatever a load could not place, wait here until the player takes them.
class PlayerInventoryTrash : public eng::Component {
    ENG_COMPONENT("PlayerInventoryTrash")
    InventoryGridSettings _trashShapeGridData;
    eng::Inventory _trashInventory{"Trash"};
    std::unique_ptr<eng::ShapeGrid> _trashGrid;
    eng::ItemCollection* _trashCollection = nullptr;
    bool _isSubscribed = false;

public:
    static constexpr std::string_view TrashCollectionMame = "Main";

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Builds the trash inventory and its grid at the size the scene set.
    void Init();
    void PostStartGame();
    // Before Init, for tools and tests.
    void SetGridSettings(InventoryGridSettings settings) { _trashShapeGridData = settings; }

    // As much as the trash takes.
    int AddItemsToTrash(const eng::ItemInfo& info);
    bool HasItemsInTrash() const { return _trashCollection && !_trashCollection->IsEmpty(); }
    void RemoveItemsFromTrash();

    eng::Inventory& TrashInventory() { return _trashInventory; }
    const eng::Inventory& TrashInventory() const { return _trashInventory; }
    eng::ShapeGrid* TrashShapeGridData() const { return _trashGrid.get(); }
    eng::ItemCollection* TrashCollection() const { return _trashCollection; }

    // Whether the trash holds items after the change.
    eng::Event<bool> TrashItemsChangedEvent;
};

}  // namespace game
