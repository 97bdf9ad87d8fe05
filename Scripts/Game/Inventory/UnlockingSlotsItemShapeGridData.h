#pragma once

#include "engine/inventory/ShapeGrid.h"

namespace game {

class PlayerInventory;

// A grid whose last LockedSlotsCount cells, in cell order, take no item until they are bought.
class UnlockingSlotsItemShapeGridData : public eng::ShapeGrid {
public:
    using eng::ShapeGrid::ShapeGrid;

    bool IsSingularPositionAvailable(const eng::ItemInfo& info, eng::GridPosition cell,
                                     const eng::ItemStack* ignoredStack) const override;
    bool IsInventorySlotUnlocked(eng::GridPosition cell) const;

    virtual int LockedSlotsCount() const = 0;
};

// A grid of the player: the main one or additional inventory `additionalInventoryIndex`. Without its
// inventory (outside play) every cell is open.
class PlayerInventoryItemShapeGridData : public UnlockingSlotsItemShapeGridData {
public:
    PlayerInventoryItemShapeGridData(int width, int height, bool isAdditionalInventory = false,
                                     int additionalInventoryIndex = 0)
        : UnlockingSlotsItemShapeGridData(width, height),
          _isAdditionalInventory(isAdditionalInventory),
          _additionalInventoryIndex(additionalInventoryIndex) {}

    void SetPlayerInventory(const PlayerInventory* inventory) { _playerInventory = inventory; }
    int LockedSlotsCount() const override;

private:
    bool _isAdditionalInventory;
    int _additionalInventoryIndex;
    const PlayerInventory* _playerInventory = nullptr;
};

// The storage chest's grid: its last width x height - unlocked cells are locked; upgrades unlock more.
class ChestItemShapeGridData : public UnlockingSlotsItemShapeGridData {
public:
    using UnlockingSlotsItemShapeGridData::UnlockingSlotsItemShapeGridData;

    // Clamped to the grid: no negative locked count, none beyond the cells.
    void SetUnlockedSlotsCount(int unlocked);
    int TotalSlotsCount() const { return CellCount(); }
    int LockedSlotsCount() const override { return _lockedSlotsCount; }

private:
    int _lockedSlotsCount = 0;
};

// The holding grid of untaken items: the player may only take items out of it; only the untaken-items
// system puts items in, around its own adds and loads.
class UnTakenItemsInventoryItemShapeGridData : public eng::ShapeGrid {
public:
    using eng::ShapeGrid::ShapeGrid;

    void SetAllowAddingItem(bool allow) { _isAllowAddingItems = allow; }
    bool IsAllowAddingItem() const { return _isAllowAddingItems; }
    bool IsSingularPositionAvailable(const eng::ItemInfo& info, eng::GridPosition cell,
                                     const eng::ItemStack* ignoredStack) const override;

private:
    bool _isAllowAddingItems = false;
};

}  // namespace game
