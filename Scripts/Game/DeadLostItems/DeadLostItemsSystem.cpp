#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/core/Log.h"
#include "engine/inventory/EquipmentSlotCollection.h"

namespace game {

void DeadLostItemsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("DeadLostItemsSystem is a placeholder");
}

zenk::game::dictionary_json::SaveMap DeadLostItemsSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void DeadLostItemsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

void DeadLostItemsSystem::CopyAllItemsAtPlayerDeath() {
    Player* player = _game ? _game->GetPlayer() : nullptr;
    PlayerInventory* inventory = player ? player->Inventory() : nullptr;
    if (!inventory) {
        eng::Log::Error("DeadLostItemsSystem. CopyAllItemsAtPlayerDeath: there is no player inventory");
        return;
    }
    std::vector<const eng::ItemCollection*> collections;
    collections.push_back(inventory->EquipmentCollection());
    collections.push_back(inventory->InventoryCollection());
    for (const eng::ItemCollection* collection : inventory->AdditionalInventoryCollections())
        if (inventory->IsCarriedCollection(collection)) collections.push_back(collection);
    std::vector<LostItem> items;
    std::vector<eng::ItemInfo> stacks;
    for (const eng::ItemCollection* collection : collections) {
        if (!collection) continue;
        stacks.clear();
        collection->GetItemInfos(stacks);
        for (const eng::ItemInfo& stack : stacks)
            if (stack.item && stack.amount > 0) items.push_back({stack.item, stack.amount});
    }
    if (items.empty()) return;
    _slotItems = std::move(items);
    _hasSlot = true;
    eng::Log::Info(fmt::format(
        "DeadLostItemsSystem. CopyAllItemsAtPlayerDeath: {} stacks kept in memory; lost-items slots are not "
        "built yet",
        _slotItems.size()));
}

}  // namespace game
