#pragma once

#include <string_view>

#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "engine/core/Event.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class PlayerInventory;

// The equipped items: their oxygen and speed bonuses, and the equip sound.
class PlayerEquipment : public eng::Component {
    ENG_COMPONENT("PlayerEquipment")
    PlayerInventory* _inventory = nullptr;
    eng::AudioClip* _equipSound = nullptr;
    eng::EquipmentSlotCollection* _equipmentCollection = nullptr;
    AudioSystem* _audioSystem = nullptr;
    bool _isSubscribed = false;

public:
    static constexpr std::string_view EquipmentCollectionMame = PlayerInventory::EquipmentCollectionMame;
    static constexpr std::string_view OxygenAttribute = "OxygenAmount";
    static constexpr std::string_view SpeedAttribute = ItemsHelper::MoveSpeedAttributeName;

    void VisitFields(eng::FieldVisitor& visitor) override;

    // After the inventory has built its collections.
    void Init(Game& game);
    void InitStandalone(PlayerInventory& inventory);
    void PostStartGame();

    bool HasItem(const eng::ItemDefinition& item) const;
    // Whether the slot this item would go to is taken already.
    bool HasAnyItemAtSlot(const eng::ItemDefinition& item) const;
    bool TryAddToEmptySlot(const eng::ItemInfo& info);

    float GetEquippedOxygenBonus() const { return GetEquippedItemsBonus(OxygenAttribute); }
    float GetEquippedMoveSpeedBonus() const { return GetEquippedItemsBonus(SpeedAttribute); }
    // Once per equipped stack: the float attribute of that name, else the int one.
    float GetEquippedItemsBonus(std::string_view attribute) const;

    eng::EquipmentSlotCollection* EquipmentCollection() const { return _equipmentCollection; }

    eng::Event<> EquipmentItemsChangedEvent;

private:
    void Bind(PlayerInventory& inventory);
    void OnEquipmentChanged();
};

}  // namespace game
