#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Inventory/InventoryGridSettings.h"
#include "Scripts/Game/Inventory/UnlockingSlotsItemShapeGridData.h"
#include "Scripts/Game/Items/ItemPassiveEffectType.h"
#include "Scripts/Game/Player/ItemUsableType.h"
#include "engine/core/Event.h"
#include "engine/inventory/Inventory.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemRegistry;
}  // namespace eng

namespace game {

class AmountItem;
class Game;
class PlayerInventoryTrash;

// The game's rules over the player's items: the main collection, the additional inventories the player owns,
// the equipment, the trash, keys-bought grid slots, all-or-nothing adds and removals across collections.
//
// Carried collections: main, then additional 0, 1, ... below the owned count. All held items: the carried
// collections, then the equipment. Searches stop at the first hit in that order; sums walk all of it.
class PlayerInventory : public eng::Component {
    ENG_COMPONENT("PlayerInventory")
    InventoryGridSettings _inventoryShapeGridData;
    std::vector<InventoryGridSettings> _inventoryShapeGridDatas;
    std::vector<EquipmentSlotSettings> _equipmentSlots;
    PlayerInventoryTrash* _trash = nullptr;
    int _availableAdditionalInventoriesCount = 0;
    int _unlockedSlotsCount = DefaultUnlockedSlots;
    std::vector<int> _unlockedSlotsCounts;

    eng::Inventory _inventory{"Player"};
    std::vector<std::unique_ptr<eng::Inventory>> _inventories;
    std::unique_ptr<PlayerInventoryItemShapeGridData> _mainGrid;
    std::vector<std::unique_ptr<PlayerInventoryItemShapeGridData>> _additionalGrids;
    eng::ItemCollection* _inventoryCollection = nullptr;
    eng::EquipmentSlotCollection* _equipmentCollection = nullptr;
    std::vector<eng::ItemCollection*> _additionalInventoryCollections;
    const eng::ItemRegistry* _registry = nullptr;
    Game* _game = nullptr;
    bool _isBuilt = false;
    bool _isSubscribed = false;

public:
    static constexpr int MaxLockedSlotsCount = 12;
    static constexpr int DefaultUnlockedSlots = 0;
    static constexpr std::string_view PassiveEffectValueName = "PassiveEffectValue";
    static constexpr std::string_view InventoryCollectionMame = "Main";
    static constexpr std::string_view EquipmentCollectionMame = "Equipped";
    static constexpr std::string_view UnlockSlotPlacement = "Unlock Inventory Slot";

    PlayerInventory();
    ~PlayerInventory() override;

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Builds the collections and grids at the sizes the scene set; equipment slots find their categories in
    // the world's item registry, so the item database must be loaded first.
    void Init(Game& game);
    void InitStandalone();
    // What the scene would set, for tools and tests; before Init.
    void Configure(InventoryGridSettings mainGrid, std::vector<InventoryGridSettings> additionalGrids,
                   std::vector<EquipmentSlotSettings> equipmentSlots, PlayerInventoryTrash* trash);
    void PostStartGame();

    // Queries over the carried collections (never the equipment).
    bool HasItem(const eng::ItemDefinition& item) const;
    bool ContainsItemStack(const eng::ItemInfo& stack) const;
    int GetItemAmount(const eng::ItemDefinition& item) const;
    // Whether this collection is one whose items the player carries (main or an owned additional one).
    bool IsCarriedCollection(const eng::ItemCollection* collection) const;

    int GetEquippedItemAmount(const eng::ItemDefinition& item) const;
    // The first equipped stack of that category or one below it; no item when none.
    eng::ItemInfo GetEquippedItem(const eng::ItemCategory& category) const;

