/*
 * Runs the inventory screen, where one mode decides which of four side panels stands beside the
 * grids. Toggles and the SwitchTo methods set the mode, and RefreshPanels then shows the matching
 * root and drops the selection and description. OnInit wires the widgets and toggles, OnShow
 * brings the contents up to date and settles the starting mode, and the subscriptions keep keys,
 * toggles, equipment and trash current while they are held. Items left in the trash keep the
 * window from being closed.
 */
#include "Scripts/Game/UI/Windows/InventoryWindow.h"

#include <string>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryGrid.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Inventory/InventoryWidgets.h"
#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemGridView.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace game {

void InventoryWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_togglesRoot", _togglesRoot);
    visitor.Field("_inventoryToggle", _inventoryToggle);
    visitor.Field("_moveToTrashToggle", _moveToTrashToggle);
    visitor.Field("_unTakenItemsToggle", _unTakenItemsToggle);
    visitor.Field("_mainInventoryToggle", _mainInventoryToggle);
    visitor.Field("_additionalInventoryToggles", _additionalInventoryToggles);
    visitor.Field("_equipmentRoot", _equipmentRoot);
    visitor.Field("_itemDescriptionRoot", _itemDescriptionRoot);
    visitor.Field("_moveToTrashRoot", _moveToTrashRoot);
    visitor.Field("_chestRoot", _chestRoot);
    visitor.Field("_unTakenItemsRoot", _unTakenItemsRoot);
    visitor.Field("_playerInventoryGrid", _playerInventoryGrid);
    visitor.Field("_additionalInventoryGrids", _additionalInventoryGrids);
    visitor.Field("_descriptionBinder", _descriptionBinder);
    visitor.Field("_moveItemsToTrashWidget", _moveItemsToTrashWidget);
    visitor.Field("_chestInventoryWidget", _chestInventoryWidget);
    visitor.Field("_inventoryItemActionsWidget", _inventoryItemActionsWidget);
    visitor.Field("_unTakenItemsWidget", _unTakenItemsWidget);
    visitor.Field("_keysView", _keysView);
    visitor.Field("_equipmentSlotIcons", _equipmentSlotIcons);
    visitor.Field("_equipmentSlotButtons", _equipmentSlotButtons);
}

