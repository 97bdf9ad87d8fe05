/*
 * Gives access to the equipment collection of a player inventory, sums item attributes over it and
 * announces its changes. One of the two init methods must run after the inventory is built,
 * because that is when the collection is looked up. PostStartGame then subscribes to it, and until
 * a collection is bound the queries answer false or zero.
 */
#include "Scripts/Game/Inventory/PlayerEquipment.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void PlayerEquipment::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_inventory", _inventory);
    visitor.Field("_equipSound", _equipSound);
}

void PlayerEquipment::Init(Game& game) {
    _audioSystem = game.GetAudioSystem();
    if (!_inventory) {
        eng::Log::Error("PlayerEquipment. The inventory is not set");
        return;
    }
    Bind(*_inventory);
}

void PlayerEquipment::InitStandalone(PlayerInventory& inventory) {
    // No audio system is set on this path, so changes raise the event without a sound.
    _inventory = &inventory;
    Bind(inventory);
}

void PlayerEquipment::Bind(PlayerInventory& inventory) {
    _equipmentCollection = inventory.Inventory().FindEquipmentCollection(EquipmentCollectionMame);
}

void PlayerEquipment::PostStartGame() {
    // Repeated calls must not add the handlers twice, or one change would raise the event and play
    // the sound twice.
    if (_isSubscribed || !_equipmentCollection) return;
    _isSubscribed = true;
    _equipmentCollection->ItemAddedEvent.Add([this](const eng::ItemInfo&) { OnEquipmentChanged(); });
    _equipmentCollection->ItemRemovedEvent.Add([this](const eng::ItemInfo&) { OnEquipmentChanged(); });
}

void PlayerEquipment::OnEquipmentChanged() {
    EquipmentItemsChangedEvent.Raise();
    if (_audioSystem && _equipSound) _audioSystem->PlaySound(_equipSound);
}

bool PlayerEquipment::HasItem(const eng::ItemDefinition& item) const {
    return _equipmentCollection && _equipmentCollection->Contains(item);
}

bool PlayerEquipment::HasAnyItemAtSlot(const eng::ItemDefinition& item) const {
    return _equipmentCollection && _equipmentCollection->HasItemAtSlotFor(item);
}

bool PlayerEquipment::TryAddToEmptySlot(const eng::ItemInfo& info) {
    if (!_equipmentCollection || !info.item || HasAnyItemAtSlot(*info.item)) return false;
    // Adds a single piece whatever amount the info carries.
    return _equipmentCollection->Add(*info.item, 1) == 1;
}

float PlayerEquipment::GetEquippedItemsBonus(std::string_view attribute) const {
    if (!_equipmentCollection) return 0.0f;
    float sum = 0.0f;
    for (const eng::ItemStack* stack : _equipmentCollection->Stacks()) {
        const eng::ItemDefinition* item = stack->Item();
        if (!item) continue;
        float value = 0.0f;
        int whole = 0;
        // The stack amount is not multiplied in. Stacks with a float 1.5 and an int 2 give 3.5,
        // and an item with neither attribute adds nothing.
        if (item->TryGetFloat(attribute, value))
            sum += value;
        else if (item->TryGetInt(attribute, whole))
            sum += static_cast<float>(whole);
    }
    return sum;
}

}  // namespace game
