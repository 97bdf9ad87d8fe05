#pragma once

#include <string>
#include <vector>

#include "Scripts/Game/Items/AmountItem.h"
#include "engine/content/FieldVisitor.h"

namespace eng {
class ItemRegistry;
}  // namespace eng

namespace game {

// One level of a chest: how many grid cells it opens and what the upgrade to it costs.
struct ChestUpgradeData {
    int _unlockedSlotsCount = 0;
    std::vector<AmountItem> _ingredientItems;
    int _keysPrice = 0;

    void VisitFields(eng::FieldVisitor& visitor) {
        visitor.Field("_unlockedSlotsCount", _unlockedSlotsCount);
        visitor.Field("_ingredientItems", _ingredientItems);
        visitor.Field("_keysPrice", _keysPrice);
    }
};

// A chest's levels: entry 0 is the starting level, entry i the level the i-th upgrade reaches.
class ChestData {
public:
    std::string _name = "MainChestData";
    std::vector<ChestUpgradeData> _upgrades;

    void VisitFields(eng::FieldVisitor& visitor) {
        visitor.Field("_name", _name);
        visitor.Field("_upgrades", _upgrades);
    }

    int MaxLevelIndex() const { return static_cast<int>(_upgrades.size()) - 1; }
    // None, with an error line, outside 0..MaxLevelIndex.
    const ChestUpgradeData* GetUpgrade(int levelIndex) const;
    // Resolves every ingredient; an unknown one logs and is dropped, so no upgrade asks for nothing named.
    void Resolve(const eng::ItemRegistry& registry);
};

}  // namespace game
