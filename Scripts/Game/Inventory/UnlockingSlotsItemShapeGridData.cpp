/*
 * Decides which grid cells may take an item, on top of the framework's own placement test. Player
 * and chest grids lock a run of cells at the end and differ in where the locked count comes from;
 * the untaken-items grid opens or closes as a whole.
 */
#include "Scripts/Game/Inventory/UnlockingSlotsItemShapeGridData.h"

#include "Scripts/Game/Inventory/PlayerInventory.h"

namespace game {

bool UnlockingSlotsItemShapeGridData::IsSingularPositionAvailable(const eng::ItemInfo& info,
                                                                  eng::GridPosition cell,
                                                                  const eng::ItemStack* ignoredStack) const {
    // Every placement, first-fit search and room count of the framework asks this, moves included.
    return eng::ShapeGrid::IsSingularPositionAvailable(info, cell, ignoredStack) &&
           IsInventorySlotUnlocked(cell);
}

// With 30 cells and 9 locked, indexes 0 to 20 are open and 21 to 29 are locked. A negative index
// counts as locked.
bool UnlockingSlotsItemShapeGridData::IsInventorySlotUnlocked(eng::GridPosition cell) const {
    const int index = ToIndex(cell);
    return index >= 0 && index < CellCount() - LockedSlotsCount();
}

int PlayerInventoryItemShapeGridData::LockedSlotsCount() const {
    if (!_playerInventory) return 0;
    // Asked on each placement test, so a purchase takes effect without touching the grid. With 3
    // unlocked, 12 - 3 leaves 9 locked; a bad additional index counts as 0 unlocked and locks 12.
    const int unlocked = _isAdditionalInventory
                             ? _playerInventory->UnlockedSlotsCountQuiet(_additionalInventoryIndex)
                             : _playerInventory->UnlockedSlotsCount();
    return PlayerInventory::MaxLockedSlotsCount - unlocked;
}

void ChestItemShapeGridData::SetUnlockedSlotsCount(int unlocked) {
    // In a grid of 40 cells, 50 unlocked gives -10 and becomes 0 locked, while -5 gives 45 and
    // becomes 40.
    const int locked = CellCount() - unlocked;
    _lockedSlotsCount = locked < 0 ? 0 : (locked > CellCount() ? CellCount() : locked);
}

bool UnTakenItemsInventoryItemShapeGridData::IsSingularPositionAvailable(const eng::ItemInfo& info,
                                                                         eng::GridPosition cell,
                                                                         const eng::ItemStack* ignoredStack) const {
    return _isAllowAddingItems && eng::ShapeGrid::IsSingularPositionAvailable(info, cell, ignoredStack);
}

}  // namespace game
