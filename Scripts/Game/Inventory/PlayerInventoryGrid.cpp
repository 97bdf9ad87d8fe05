/*
 * Draws one player grid, main or additional, and lets the player buy its locked cells with keys.
 * Init looks up the systems and hands the grid view its shape grid; Refresh paints the cells from
 * the unlocked count that PlayerInventory holds. A click on the cell offered for sale arrives in
 * OnUnlockClicked, which asks Player to unlock and then refreshes. Init takes the shape grid
 * pointer once, so the inventory must have built its grids before that.
 */
#include "Scripts/Game/Inventory/PlayerInventoryGrid.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Inventory/InventorySlotView.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/UsableItemShapeItemView.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/inventory/ItemGridView.h"

namespace game {

void PlayerInventoryGrid::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_isAdditionalInventory", _isAdditionalInventory);
    visitor.Field("_additionalInventoryIndex", _additionalInventoryIndex);
    visitor.Field("_itemShapeGrid", _itemShapeGrid);
    visitor.Field("_slots", _slots);
    visitor.Field("_lockingSlots", _lockingSlots);
    visitor.Field("_unlockSound", _unlockSound);
}

void PlayerInventoryGrid::Init(Game& game) {
    _audioSystem = game.GetAudioSystem();
    _player = game.GetPlayer();
    _playerInventory = _player ? _player->Inventory() : nullptr;
    _uiSystem = game.GetUI();
    if (!_itemShapeGrid || !_playerInventory) return;
    _itemShapeGrid->IconOf = [](const eng::ItemDefinition& item) {
        return std::string(ItemsHelper::GetItemIcon(item));
    };
    // Subscribed ahead of SetGrid, so views drawn from that call onward already reach
    // OnItemViewDrawn.
    _itemShapeGrid->ItemViewDrawnEvent.Add(this, &PlayerInventoryGrid::OnItemViewDrawn);
    _itemShapeGrid->SetGrid(_isAdditionalInventory
                                ? _playerInventory->AdditionalShapeGridData(_additionalInventoryIndex)
                                : _playerInventory->InventoryShapeGridData());
}

int PlayerInventoryGrid::UnlockedCount() const {
    if (!_playerInventory) return 0;
    return _isAdditionalInventory ? _playerInventory->GetUnlockedSlotsCount(_additionalInventoryIndex)
                                  : _playerInventory->UnlockedSlotsCount();
}

// The plain cells are reset first and the lockable ones painted after them, so a cell listed in
// both ends up with its lock state.
void PlayerInventoryGrid::Refresh() {
    for (InventorySlotView* slot : _slots)
        if (slot) slot->SetNormalState();
    const int unlocked = UnlockedCount();
    // With 3 unlocked, cells 0 to 2 are normal, cell 3 is offered for 4 keys in the main grid, and
    // cells from 4 on are locked. Once the count reaches the list size no cell is offered. An
    // empty entry is skipped but keeps its index, so the cells after it do not shift.
    for (int i = 0; i < static_cast<int>(_lockingSlots.size()); ++i) {
        InventorySlotView* slot = _lockingSlots[static_cast<std::size_t>(i)];
        if (!slot) continue;
        if (i < unlocked) {
            slot->SetNormalState();
        } else if (i == unlocked) {
            const int price = _isAdditionalInventory
                                  ? _playerInventory->GetNextUnlockSlotPrice(_additionalInventoryIndex)
                                  : _playerInventory->NextUnlockSlotPrice();
            // The price passed here is for the slot to show; the click asks the inventory for it
            // again. The callback captures this grid, so the slot must not call it after the grid
            // is gone.
            slot->SetReadyToUnlockState(price, [this] { OnUnlockClicked(); });
        } else {
            slot->SetLockedState();
        }
    }
    if (_itemShapeGrid) _itemShapeGrid->Redraw();
}

void PlayerInventoryGrid::PerFrameProcess() {
    for (InventorySlotView* slot : _slots)
        if (slot) slot->PerFrameProcess();
    for (InventorySlotView* slot : _lockingSlots)
        if (slot) slot->PerFrameProcess();
}

void PlayerInventoryGrid::OnUnlockClicked() {
    if (!_player || !_playerInventory) return;
    const int price = _isAdditionalInventory ? _playerInventory->GetNextUnlockSlotPrice(_additionalInventoryIndex)
                                             : _playerInventory->NextUnlockSlotPrice();
    // Having exactly the price is enough: 4 keys buy a cell that costs 4. With fewer, the buy
    // window gets the full price, not the shortfall, and the grid stays as it is.
    if (_player->Keys() < price) {
        if (_uiSystem) _uiSystem->OpenBuyKeysWindow(price, std::string(PlayerInventory::UnlockSlotPlacement));
    } else {
        if (_isAdditionalInventory)
            _player->UnlockAdditionalInventorySlot(_additionalInventoryIndex);
        else
            _player->UnlockInventorySlot();
        if (_audioSystem) _audioSystem->PlaySound(_unlockSound);
        // Repaints from the inventory's count, so after an unlock the offer moves on to the next
        // cell.
        Refresh();
    }
    // Played on both paths, so a purchase sounds the unlock clip as well as the click.
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void PlayerInventoryGrid::OnItemViewDrawn(eng::ItemViewNodes& view, const eng::ItemInfo& info) {
    UsableItemShapeItemView::SetValue(view, info, _player);
}

}  // namespace game