void InventoryWindow::OnInit(Game& game) {
    _playerInventory = game.GetPlayer() ? game.GetPlayer()->Inventory() : nullptr;
    _unTakenItemsSystem = game.GetUnTakenItemsSystem();

    // Grids are gathered in two groups, the player's own and those of the side panels. The actions
    // widget receives them apart, the description binder as one list.
    std::vector<eng::ItemGridView*> inventoryGrids;
    if (_playerInventoryGrid) {
        _playerInventoryGrid->Init(game);
        inventoryGrids.push_back(_playerInventoryGrid->ItemShapeGrid());
        SafeSetActive(&_playerInventoryGrid->Object(), true);
    }
    for (PlayerInventoryGrid* grid : _additionalInventoryGrids) {
        if (!grid) continue;
        grid->Init(game);
        inventoryGrids.push_back(grid->ItemShapeGrid());
        // Only the main grid starts active; ShowMainGrid and ShowAdditionalGrid keep to one
        // visible grid from then on.
        SafeSetActive(&grid->Object(), false);
    }
    if (_mainInventoryToggle) _mainInventoryToggle->ValueChangedEvent.Add(this, &InventoryWindow::ShowMainGrid);
    // Toggle i opens additional grid i, so the two lists must be in the same order. The index is
    // captured by value for each handler.
    for (std::size_t i = 0; i < _additionalInventoryToggles.size(); ++i)
        if (_additionalInventoryToggles[i])
            _additionalInventoryToggles[i]->ValueChangedEvent.Add(
                [this, i](bool isOn) { ShowAdditionalGrid(static_cast<int>(i), isOn); });

    std::vector<eng::ItemGridView*> otherGrids;
    if (_moveItemsToTrashWidget) {
        // Without a player inventory the widget is still initialised, with a null trash.
        _moveItemsToTrashWidget->Init(game, _playerInventory ? _playerInventory->Trash() : nullptr);
        otherGrids.push_back(_moveItemsToTrashWidget->ItemShapeGrid());
    }
    if (_chestInventoryWidget) {
        _chestInventoryWidget->Init(game, *this);
        otherGrids.push_back(_chestInventoryWidget->ItemShapeGrid());
    }
    if (_unTakenItemsWidget) {
        _unTakenItemsWidget->Init(game);
        otherGrids.push_back(_unTakenItemsWidget->ItemShapeGrid());
    }
    // Comes after the widgets above, since both grid lists must be complete before they are handed
    // over.
    if (_inventoryItemActionsWidget) _inventoryItemActionsWidget->Init(game, inventoryGrids, otherGrids);
    if (_descriptionBinder) {
        std::vector<eng::ItemGridView*> all = inventoryGrids;
        all.insert(all.end(), otherGrids.begin(), otherGrids.end());
        _descriptionBinder->Bind(game, all);
        // The handler uses _descriptionBinder without a check of its own, which is why it is added
        // only inside this branch.
        if (_inventoryItemActionsWidget)
            _inventoryItemActionsWidget->ActingOnItemEvent.Add(
                [this](const eng::ItemInfo& info) { _descriptionBinder->Show(info); });
    }

    for (std::size_t i = 0; i < _equipmentSlotButtons.size(); ++i)
        if (_equipmentSlotButtons[i]) _equipmentSlotButtons[i]->ClickEvent.Add([this, i] { OnEquipmentSlotClicked(i); });
    if (_inventoryToggle) _inventoryToggle->ValueChangedEvent.Add(this, &InventoryWindow::ShowEquipment);
    if (_moveToTrashToggle) _moveToTrashToggle->ValueChangedEvent.Add(this, &InventoryWindow::ShowMoveToTrash);
    if (_unTakenItemsToggle) _unTakenItemsToggle->ValueChangedEvent.Add(this, &InventoryWindow::ShowUnTakenItems);

    // The mode is set directly rather than through ShowEquipment, so that setting the window up
    // plays no click sound.
    _mode = InventoryWindowShowingMode::Equipment;
    RefreshPanels();
}

// Puts the panels in line with _mode: one of the four roots is active, and the description root
// stays on in every mode. The selection and the description are cleared too, so a switch does not
// leave buttons or text for an item picked in the previous panel. Callers set _mode first and
// refresh the new panel's widget afterwards.
void InventoryWindow::RefreshPanels() {
    SafeSetActive(_equipmentRoot, _mode == InventoryWindowShowingMode::Equipment);
    SafeSetActive(_itemDescriptionRoot, true);
    SafeSetActive(_moveToTrashRoot, _mode == InventoryWindowShowingMode::MoveToTrash);
    SafeSetActive(_chestRoot, _mode == InventoryWindowShowingMode::Chest);
    SafeSetActive(_unTakenItemsRoot, _mode == InventoryWindowShowingMode::UnTakenItems);
    if (_inventoryItemActionsWidget) {
        _inventoryItemActionsWidget->ClearSelection();
        _inventoryItemActionsWidget->RefreshButtons();
    }
    if (_descriptionBinder) _descriptionBinder->Clear();
}

