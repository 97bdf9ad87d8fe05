#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/inventory/ItemStack.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class Button;
class ItemCategory;
class ItemGridView;
class MainThreadDispatcher;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class BeaconSystem;
class ChestUpgrader;
class FullItemDescription;
class Game;
class GameValueAttributeView;
class GameplaySwitchingSystem;
class IChest;
class InventoryWindow;
class Player;
class PlayerInventoryTrash;
class UISystem;
class UnTakenItemsSystem;

// The buttons that act on the item selected in an inventory grid: use, charge, deploy and equip.
class InventoryItemActionsWidget : public eng::Component {
    ENG_COMPONENT("InventoryItemActionsWidget")
    eng::Button* _useItemButton = nullptr;
    eng::Button* _chargeItemButton = nullptr;
    eng::Button* _deployButton = nullptr;
    eng::Button* _equipButton = nullptr;
    // Items of a category below this one can be equipped.
    std::string _equipmentItemCategory = "Equipment";
    eng::AudioClip* _useSound = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // The inventory grids select; a selection in any other grid clears ours.
    void Init(Game& game, std::vector<eng::ItemGridView*> inventoryGrids, std::vector<eng::ItemGridView*> otherGrids);

    void OnItemSelected(eng::ItemGridView& grid, const eng::ItemInfo& info);
    void ClearSelection();
    void RefreshButtons();
    void HideButtons();

    const eng::ItemInfo& SelectedItemInfo() const { return _selectedItemInfo; }
    eng::Button* UseItemButton() const { return _useItemButton; }
    eng::Button* ChargeItemButton() const { return _chargeItemButton; }
    eng::Button* DeployButton() const { return _deployButton; }
    eng::Button* EquipButton() const { return _equipButton; }

    void UseSelected();
    void ChargeSelected();
    void DeploySelected();
    void EquipSelected();

    // Before any action, the description shows the acted-on item again.
    eng::Event<const eng::ItemInfo&> ActingOnItemEvent;

private:
    bool CanEquip(const eng::ItemDefinition& item) const;
    void AfterAction();
    void RedrawInventory();

    Player* _player = nullptr;
    AudioSystem* _audioSystem = nullptr;
    GameplaySwitchingSystem* _gameplaySwitching = nullptr;
    eng::MainThreadDispatcher* _dispatcher = nullptr;
    BeaconSystem* _beaconSystem = nullptr;
    const eng::ItemCategory* _equipmentCategory = nullptr;
    std::vector<eng::ItemGridView*> _inventoryGrids;
    eng::ItemGridView* _lastSelectedGrid = nullptr;
    std::optional<eng::GridPosition> _lastSelectedSlot;
    eng::ItemInfo _selectedItemInfo;
    const eng::ItemDefinition* _selectedItem = nullptr;
};

// The trash grid and its button that discards everything in it.
class MoveItemsToTrashWidget : public eng::Component {
    ENG_COMPONENT("MoveItemsToTrashWidget")
    eng::Button* _applyButton = nullptr;
    eng::ItemGridView* _itemShapeGrid = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game, PlayerInventoryTrash* trash);
    void Refresh();
    void SetApplyInteractable(bool interactable);
    eng::Button* ApplyButton() const { return _applyButton; }
    eng::ItemGridView* ItemShapeGrid() const { return _itemShapeGrid; }

private:
    void OnApply();

    AudioSystem* _audioSystem = nullptr;
    PlayerInventoryTrash* _trashInventory = nullptr;
};

// The holding grid of untaken items, from which the player drags them into the inventory.
class UnTakenItemsWidget : public eng::Component {
    ENG_COMPONENT("UnTakenItemsWidget")
    eng::ItemGridView* _itemShapeGrid = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void Refresh();
    eng::ItemGridView* ItemShapeGrid() const { return _itemShapeGrid; }

private:
    UnTakenItemsSystem* _unTakenItemsSystem = nullptr;
};

// A storage chest's grid, its unlocked slots and its upgrade button.
class ChestInventoryWidget : public eng::Component {
    ENG_COMPONENT("ChestInventoryWidget")
    eng::ItemGridView* _itemShapeGrid = nullptr;
    eng::Button* _upgradeButton = nullptr;
    std::vector<eng::SceneObject*> _slots;
    // The locked look of each cell, on exactly where its open look is off.
    std::vector<eng::SceneObject*> _lockedSlots;
    eng::AudioClip* _openChestSound = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game, InventoryWindow& window);
    void SetChest(IChest* chest);
    void Refresh();
    // The chest's slot visibility once more, on the first frame after a chest was set.
    void FixSlotsVisibilityOnce();
    IChest* Chest() const { return _chest; }
    const std::vector<eng::SceneObject*>& Slots() const { return _slots; }
    const std::vector<eng::SceneObject*>& LockedSlots() const { return _lockedSlots; }
    eng::ItemGridView* ItemShapeGrid() const { return _itemShapeGrid; }

private:
    void OnUpgrade();

    AudioSystem* _audioSystem = nullptr;
    InventoryWindow* _inventoryWindow = nullptr;
    Game* _game = nullptr;
    std::shared_ptr<ChestUpgrader> _upgrader;
    IChest* _chest = nullptr;
    bool _isSlotsVisibilityFixed = false;
};

// Shows the item selected in any of the window's grids: its name, description, icon and value.
class InventoryDescriptionBinder : public eng::Component {
    ENG_COMPONENT("InventoryDescriptionBinder")
    FullItemDescription* _itemDescription = nullptr;
    GameValueAttributeView* _valueView = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Bind(Game& game, std::vector<eng::ItemGridView*> grids);
    void Show(const eng::ItemInfo& info);
    void Clear();
    FullItemDescription* ItemDescription() const { return _itemDescription; }
    GameValueAttributeView* ValueView() const { return _valueView; }

private:
    Player* _player = nullptr;
};

}  // namespace game
