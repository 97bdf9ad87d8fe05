/*
 * Connects the item grids of an inventory interface to the player's inventory, equipment, trash,
 * untaken items and chest. The widgets do not call each other: the grids passed to them raise
 * ItemSelectedEvent, and that event drives both the action buttons and the description. Init or
 * Bind attaches the handlers, so the serialized fields must be filled before it runs, and a second
 * call would attach the handlers again. After that, a selection decides which buttons show, a
 * button press changes the player's items, and the widget then redraws or reselects to match what
 * is left.
 */
#include "Scripts/Game/UI/Inventory/InventoryWidgets.h"

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Beacons/BeaconSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Chests/ChestUpgrader.h"
#include "Scripts/Game/Chests/IChest.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/GameValueAttributeView.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Inventory/UnlockingSlotsItemShapeGridData.h"
#include "Scripts/Game/Items/ItemUseProcessor.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "Scripts/Game/UI/Windows/BuyUpgradeWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemCollection.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemGridView.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"

namespace game {

namespace {

// A missing button is skipped, so a layout may leave any of them out.
void ShowButton(eng::Button* button, bool visible) {
    if (button) SafeSetActive(&button->Object(), visible);
}

// Handed as IconOf to the trash, untaken and chest grids, so the three draw an item with the same
// icon.
std::string IconSprite(const eng::ItemDefinition& item) {
    return std::string(ItemsHelper::GetItemIcon(item));
}

}  // namespace

// ---- actions ----

void InventoryItemActionsWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_useItemButton", _useItemButton);
    visitor.Field("_chargeItemButton", _chargeItemButton);
    visitor.Field("_deployButton", _deployButton);
    visitor.Field("_equipButton", _equipButton);
    // Read by Init to look up the category, so a changed value has no effect after that.
    visitor.Field("_equipmentItemCategory", _equipmentItemCategory);
    visitor.Field("_useSound", _useSound);
}

// Keeps the inventory grids for later clearing and redrawing, while the other grids only get a
// handler and are not stored.
void InventoryItemActionsWidget::Init(Game& game, std::vector<eng::ItemGridView*> inventoryGrids,
                                      std::vector<eng::ItemGridView*> otherGrids) {
    _player = game.GetPlayer();
    _audioSystem = game.GetAudioSystem();
    _gameplaySwitching = game.GetGameplaySwitchingSystem();
    _dispatcher = game.GetMainThreadDispatcher();
    _beaconSystem = game.GetBeaconSystem();
    _equipmentCategory = GetWorld().Service<eng::ItemRegistry>().FindCategory(_equipmentItemCategory);
    // A missing category is only logged. CanEquip then refuses every item, so the equip button
    // stays hidden while the other actions still work.
    if (!_equipmentCategory)
        eng::Log::Error(fmt::format("InventoryItemActionsWidget. No item category '{}'", _equipmentItemCategory));
    // The parameter is moved from here, so the loop below must go over the member.
    _inventoryGrids = std::move(inventoryGrids);
    for (eng::ItemGridView* grid : _inventoryGrids)
        if (grid) grid->ItemSelectedEvent.Add(this, &InventoryItemActionsWidget::OnItemSelected);
    for (eng::ItemGridView* grid : otherGrids)
        if (grid)
            grid->ItemSelectedEvent.Add([this](eng::ItemGridView&, const eng::ItemInfo&) {
                // Clears the inventory grids only, so the grid that was just clicked keeps its own
                // selection.
                ClearSelection();
                RefreshButtons();
            });
    if (_useItemButton) _useItemButton->ClickEvent.Add(this, &InventoryItemActionsWidget::UseSelected);
    if (_chargeItemButton) _chargeItemButton->ClickEvent.Add(this, &InventoryItemActionsWidget::ChargeSelected);
    if (_deployButton) _deployButton->ClickEvent.Add(this, &InventoryItemActionsWidget::DeploySelected);
    if (_equipButton) _equipButton->ClickEvent.Add(this, &InventoryItemActionsWidget::EquipSelected);
}

