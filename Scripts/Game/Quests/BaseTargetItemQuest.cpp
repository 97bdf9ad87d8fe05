/*
 * Completes a quest once the player holds the target item or something it upgrades into. While
 * active, the quest listens to the inventory and the equipment, and each change asks CanComplete
 * again, which the concrete quest supplies. The item search climbs the upgrade chain through a
 * function installed by OnInit. Two static helpers turn item names into definitions.
 */
#include "Scripts/Game/Quests/BaseTargetItemQuest.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Upgrade/UpgradeRecipe.h"
#include "Scripts/Game/Upgrade/UpgradeSystem.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

namespace {
// The content refuses cyclic upgrade chains; the walk stops anyway rather than trust that forever.
constexpr int MaxUpgradeDepth = 32;
}  // namespace

void BaseTargetItemQuest::OnInit(Game& game) {
    Player* player = game.GetPlayer();
    // Without a player both pointers are null, and the methods here then find nothing and
    // subscribe to nothing.
    InitItems(player ? player->Inventory() : nullptr, player ? player->Equipment() : nullptr);
    // Asked at each test: the upgrade system loads its recipes after the quests are set up.
    UpgradeSystem* upgrades = game.GetUpgradeSystem();
    // With no upgrade function set, only the item itself counts.
    if (!upgrades) return;
    // The function keeps a raw pointer, so the upgrade system must outlive every item test of this
    // quest.
    SetNextUpgrade([upgrades](const eng::ItemDefinition& item) -> const eng::ItemDefinition* {
        const UpgradeRecipe* recipe = nullptr;
        if (!upgrades->TryGetNextUpgradeRecipeForItem(&item, recipe) || !recipe) return nullptr;
        return recipe->OutputItem().ItemDefinition();
    });
}

void BaseTargetItemQuest::InitItems(PlayerInventory* playerInventory, PlayerEquipment* playerEquipment) {
    _playerInventory = playerInventory;
    _playerEquipment = playerEquipment;
}

void BaseTargetItemQuest::OnActivate() {
    if (_playerInventory)
        _inventoryHandle =
            _playerInventory->InventoryItemsChangedEvent.Add(this, &BaseTargetItemQuest::OnInventoryItemsChanged);
    if (_playerEquipment)
        _equipmentHandle =
            _playerEquipment->EquipmentItemsChangedEvent.Add(this, &BaseTargetItemQuest::OnInventoryItemsChanged);
}

// Quest::ForceUnsubscribe also calls this for quests that were never activated, so the handles may
// be unset here.
void BaseTargetItemQuest::OnComplete() {
    if (_playerInventory) _playerInventory->InventoryItemsChangedEvent.Remove(&_inventoryHandle);
    if (_playerEquipment) _playerEquipment->EquipmentItemsChangedEvent.Remove(&_equipmentHandle);
}

void BaseTargetItemQuest::OnInventoryItemsChanged() {
    // Complete calls OnComplete, which removes this very handler while its event is still being
    // raised.
    if (CanComplete()) Complete();
}

bool BaseTargetItemQuest::HasItem(const eng::ItemDefinition* item) const {
    return item && HasItemAt(*item, 0);
}

// _onlyEquipped rules out the inventory for the upgrades too. If A upgrades to B and B to C, a
// player wearing C satisfies A: A fails at depth 0, B at depth 1, and C is found at depth 2.
bool BaseTargetItemQuest::HasItemAt(const eng::ItemDefinition& item, int depth) const {
    if (!_onlyEquipped && _playerInventory && _playerInventory->HasItem(item)) return true;
    if (_playerEquipment && _playerEquipment->HasItem(item)) return true;
    return HasMoreLevelUpgrade(item, depth);
}

bool BaseTargetItemQuest::HasMoreLevelUpgrade(const eng::ItemDefinition& item, int depth) const {
    // The item at depth 32 is still tested but not followed further, so a search looks at no more
    // than 33 definitions.
    if (!_nextUpgrade || depth >= MaxUpgradeDepth) return false;
    const eng::ItemDefinition* next = _nextUpgrade(item);
    return next && HasItemAt(*next, depth + 1);
}

// Null entries among the alternatives count as not held.
bool BaseTargetItemQuest::HasAnyItem(const eng::ItemDefinition* item,
                                     const std::vector<const eng::ItemDefinition*>& sameItems) const {
    if (HasItem(item)) return true;
    for (const eng::ItemDefinition* same : sameItems)
        if (HasItem(same)) return true;
    return false;
}

const eng::ItemDefinition* BaseTargetItemQuest::ResolveItem(eng::ItemRegistry* registry, const std::string& name,
                                                            std::string_view quest) {
    // An empty name means that no item was set and gives null without an error, as does a missing
    // registry.
    if (name.empty() || !registry) return nullptr;
    const eng::ItemDefinition* item = registry->FindItem(std::string_view(name));
    if (!item) eng::Log::Error(std::string(quest) + ". Unknown item '" + name + "'");
    return item;
}

// Names that do not resolve are dropped: the result holds no nulls, but may be shorter than the
// list of names, so positions need not match.
std::vector<const eng::ItemDefinition*> BaseTargetItemQuest::ResolveItems(eng::ItemRegistry* registry,
                                                                          const std::vector<std::string>& names,
                                                                          std::string_view quest) {
    std::vector<const eng::ItemDefinition*> items;
    for (const std::string& name : names)
        if (const eng::ItemDefinition* item = ResolveItem(registry, name, quest)) items.push_back(item);
    return items;
}

}  // namespace game
