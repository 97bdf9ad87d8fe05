#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Game/Quests/Quest.h"
#include "engine/core/Event.h"

namespace eng {
class ItemDefinition;
class ItemRegistry;
}  // namespace eng

namespace game {

class PlayerEquipment;
class PlayerInventory;

// A quest whose goal is to hold an item: carried or worn, or any upgraded version of it.
class BaseTargetItemQuest : public Quest {
public:
    // The item an upgrade makes of this one, or none: how an upgraded version still counts as the item.
    using NextUpgrade = std::function<const eng::ItemDefinition*(const eng::ItemDefinition&)>;

    void SetNextUpgrade(NextUpgrade nextUpgrade) { _nextUpgrade = std::move(nextUpgrade); }
    // Without a game, for tests.
    void InitItems(PlayerInventory* playerInventory, PlayerEquipment* playerEquipment);
    bool HasItem(const eng::ItemDefinition* item) const;
    // Scene fields name items; they resolve once the registry is there. An unknown name logs an error.
    static const eng::ItemDefinition* ResolveItem(eng::ItemRegistry* registry, const std::string& name,
                                                  std::string_view quest);
    static std::vector<const eng::ItemDefinition*> ResolveItems(eng::ItemRegistry* registry,
                                                                const std::vector<std::string>& names,
                                                                std::string_view quest);

protected:
    bool _onlyEquipped = false;
    PlayerInventory* _playerInventory = nullptr;
    PlayerEquipment* _playerEquipment = nullptr;

    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    void PerSecProcess() override {}
    void OnInventoryItemsChanged();
    // The first of the item and its alternatives that is held.
    bool HasAnyItem(const eng::ItemDefinition* item, const std::vector<const eng::ItemDefinition*>& sameItems) const;

private:
    NextUpgrade _nextUpgrade;
    eng::EventHandle _inventoryHandle;
    eng::EventHandle _equipmentHandle;

    bool HasMoreLevelUpgrade(const eng::ItemDefinition& item, int depth) const;
    bool HasItemAt(const eng::ItemDefinition& item, int depth) const;
};

}  // namespace game
