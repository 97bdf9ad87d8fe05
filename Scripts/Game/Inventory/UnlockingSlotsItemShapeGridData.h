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

}  // namespace game