void InventoryItemActionsWidget::OnItemSelected(eng::ItemGridView& grid, const eng::ItemInfo& info) {
    // The grid and slot are recorded even when the item is rejected below; AfterAction uses them
    // to select the same place again.
    _lastSelectedGrid = &grid;
    _lastSelectedSlot = grid.SelectedAnchor();
    PlayerInventory* inventory = _player ? _player->Inventory() : nullptr;
    // Only an item that the player's inventory holds becomes the selected one. An empty cell, or
    // no player, ends in the else branch, which leaves nothing to act on.
    if (info.item && inventory && inventory->HasItem(*info.item)) {
        _selectedItemInfo = info;
        _selectedItem = info.item;
    } else {
        _selectedItemInfo = {};
        _selectedItem = nullptr;
    }
    RefreshButtons();
}

// Does not touch the buttons, so callers follow it with RefreshButtons or HideButtons. The last
// grid and slot are kept as well.
void InventoryItemActionsWidget::ClearSelection() {
    _selectedItemInfo = {};
    _selectedItem = nullptr;
    for (eng::ItemGridView* grid : _inventoryGrids)
        if (grid && grid->SelectedAnchor()) grid->ClearSelection();
}

void InventoryItemActionsWidget::HideButtons() {
    ShowButton(_useItemButton, false);
    ShowButton(_chargeItemButton, false);
    ShowButton(_deployButton, false);
    ShowButton(_equipButton, false);
}

// Refuses an item without a category and one whose definition is already worn. The null checks
// come first because the ancestor test dereferences both categories.
bool InventoryItemActionsWidget::CanEquip(const eng::ItemDefinition& item) const {
    const PlayerEquipment* equipment = _player ? _player->Equipment() : nullptr;
    return equipment && !equipment->HasItem(item) && _equipmentCategory && item.Category() &&
           _equipmentCategory->IsAncestorOf(*item.Category());
}

// Decides each button on its own, so several can show for one item. Call it again after anything
// that changes energy, amounts or equipment.
void InventoryItemActionsWidget::RefreshButtons() {
    if (!_selectedItem || !_player) {
        HideButtons();
        return;
    }
    const eng::ItemDefinition& item = *_selectedItem;
    const ItemUseProcessor* processor = _player->GetItemUseProcessor();
    ItemUsableType type = ItemUsableType::NotSet;
    // The type stays NotSet when the lookup fails, which is why the charge and deploy tests ask
    // hasType first.
    const bool hasType = ItemsHelper::TryGetItemUsableType(&item, type);
    const bool underWater =
        _gameplaySwitching && _gameplaySwitching->ActiveGameplayType() == GameplayType::UnderWater;
    ShowButton(_useItemButton, processor && processor->CanUseItem(&item));
    // Shown only below the maximum: at 40 of 100 the button appears, at 100 of 100 it does not.
    // Whether a battery is there is not tested until ChargeSelected.
    ShowButton(_chargeItemButton, hasType && Player::AvailableToUseEnergy(type) &&
                                      _player->GetItemEnergyAmount(type) < Player::GetItemMaxEnergyAmount(type));
    ShowButton(_deployButton, underWater && hasType && type == ItemUsableType::Beacon);
    ShowButton(_equipButton, CanEquip(item));
}

void InventoryItemActionsWidget::RedrawInventory() {
    for (eng::ItemGridView* grid : _inventoryGrids)
        if (grid) grid->Redraw();
}

void InventoryItemActionsWidget::UseSelected() {
    if (!_selectedItem || !_player) return;
    // Raised before the item is used, because AfterAction may empty _selectedItemInfo.
    ActingOnItemEvent.Raise(_selectedItemInfo);
    _player->UseItem(_selectedItemInfo);
    AfterAction();
    if (_audioSystem) _audioSystem->PlaySound(_useSound);
}