void InventoryWindow::OnShow() {
    SafeSetActive(_togglesRoot, true);
    if (_playerInventoryGrid) _playerInventoryGrid->Refresh();
    // Only grids the player owns are refreshed, and no more than the window has. With 2 owned and
    // 3 grids, grids 0 and 1 are refreshed; with 4 owned, the loop stops after grid 2.
    const int owned = _playerInventory ? _playerInventory->AvailableAdditionalInventoriesCount() : 0;
    for (int i = 0; i < owned && i < static_cast<int>(_additionalInventoryGrids.size()); ++i)
        if (_additionalInventoryGrids[static_cast<std::size_t>(i)])
            _additionalInventoryGrids[static_cast<std::size_t>(i)]->Refresh();
    const bool hasTrash = _playerInventory && _playerInventory->Trash() &&
                          _playerInventory->Trash()->HasItemsInTrash();
    // Called by hand because the event reports changes only while subscribed; this settles closing
    // and the apply button for what the trash already holds.
    OnTrashItemsChanged(hasTrash);
    // Waiting trash wins over whatever mode was left from before. Otherwise a leftover chest mode
    // falls back to equipment, while the equipment, trash and untaken items modes stay as they
    // were.
    if (hasTrash) {
        if (_moveToTrashToggle) _moveToTrashToggle->SetIsOnWithoutNotify(true);
        // The toggle was set without notifying its listeners, so the panel has to be switched by a
        // direct call.
        ShowMoveToTrash(true);
    } else if (_mode == InventoryWindowShowingMode::Chest) {
        if (_inventoryToggle) _inventoryToggle->SetIsOnWithoutNotify(true);
        ShowEquipment(true);
    }
    if (_inventoryItemActionsWidget) _inventoryItemActionsWidget->RefreshButtons();
    RefreshKeys();
    RefreshInventoryToggles();
    RefreshEquipment();
    if (_unTakenItemsToggle)
        SafeSetActive(&_unTakenItemsToggle->Object(), _unTakenItemsSystem && _unTakenItemsSystem->HasItems());
}

void InventoryWindow::OnUpdate() {
    if (_playerInventoryGrid) _playerInventoryGrid->PerFrameProcess();
    // Additional grids are processed each frame whether or not they are the visible one.
    for (PlayerInventoryGrid* grid : _additionalInventoryGrids)
        if (grid) grid->PerFrameProcess();
    if (_chestInventoryWidget) _chestInventoryWidget->FixSlotsVisibilityOnce();
}

// Keeps one handle per event for OnUnsubscribe. The callbacks hold a raw pointer to this window,
// so each needs its removal there. Sources that are null are passed over, and their handles are
// left alone.
void InventoryWindow::OnSubscribe() {
    Player* player = _game ? _game->GetPlayer() : nullptr;
    if (player) _keysHandle = player->KeysChangedEvent.Add([this] { RefreshKeys(); });
    if (_playerInventory) {
        _additionalHandle =
            _playerInventory->AdditionalInventoriesCountChangedEvent.Add([this] { RefreshInventoryToggles(); });
        if (_playerInventory->Trash())
            _trashHandle =
                _playerInventory->Trash()->TrashItemsChangedEvent.Add(this, &InventoryWindow::OnTrashItemsChanged);
    }
    if (player && player->Equipment())
        _equipmentHandle = player->Equipment()->EquipmentItemsChangedEvent.Add([this] { RefreshEquipment(); });
    if (_unTakenItemsSystem)
        _unTakenHandle =
            _unTakenItemsSystem->UnTakenItemsChangedEvent.Add(this, &InventoryWindow::OnUnTakenItemsChanged);
}

// Mirrors OnSubscribe with the same sources and the same null checks, giving each handle back to
// the event that issued it. An event added in one method has to be added in the other.
void InventoryWindow::OnUnsubscribe() {
    Player* player = _game ? _game->GetPlayer() : nullptr;
    if (player) player->KeysChangedEvent.Remove(&_keysHandle);
    if (_playerInventory) {
        _playerInventory->AdditionalInventoriesCountChangedEvent.Remove(&_additionalHandle);
        if (_playerInventory->Trash()) _playerInventory->Trash()->TrashItemsChangedEvent.Remove(&_trashHandle);
    }
    if (player && player->Equipment()) player->Equipment()->EquipmentItemsChangedEvent.Remove(&_equipmentHandle);
    if (_unTakenItemsSystem) _unTakenItemsSystem->UnTakenItemsChangedEvent.Remove(&_unTakenHandle);
}

