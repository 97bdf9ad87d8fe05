#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Inventory/InventoryGridSettings.h"
#include "Scripts/Game/Inventory/UnlockingSlotsItemShapeGridData.h"
#include "engine/core/Event.h"
#include "engine/inventory/Inventory.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
class ItemRegistry;
}  // namespace eng

namespace game {

class Game;

// The holding inventory for items given back that found no room: the player only takes them out.
class UnTakenItemsSystem : public eng::Component {
    ENG_COMPONENT("UnTakenItemsSystem")
    InventoryGridSettings _gridSize{8, 6};

    Game* _game = nullptr;
    eng::Inventory _inventory{"Untaken items"};
    eng::ItemCollection* _inventoryCollection = nullptr;
    std::unique_ptr<UnTakenItemsInventoryItemShapeGridData> _itemShapeGridData;
    const eng::ItemRegistry* _registry = nullptr;
    bool _isSubscribed = false;
    std::vector<eng::ItemInfo> _waiting;

public:
    static constexpr std::string_view InventoryCollectionMame = "Main";

    UnTakenItemsSystem();
    ~UnTakenItemsSystem() override;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PostStartGame();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    bool HasItems() const {
        return (_inventoryCollection && !_inventoryCollection->IsEmpty()) || !_waiting.empty();
    }
    // As much as the holding grid takes; the amount added.
    int AddItem(const eng::ItemDefinition& item, int amount);
    int AddItem(const eng::ItemInfo& info);

    // After every section has loaded: what a load could not place in its own grid comes here. What the
    // holding grid cannot place either waits, counted and saved with the holding inventory, and takes a
    // cell once one frees.
    void SettleCellLessStacks();
    // Into the holding grid as far as it takes; the rest waits for room. Nothing is dropped.
    void Keep(const eng::ItemDefinition& item, int amount);
    int CellLessStacksCount() const { return static_cast<int>(_waiting.size()); }
    const std::vector<eng::ItemInfo>& WaitingItems() const { return _waiting; }

    eng::ItemCollection* Collection() const { return _inventoryCollection; }
    UnTakenItemsInventoryItemShapeGridData* ItemShapeGridData() const { return _itemShapeGridData.get(); }

    // Whether the holding inventory has items after a change.
    eng::Event<bool> UnTakenItemsChangedEvent;

private:
    void Build();
    void OnChanged();
    void PlaceWaitingItems();

    eng::EventHandle _addedHandle;
    eng::EventHandle _removedHandle;
    eng::EventHandle _changedHandle;
};

}  // namespace game