// If the used stack is gone, nothing stays selected and the buttons go. If some of it remains, as
// when one is used out of three, the same slot is selected again, which runs OnItemSelected and so
// refreshes the buttons.
void InventoryItemActionsWidget::AfterAction() {
    PlayerInventory* inventory = _player ? _player->Inventory() : nullptr;
    if (!inventory || !inventory->ContainsItemStack(_selectedItemInfo)) {
        ClearSelection();
        HideButtons();
        return;
    }
    if (!_lastSelectedGrid || !_lastSelectedSlot) return;
    // Copied into locals because the members may point at another selection by the time the posted
    // call runs. The grid itself must still exist then.
    eng::ItemGridView* grid = _lastSelectedGrid;
    const eng::GridPosition slot = *_lastSelectedSlot;
    // At the next dispatch, so the selection and the buttons see the remaining amount.
    auto reselect = [grid, slot] { grid->Select(slot); };
    if (_dispatcher)
        _dispatcher->Post(reselect);
    else
        reselect();
}

void InventoryItemActionsWidget::ChargeSelected() {
    if (!_selectedItem || !_player) return;
    ActingOnItemEvent.Raise(_selectedItemInfo);
    ItemUsableType type = ItemUsableType::NotSet;
    if (!ItemsHelper::TryGetItemUsableType(_selectedItem, type)) {
        eng::Log::Error("Not chargeable item: " + _selectedItem->Name());
        return;
    }
    // Without a battery for this type the press ends here, with no sound and no redraw.
    if (_player->GetBatteryForCharge(type).amount <= 0) return;
    _player->ChargeItemEnergy(type);
    if (_audioSystem) _audioSystem->PlaySound(_useSound);
    // The selection is kept, so a charge that reaches the maximum has to hide the charge button
    // here.
    RefreshButtons();
    RedrawInventory();
}

void InventoryItemActionsWidget::DeploySelected() {
    if (!_selectedItem || !_player) return;
    ActingOnItemEvent.Raise(_selectedItemInfo);
    PlayerInventory* inventory = _player->Inventory();
    // Looks for any beacon in the inventory and not at the selected item; RefreshButtons is what
    // limits the button to a selected beacon under water.
    if (!inventory || inventory->GetUsableItemInInventory(ItemUsableType::Beacon).amount <= 0) return;
    if (_beaconSystem) _beaconSystem->TryDeployBeacon();
    if (_audioSystem) _audioSystem->PlaySound(_useSound);
    RefreshButtons();
    RedrawInventory();
}

// Swaps in three steps: take out the worn item, try to put on the new one, and only on success
// take the new one out of the inventory. A refusal therefore leaves the inventory untouched, and
// only the equipment has to be restored.
void InventoryItemActionsWidget::EquipSelected() {
    if (!_selectedItem || !_player || !_player->Inventory() || !_player->Equipment()) return;
    ActingOnItemEvent.Raise(_selectedItemInfo);
    const eng::ItemDefinition& item = *_selectedItem;
    PlayerInventory& inventory = *_player->Inventory();
    PlayerEquipment& equipment = *_player->Equipment();
    // Must come before the swap, while nothing has been moved yet.
    if (equipment.HasItem(item)) {
        eng::Log::Info(fmt::format("'{}' is already equipped", item.Name()));
        return;
    }
    // What was in the item's slot comes out first and goes back in if the new item is refused.
    eng::ItemInfo unequipped;
    int unequippedSlot = -1;
    if (item.Category()) {
        const eng::ItemInfo old = inventory.GetEquippedItem(*item.Category());
        if (old.item && old.amount > 0) {
            // Remembered so that a refusal can put the old item back where it was; -1 means the
            // slot is not known.
            unequippedSlot = old.stack ? old.stack->Slot() : -1;
            unequipped.item = old.item;
            unequipped.amount = 1;
            inventory.RemoveItemFromEquipment(*old.item);
        }
    }
    // One piece is equipped however large the stack is: from a stack of five, one is worn and four
    // stay in the inventory.
    eng::ItemInfo one = _selectedItemInfo;
    one.amount = 1;
    if (!inventory.TryAddItemToEquipment(one)) {
        eng::Log::Info(fmt::format("'{}' can't equip", item.Name()));
        if (unequipped.item && inventory.EquipmentCollection()) {
            // With slot 2 known, AddToSlot tries slot 2 and a result of 1 ends the restore; any
            // other result falls back to a free choice of slot. With -1 the first test already
            // holds, so the negative number is never cast to an unsigned index.
            if (unequippedSlot < 0 ||
                inventory.EquipmentCollection()->AddToSlot(static_cast<std::size_t>(unequippedSlot),
                                                           *unequipped.item) != 1)
                inventory.TryAddItemToEquipment(unequipped);
        }
        RefreshButtons();
        return;
    }
    // Done before the old item is returned, so the room freed by the new item can take the old one
    // even in a full inventory.
    inventory.RemoveItemFromInventory(one);
    if (unequipped.item && !inventory.TryAddItemToInventory(unequipped, false)) {
        // Never lost: it waits in the trash, and the window stays open until the trash is dealt with.
        if (PlayerInventoryTrash* trash = inventory.Trash()) {
            trash->AddItemsToTrash(unequipped);
            eng::Log::Info(fmt::format("'{}' did not fit back into the inventory and went to the trash",
                                       unequipped.item->Name()));
        }
    }
    eng::Log::Info(fmt::format("'{}' equipped", item.Name()));
    ClearSelection();
    HideButtons();
    RedrawInventory();
}

