#pragma once

#include <vector>

namespace eng {
class Inventory;
}  // namespace eng

namespace game {

class AmountItem;
class ChestItemShapeGridData;

// What the inventory window needs of a storage chest to show it and upgrade it.
class IChest {
public:
    virtual ~IChest() = default;
    virtual bool IsUpgradeAvailable() const = 0;
    virtual int UnlockedSlotsCount() const = 0;
    virtual eng::Inventory& Inventory() = 0;
    virtual ChestItemShapeGridData* ItemShapeGridData() = 0;
    virtual std::vector<AmountItem> NextUpgradeIngredientItems() const = 0;
    virtual int NextUpgradeKeysPrice() const = 0;
    virtual void Upgrade() = 0;
    virtual void Prepare() = 0;
};

}  // namespace game
