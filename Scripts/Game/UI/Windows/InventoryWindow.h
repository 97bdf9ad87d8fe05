/*
 * Declares the inventory window, whose state is one showing mode plus pointers to the widgets,
 * roots and toggles it switches between. The public SwitchTo methods let other code choose a
 * panel, while the public Show and On methods double as handlers for toggles and events. The
 * private refresh methods redraw single parts from the player's data.
 */
#pragma once

#include <vector>

#include "Scripts/Game/UI/Windows/BaseWindow.h"
#include "engine/core/Event.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class TextLabel;
class Toggle;
}  // namespace eng

namespace game {

class ChestInventoryWidget;
class IChest;
class InventoryDescriptionBinder;
class InventoryItemActionsWidget;
class MoveItemsToTrashWidget;
class PlayerInventory;
class PlayerInventoryGrid;
class UnTakenItemsSystem;
class UnTakenItemsWidget;

// The window is in exactly one of these modes, and each has its own root object that RefreshPanels
// turns on.
enum class InventoryWindowShowingMode { Equipment = 0, MoveToTrash = 1, Chest = 2, UnTakenItems = 3 };

// Everything the player carries: the inventory grids, the equipment, the keys, the selected item's
// description and actions; in its other modes the trash to empty, the untaken items and a storage chest.
class InventoryWindow : public BaseWindow {
    ENG_COMPONENT("InventoryWindow")
    InventoryWindowShowingMode _mode = InventoryWindowShowingMode::Equipment;
    // Holds the panel toggles; hidden in chest mode and shown again by OnShow.
    eng::SceneObject* _togglesRoot = nullptr;
    eng::Toggle* _inventoryToggle = nullptr;
    eng::Toggle* _moveToTrashToggle = nullptr;
    eng::Toggle* _unTakenItemsToggle = nullptr;
    // Brings back the main grid; shown only when the player owns at least one additional
    // inventory.
    eng::Toggle* _mainInventoryToggle = nullptr;
    // Entry i opens entry i of _additionalInventoryGrids and is visible while more than i
    // additional inventories are owned.
    std::vector<eng::Toggle*> _additionalInventoryToggles;
    eng::SceneObject* _equipmentRoot = nullptr;
    // Active in every mode, unlike the four roots that belong to one mode each.
    eng::SceneObject* _itemDescriptionRoot = nullptr;
    eng::SceneObject* _moveToTrashRoot = nullptr;
    eng::SceneObject* _chestRoot = nullptr;
    eng::SceneObject* _unTakenItemsRoot = nullptr;
    PlayerInventoryGrid* _playerInventoryGrid = nullptr;
    std::vector<PlayerInventoryGrid*> _additionalInventoryGrids;
    InventoryDescriptionBinder* _descriptionBinder = nullptr;
    MoveItemsToTrashWidget* _moveItemsToTrashWidget = nullptr;
    ChestInventoryWidget* _chestInventoryWidget = nullptr;
    InventoryItemActionsWidget* _inventoryItemActionsWidget = nullptr;
    UnTakenItemsWidget* _unTakenItemsWidget = nullptr;
    eng::TextLabel* _keysView = nullptr;
    // One icon per equipment slot, in slot order.
    std::vector<eng::Image*> _equipmentSlotIcons;
    // A press on an equipment slot shows what it holds; equipped items offer no actions.
    std::vector<eng::Button*> _equipmentSlotButtons;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    InventoryWindowShowingMode Mode() const { return _mode; }
    // Call once the window is shown, because OnShow replaces chest mode.
    void SwitchToChestMode(IChest* chest);
    void SwitchToTrashMode();
    void SwitchToUnTakenItems();

    // These three switch panels only when given true; false, from a toggle going off, is ignored.
    void ShowEquipment(bool isOn);
    void ShowMoveToTrash(bool isOn);
    void ShowUnTakenItems(bool isOn);
    // Also decides whether the window can be closed: not while the trash has items.
    void OnTrashItemsChanged(bool hasItems);
    void OnUnTakenItemsChanged(bool hasItems);

    PlayerInventoryGrid* GetPlayerInventoryGrid() const { return _playerInventoryGrid; }
    InventoryItemActionsWidget* GetActionsWidget() const { return _inventoryItemActionsWidget; }
    MoveItemsToTrashWidget* GetMoveItemsToTrashWidget() const { return _moveItemsToTrashWidget; }
    InventoryDescriptionBinder* GetDescriptionBinder() const { return _descriptionBinder; }
    eng::Toggle* UnTakenItemsToggle() const { return _unTakenItemsToggle; }
    eng::SceneObject* TogglesRoot() const { return _togglesRoot; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnUpdate() override;
    void OnSubscribe() override;
    void OnUnsubscribe() override;
    void OnClose() override;

private:
    void RefreshPanels();
    void RefreshInventoryToggles();
    void RefreshKeys();
    void RefreshEquipment();
    void ShowMainGrid(bool isOn);
    void ShowAdditionalGrid(int index, bool isOn);
    void OnEquipmentSlotClicked(std::size_t slot);

    // Looked up in OnInit and null when the game has no player; the methods then treat the
    // inventory as empty.
    PlayerInventory* _playerInventory = nullptr;
    UnTakenItemsSystem* _unTakenItemsSystem = nullptr;
    // One handle per subscription, filled in OnSubscribe and given back in OnUnsubscribe.
    eng::EventHandle _keysHandle = 0;
    eng::EventHandle _additionalHandle = 0;
    eng::EventHandle _trashHandle = 0;
    eng::EventHandle _unTakenHandle = 0;
    eng::EventHandle _equipmentHandle = 0;
    // True from the moment the untaken items run out on their own panel until the delayed switch
    // to equipment runs, so that only one switch waits at a time.
    bool _switchToEquipmentPending = false;
};

}  // namespace game