// ---- trash ----

void MoveItemsToTrashWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_applyButton", _applyButton);
    visitor.Field("_itemShapeGrid", _itemShapeGrid);
}

// The trash may be null: the grid then gets no data, and the button only plays its click.
void MoveItemsToTrashWidget::Init(Game& game, PlayerInventoryTrash* trash) {
    _audioSystem = game.GetAudioSystem();
    _trashInventory = trash;
    if (_applyButton) _applyButton->ClickEvent.Add(this, &MoveItemsToTrashWidget::OnApply);
    if (_itemShapeGrid) {
        _itemShapeGrid->IconOf = IconSprite;
        _itemShapeGrid->SetGrid(trash ? trash->TrashShapeGridData() : nullptr);
    }
}

void MoveItemsToTrashWidget::Refresh() {
    if (_itemShapeGrid) _itemShapeGrid->Redraw();
}

void MoveItemsToTrashWidget::SetApplyInteractable(bool interactable) {
    if (_applyButton) _applyButton->SetInteractable(interactable);
}

// Discards the contents but does not redraw the grid itself; Refresh does that.
void MoveItemsToTrashWidget::OnApply() {
    if (_trashInventory) {
        _trashInventory->RemoveItemsFromTrash();
        eng::Log::Info("MoveItemsToTrashWidget. The trash is emptied");
    }
    if (_audioSystem) _audioSystem->PlayClickSound();
}

// ---- untaken items ----

void UnTakenItemsWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_itemShapeGrid", _itemShapeGrid);
}

void UnTakenItemsWidget::Init(Game& game) {
    _unTakenItemsSystem = game.GetUnTakenItemsSystem();
    if (_itemShapeGrid) _itemShapeGrid->IconOf = IconSprite;
}

// Sets the grid data again on each call, and without the system only redraws what the grid already
// has.
void UnTakenItemsWidget::Refresh() {
    if (!_itemShapeGrid) return;
    // The holding inventory is built after the interface, so its grid is taken when first shown.
    if (_unTakenItemsSystem) _itemShapeGrid->SetGrid(_unTakenItemsSystem->ItemShapeGridData());
    _itemShapeGrid->Redraw();
}

// ---- chest ----

void ChestInventoryWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_itemShapeGrid", _itemShapeGrid);
    visitor.Field("_upgradeButton", _upgradeButton);
    visitor.Field("_slots", _slots);
    visitor.Field("_lockedSlots", _lockedSlots);
    visitor.Field("_openChestSound", _openChestSound);
}

void ChestInventoryWidget::Init(Game& game, InventoryWindow& window) {
    _audioSystem = game.GetAudioSystem();
    _game = &game;
    // Kept only to be handed to the upgrader.
    _inventoryWindow = &window;
    if (_itemShapeGrid) _itemShapeGrid->IconOf = IconSprite;
    if (_upgradeButton) _upgradeButton->ClickEvent.Add(this, &ChestInventoryWidget::OnUpgrade);
}