// Drops the selection and hides the action buttons but leaves _mode alone, which is why OnShow has
// to deal with a chest mode left from an earlier opening.
void InventoryWindow::OnClose() {
    if (_inventoryItemActionsWidget) {
        _inventoryItemActionsWidget->ClearSelection();
        _inventoryItemActionsWidget->HideButtons();
    }
}

// Must come after the window's OnShow, which turns the toggles root back on and replaces chest
// mode with equipment or trash. The toggles are hidden here, so the player cannot leave the chest
// panel through them.
void InventoryWindow::SwitchToChestMode(IChest* chest) {
    SafeSetActive(_togglesRoot, false);
    _mode = InventoryWindowShowingMode::Chest;
    // The chest panel is activated and the old selection dropped before the widget receives its
    // chest and redraws.
    RefreshPanels();
    if (_chestInventoryWidget) {
        _chestInventoryWidget->SetChest(chest);
        _chestInventoryWidget->Refresh();
    }
}

void InventoryWindow::SwitchToTrashMode() {
    // Turning the toggle on quietly and then calling the handler runs the switch exactly once,
    // whether or not the toggle was on already. SwitchToUnTakenItems does the same.
    if (_moveToTrashToggle) _moveToTrashToggle->SetIsOnWithoutNotify(true);
    ShowMoveToTrash(true);
}

void InventoryWindow::SwitchToUnTakenItems() {
    if (_unTakenItemsToggle) _unTakenItemsToggle->SetIsOnWithoutNotify(true);
    ShowUnTakenItems(true);
}