    // Over all held items, equipment included: what holding an item enables.
    bool HasItemUsableTypeInInventory(ItemUsableType type) const;
    // The whole first stack of that type among all held items; amount 0 when none.
    eng::ItemInfo GetUsableItemInInventory(ItemUsableType type) const;
    // The same among the carried collections only: for an item that is used up, since an equipped one
    // cannot be removed by RemoveItemFromInventory and would be used for free.
    eng::ItemInfo GetUsableItemInCarriedCollections(ItemUsableType type) const;
    float GetItemsPassiveEffectValue(ItemPassiveEffectType type) const;
    std::vector<eng::ItemInfo> GetAllItems() const;

    int AvailableAdditionalInventoriesCount() const { return _availableAdditionalInventoriesCount; }
    int AdditionalInventoriesCount() const { return static_cast<int>(_inventories.size()); }
    int UnlockedSlotsCount() const { return _unlockedSlotsCount; }
    // 0, with an error line, for a bad index.
    int GetUnlockedSlotsCount(int index) const;
    // The same without the error line, for the grids that ask on every placement.
    int UnlockedSlotsCountQuiet(int index) const;
    int NextUnlockSlotPrice() const { return _unlockedSlotsCount + 1; }
    // 99, with an error line, for a bad index.
    int GetNextUnlockSlotPrice(int index) const;

    eng::Inventory& Inventory() { return _inventory; }
    const eng::Inventory& Inventory() const { return _inventory; }
    eng::ItemCollection* InventoryCollection() const { return _inventoryCollection; }
    eng::EquipmentSlotCollection* EquipmentCollection() const { return _equipmentCollection; }
    std::span<eng::ItemCollection* const> AdditionalInventoryCollections() const {
        return _additionalInventoryCollections;
    }
    eng::Inventory* AdditionalInventory(int index) const;
    PlayerInventoryItemShapeGridData* InventoryShapeGridData() const { return _mainGrid.get(); }
    PlayerInventoryItemShapeGridData* AdditionalShapeGridData(int index) const;
    PlayerInventoryTrash* Trash() const { return _trash; }

    // All or nothing: the whole amount goes into the first carried collection that takes all of it.
    bool CanAddItemToInventory(const eng::ItemInfo& info) const;
    bool TryAddItemToInventory(const eng::ItemInfo& info, bool withAnimation);
    bool TryAddItemToEquipment(const eng::ItemInfo& info);
    // By the info's own stack first, then by its item; answers how many went.
    int RemoveItemFromInventory(const eng::ItemInfo& info);
    // Up to amount, main first, then the owned additional collections.
    int RemoveItemFromInventory(const eng::ItemDefinition& item, int amount);
    void RemoveItemsFromInventory(std::span<const AmountItem> items);
    bool RemoveItemFromEquipment(const eng::ItemDefinition& item);
    // Main and every additional collection, owned or not; equipment and trash stay.
    void RemoveAllItemsFromInventory();

    void IncreaseUnlockedSlotsCount();
    void IncreaseUnlockedSlotsCount(int index);
    // Within 0..12: the count comes back from the store after a progress reset.
    void SetUnlockedSlotsCount(int count);
    // Entries beyond the additional inventories are ignored.
    void SetAvailableAdditionalInventoriesCount(int count, std::span<const int> unlockedSlotsCounts);
    void AddAvailableAdditionalInventory();

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    eng::Event<> InventoryItemsChangedEvent;
    eng::Event<> AdditionalInventoriesCountChangedEvent;

private:
    void Build();
    int CarriedAdditionalCount() const;
    template <class Fn>
    bool AnyHeldStack(Fn&& fn) const;
    eng::ItemInfo FindUsable(ItemUsableType type, bool withEquipment) const;
    bool IsValidAdditionalIndex(int index) const;

    void ShowNotEnoughSpaceAtInventoryMessage();
    // The claimed item's icon flying to the inventory button.
    void FlyClaimedItem(const eng::ItemDefinition& item);
    void LogAnalyticsGameEvent(std::string_view name, std::string_view value);
};

}  // namespace game