// Switches the grid to another chest, or detaches it when given null. The buttons and slots are
// left as they were until Refresh runs.
void ChestInventoryWidget::SetChest(IChest* chest) {
    _chest = chest;
    // Runs before the chest is asked for its grid data.
    if (_chest) _chest->Prepare();
    if (_itemShapeGrid) _itemShapeGrid->SetGrid(_chest ? _chest->ItemShapeGridData() : nullptr);
    if (_audioSystem) _audioSystem->PlaySound(_openChestSound);
    // Lets FixSlotsVisibilityOnce run once more for the new chest.
    _isSlotsVisibilityFixed = false;
}

void ChestInventoryWidget::Refresh() {
    if (_itemShapeGrid) _itemShapeGrid->Redraw();
    ShowButton(_upgradeButton, _chest && _chest->IsUpgradeAvailable());
    // Cells with an index below this count are open and the rest locked: with 6 unlocked out of
    // 10, cells 0 to 5 are open and 6 to 9 locked. Without a chest the count is 0, so everything
    // looks locked.
    const int unlocked = _chest ? _chest->UnlockedSlotsCount() : 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) SafeSetActive(_slots[i], static_cast<int>(i) < unlocked);
    for (std::size_t i = 0; i < _lockedSlots.size(); ++i)
        SafeSetActive(_lockedSlots[i], static_cast<int>(i) >= unlocked);
}

void ChestInventoryWidget::FixSlotsVisibilityOnce() {
    // Without a chest the flag is left unset, so a call after one is set still does the refresh.
    // Repeated calls cost only this test.
    if (_isSlotsVisibilityFixed || !_chest) return;
    _isSlotsVisibilityFixed = true;
    Refresh();
}

void ChestInventoryWidget::OnUpgrade() {
    if (!_chest) return;
    WindowsSystem* windows = _game && _game->GetUI() ? _game->GetUI()->GetWindowsSystem() : nullptr;
    // Null both when there is no window and when the window does not implement
    // IUpgradeConfirmation.
    auto* confirmation =
        windows ? dynamic_cast<IUpgradeConfirmation*>(windows->GetBuyUpgradeWindow()) : nullptr;
    // A confirmation can only have been reached through _game, so the other branch uses _game
    // without a check.
    if (!confirmation) {
        eng::Log::Info("ChestInventoryWidget. The upgrade confirmation window is not built yet");
    } else {
        // One upgrader per press; it lives until the next press so the window's confirm can reach it.
        _upgrader = std::make_shared<ChestUpgrader>(confirmation, _game->GetPlayer());
        // The callback holds this widget by pointer and refreshes it so that newly unlocked cells
        // and the upgrade button are brought up to date.
        _upgrader->StartUpgradeChest(*_chest, _inventoryWindow, [this] { Refresh(); });
    }
    if (_audioSystem) _audioSystem->PlayClickSound();
}

// ---- description ----

void InventoryDescriptionBinder::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_itemDescription", _itemDescription);
    visitor.Field("_valueView", _valueView);
}

void InventoryDescriptionBinder::Bind(Game& game, std::vector<eng::ItemGridView*> grids) {
    _player = game.GetPlayer();
    for (eng::ItemGridView* grid : grids) {
        if (!grid) continue;
        grid->ItemSelectedEvent.Add([this](eng::ItemGridView&, const eng::ItemInfo& info) { Show(info); });
    }
    // Starts with an empty description, since no grid has reported a selection yet.
    Clear();
}

// Accepts an empty info: the item and its attribute are then passed on as null. The attribute is
// looked up only when there is an item to ask.
void InventoryDescriptionBinder::Show(const eng::ItemInfo& info) {
    if (_itemDescription) _itemDescription->SetItem(info.item);
    if (_valueView)
        _valueView->SetValue(info.item, info.item ? info.item->FindAttribute(ItemUseProcessor::UseAttributeName) : nullptr,
                             _player ? _player->GetParametersContainer() : nullptr);
}

void InventoryDescriptionBinder::Clear() {
    // An empty info goes through Show, so clearing resets the same views that showing fills.
    Show({});
}

}  // namespace game