void InventoryWindow::ShowEquipment(bool isOn) {
    // Turning one toggle on can turn another off, and that one reports false; ignoring it leaves
    // the mode to the toggle that went on. The other toggle handlers start with the same check.
    if (!isOn) return;
    _mode = InventoryWindowShowingMode::Equipment;
    RefreshPanels();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void InventoryWindow::ShowMoveToTrash(bool isOn) {
    if (!isOn) return;
    _mode = InventoryWindowShowingMode::MoveToTrash;
    RefreshPanels();
    // Runs after RefreshPanels, so the widget redraws with its root already active.
    if (_moveItemsToTrashWidget) _moveItemsToTrashWidget->Refresh();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void InventoryWindow::ShowUnTakenItems(bool isOn) {
    if (!isOn) return;
    _mode = InventoryWindowShowingMode::UnTakenItems;
    RefreshPanels();
    if (_unTakenItemsWidget) _unTakenItemsWidget->Refresh();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

// Ties closing to the trash: while it holds items the window cannot be closed and the apply button
// can be pressed; once it is empty both are reversed. Runs on each trash change and once from
// OnShow.
void InventoryWindow::OnTrashItemsChanged(bool hasItems) {
    SetCanBeClosed(!hasItems);
    if (_moveItemsToTrashWidget) _moveItemsToTrashWidget->SetApplyInteractable(hasItems);
}

void InventoryWindow::OnUnTakenItemsChanged(bool hasItems) {
    if (_unTakenItemsToggle) SafeSetActive(&_unTakenItemsToggle->Object(), hasItems);
    // Three cases need no switch: items remain, another panel is showing, or a switch is already
    // waiting. The last keeps several changes within one frame from posting several switches.
    if (hasItems || _mode != InventoryWindowShowingMode::UnTakenItems || _switchToEquipmentPending) return;
    // At the next frame, after the drop that took the last item has finished.
    _switchToEquipmentPending = true;
    auto toEquipment = [this] {
        // Cleared first, so that a later emptying of the untaken items can ask for a switch again.
        _switchToEquipmentPending = false;
        // Unlike the SwitchTo methods, this lets the toggle notify, which normally reaches
        // ShowEquipment by itself. The mode check after it covers a missing toggle or one that was
        // already on and reported no change, and avoids a second refresh and click sound.
        if (_inventoryToggle) _inventoryToggle->SetIsOn(true);
        if (_mode != InventoryWindowShowingMode::Equipment) ShowEquipment(true);
    };
    // Without a dispatcher the switch runs at once, so the window is not left on an empty panel.
    if (_game && _game->GetMainThreadDispatcher())
        _game->GetMainThreadDispatcher()->Post(toEquipment);
    else
        toEquipment();
}

void InventoryWindow::RefreshKeys() {
    Player* player = _game ? _game->GetPlayer() : nullptr;
    if (_keysView && player) _keysView->SetText(std::to_string(player->Keys()));
}

// Shows as many additional toggles as the player owns inventories. With 2 owned and 3 toggles,
// toggles 0 and 1 are shown and toggle 2 is hidden. The main toggle appears only from 1 owned
// upwards, since with none there is nothing to switch between.
void InventoryWindow::RefreshInventoryToggles() {
    const int owned = _playerInventory ? _playerInventory->AvailableAdditionalInventoriesCount() : 0;
    if (_mainInventoryToggle) SafeSetActive(&_mainInventoryToggle->Object(), owned > 0);
    for (std::size_t i = 0; i < _additionalInventoryToggles.size(); ++i)
        if (_additionalInventoryToggles[i])
            SafeSetActive(&_additionalInventoryToggles[i]->Object(), static_cast<int>(i) < owned);
}

void InventoryWindow::RefreshEquipment() {
    const eng::EquipmentSlotCollection* equipment =
        _playerInventory ? _playerInventory->EquipmentCollection() : nullptr;
    for (std::size_t i = 0; i < _equipmentSlotIcons.size(); ++i) {
        eng::Image* icon = _equipmentSlotIcons[i];
        if (!icon) continue;
        // The icon's position in the list is the slot number, so the icons must follow slot order.
        // Without an equipment collection each slot counts as empty.
        const eng::ItemStack* stack = equipment ? equipment->StackInSlot(i) : nullptr;
        icon->SetSprite(stack && stack->Item() ? std::string(ItemsHelper::GetItemIcon(*stack->Item())) : std::string());
        // An empty slot hides its icon as well as losing its sprite name, so no blank image is
        // drawn there.
        icon->SetEnabled(stack != nullptr);
    }
}

void InventoryWindow::OnEquipmentSlotClicked(std::size_t slot) {
    const eng::EquipmentSlotCollection* equipment =
        _playerInventory ? _playerInventory->EquipmentCollection() : nullptr;
    const eng::ItemStack* stack = equipment ? equipment->StackInSlot(slot) : nullptr;
    // The grid selection goes first; otherwise the action buttons could still refer to a grid item
    // while the description shows the equipped one.
    if (_inventoryItemActionsWidget) {
        _inventoryItemActionsWidget->ClearSelection();
        _inventoryItemActionsWidget->RefreshButtons();
    }
    if (!_descriptionBinder) return;
    if (stack)
        _descriptionBinder->Show(eng::ItemInfo::FromStack(*stack));
    else
        _descriptionBinder->Clear();
}

void InventoryWindow::ShowMainGrid(bool isOn) {
    if (!isOn) return;
    if (_playerInventoryGrid) {
        SafeSetActive(&_playerInventoryGrid->Object(), true);
        // Refreshed on becoming visible, so that it shows the inventory's present contents.
        _playerInventoryGrid->Refresh();
    }
    for (PlayerInventoryGrid* grid : _additionalInventoryGrids)
        if (grid) SafeSetActive(&grid->Object(), false);
}

// Makes the additional grid at index the only visible one by walking the whole list, and refreshes
// just that grid. An index with no grid behind it hides them all, the main grid included.
void InventoryWindow::ShowAdditionalGrid(int index, bool isOn) {
    if (!isOn) return;
    if (_playerInventoryGrid) SafeSetActive(&_playerInventoryGrid->Object(), false);
    for (std::size_t i = 0; i < _additionalInventoryGrids.size(); ++i) {
        PlayerInventoryGrid* grid = _additionalInventoryGrids[i];
        if (!grid) continue;
        SafeSetActive(&grid->Object(), static_cast<int>(i) == index);
        if (static_cast<int>(i) == index) grid->Refresh();
    }
}

}  // namespace game
