/*
 * Consumes one unit of an item and applies its effect to the player's food, water or health.
 * SetPlayer comes first: it stores the player and turns the category names into registry pointers,
 * so the item database must be loaded by then. UseItem checks the item, its attribute and its
 * presence in the carried collections, picks the effect by category and removes the unit last.
 */
#include "Scripts/Game/Items/ItemUseProcessor.h"

#include <fmt/format.h>

#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

void ItemUseProcessor::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_foodConsumableItemCategory", _foodConsumableItemCategory);
    visitor.Field("_waterConsumableItemCategory", _waterConsumableItemCategory);
    visitor.Field("_healthRestoringItemCategory", _healthRestoringItemCategory);
}

const eng::ItemCategory* ItemUseProcessor::ResolveCategory(const std::string& name) const {
    // An empty name leaves that effect unset without an error line.
    if (name.empty()) return nullptr;
    const eng::ItemCategory* category = GetWorld().Service<eng::ItemRegistry>().FindCategory(name);
    if (!category) eng::Log::Error(fmt::format("ItemUseProcessor. Unknown item category '{}'", name));
    return category;
}

void ItemUseProcessor::SetPlayer(Player& player) {
    _player = &player;
    _foodCategory = ResolveCategory(_foodConsumableItemCategory);
    _waterCategory = ResolveCategory(_waterConsumableItemCategory);
    _healthCategory = ResolveCategory(_healthRestoringItemCategory);
}

// Tests the attribute alone. UseItem can still refuse the item when it is not carried or its
// category matches none of the resolved ones.
bool ItemUseProcessor::CanUseItem(const eng::ItemDefinition* item) const {
    int value = 0;
    return item && item->TryGetInt(UseAttributeName, value);
}

void ItemUseProcessor::UseItem(const eng::ItemDefinition* item, const eng::ItemInfo& info) {
    if (!item) {
        eng::Log::Error("UseItem. item is null");
        return;
    }
    int value = 0;
    if (!item->TryGetInt(UseAttributeName, value)) {
        eng::Log::Error("UseItem. Attribute 'ConsumableValue' is not exist at item '" + item->Name() + "'");
        return;
    }
    if (!_player || !_player->Inventory()) {
        eng::Log::Error("UseItem. The player is not set");
        return;
    }
    PlayerInventory& inventory = *_player->Inventory();
    // Only what the player carries is used up; an equipped item could not be removed and would be free.
    eng::ItemInfo one{item, 1, info.collection, info.stack, info.stackSerial};
    // The stack the caller pointed at is preferred. If it is not carried, for instance because the
    // item is equipped, any carried stack of the same item serves instead, and the bare info lets
    // the removal go by item, main collection first.
    if (!inventory.ContainsItemStack(one)) {
        if (!inventory.HasItem(*item)) {
            eng::Log::Error("UseItem. Item '" + item->Name() + "' is not in the inventory");
            return;
        }
        one = eng::ItemInfo{item, 1};
    }
    const eng::ItemCategory* category = item->Category();
    // The null test matters: an item without a category would otherwise equal an unset category
    // and count as food. Pointers are compared directly, so an item in a category below the
    // configured one does not match.
    if (category && category == _foodCategory) {
        // The player's bonus is added to the item's value: 20 with a bonus of 5 restores 25.
        // Healing below adds no bonus.
        _player->Food().Restore(static_cast<float>(value) +
                                _player->GetParameterValue(ParameterType::FoodEatingBonus));
    } else if (category && category == _waterCategory) {
        _player->Water().Restore(static_cast<float>(value) +
                                 _player->GetParameterValue(ParameterType::WaterEatingBonus));
    } else if (category && category == _healthCategory) {
        _player->Heal(static_cast<float>(value));
    } else {
        eng::Log::Error("UseItem. Item '" + item->Name() + "' is not used");
        // Returns ahead of the removal, so an item without a matching effect is not used up.
        return;
    }
    inventory.RemoveItemFromInventory(one);
}

}  // namespace game
