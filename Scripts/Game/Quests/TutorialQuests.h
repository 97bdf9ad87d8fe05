#pragma once

#include <string>
#include <vector>

#include "Scripts/Game/Quests/BaseTargetItemQuest.h"
#include "engine/core/Event.h"

namespace eng {
class ItemDefinition;
class SceneObject;
}  // namespace eng

namespace game {

class BaseWindow;
class BeaconSystem;
class ChestsSystem;
class CraftSystem;
class CraftWindow;
class DrillingRig;
class GameplaySwitchingSystem;
class MedKitStation;
class ScanSystem;
class ScannableObjectInfo;
class WindowsSystem;

// What the tutorial quests share: the mode they point from, and a pointer that moves with it.
class ModePointerQuest {
protected:
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    eng::EventHandle _switchHandle;

    bool IsInRoom() const;
    void ListenToModeSwitches(Quest& quest);
    void StopListeningToModeSwitches();
};

// Catch a fish: the pointer shows the fishing ground, or the way out of the home room.
class CatchFishQuest : public Quest, ModePointerQuest {
    ENG_COMPONENT("CatchFishQuest")
    std::string _fishItemDefinition;
    eng::SceneObject* _questPointerFishTarget = nullptr;
    const eng::ItemDefinition* _fish = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    eng::EventHandle _inventoryHandle;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    void PerSecProcess() override {}
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override;
};

// Take the med kit the station has prepared; nothing waiting counts as taken.
class CollectMedKitQuest : public Quest, ModePointerQuest {
    ENG_COMPONENT("CollectMedKitQuest")
    MedKitStation* _medKitStation = nullptr;
    eng::EventHandle _collectedHandle;

public:
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    void PerSecProcess() override {}
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override;
};

// Bring up the metal for the oxygen balloon; holding the balloon already is as good.
class CollectMetalSavageForOxygenBalloonQuest : public Quest, ModePointerQuest {
    ENG_COMPONENT("CollectMetalSavageForOxygenBalloonQuest")
    std::string _metalSalvageItemDefinition;
    std::string _oxygenBalloonItemDefinition;
    eng::SceneObject* _questPointerMetalSalvageTarget = nullptr;
    eng::SceneObject* _goUnderWaterButtonHighlighting = nullptr;
    const eng::ItemDefinition* _salvage = nullptr;
    const eng::ItemDefinition* _balloon = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    PlayerEquipment* _playerEquipment = nullptr;
    eng::EventHandle _inventoryHandle;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    void PerSecProcess() override {}
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override;
    void ChangedQuestPointerTarget() override;
};

// Take the rubber out of the main chest; a chest without rubber counts as emptied.
class CollectRubberFromChestQuest : public Quest, ModePointerQuest {
    ENG_COMPONENT("CollectRubberFromChestQuest")
    std::string _rubberItemDefinition;
    const eng::ItemDefinition* _rubber = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    ChestsSystem* _chestsSystem = nullptr;
    eng::EventHandle _inventoryHandle;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    void PerSecProcess() override {}
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override;
};

// Hold the item (or one of its alternatives), however it was made; no pointer.
class CraftItemNoPoinerQuest : public BaseTargetItemQuest {
    ENG_COMPONENT("CraftItemNoPoinerQuest")

protected:
    std::string _itemDefinition;
    std::vector<std::string> _sameItemDefinitions;
    const eng::ItemDefinition* _item = nullptr;
    std::vector<const eng::ItemDefinition*> _sameItems;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override { return nullptr; }
};

// Craft the item at the station. Without the held-item check only crafting exactly that item completes it.
class CraftItemQuest : public CraftItemNoPoinerQuest, ModePointerQuest {
    ENG_COMPONENT("CraftItemQuest")
    bool _checkHasAtInventory = true;
    CraftSystem* _craftSystem = nullptr;
    eng::EventHandle _craftedHandle;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override;
    void SetCheckHasAtInventory(bool check) { _checkHasAtInventory = check; }
};

// Craft the oxygen balloon; while the craft window is open it lights the next step of the recipe chain.
class CraftOxygenBalloonQuest : public BaseTargetItemQuest, ModePointerQuest {
    ENG_COMPONENT("CraftOxygenBalloonQuest")
    std::string _oxygenBalloonItemDefinition;
    std::string _titaniumPlateItemDefinition;
    std::string _titaniumOreItemDefinition;
    std::string _metalSalvageItemDefinition;
    std::vector<std::string> _sameItemDefinitions;
    const eng::ItemDefinition* _balloon = nullptr;
    const eng::ItemDefinition* _plate = nullptr;
    const eng::ItemDefinition* _ore = nullptr;
    const eng::ItemDefinition* _salvage = nullptr;
    std::vector<const eng::ItemDefinition*> _sameItems;
    CraftWindow* _craftWindow = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override;
    void PerFrameProcess() override;
    void SetCraftWindow(CraftWindow* craftWindow) { _craftWindow = craftWindow; }
};

// Drop a beacon near the deposit where the rig will stand; any deployed beacon within reach counts, even one
// dropped before the quest came.
class DeployBeaconNearDepositQuest : public Quest, ModePointerQuest {
    ENG_COMPONENT("DeployBeaconNearDepositQuest")
    eng::SceneObject* _targetDrillingRig = nullptr;
    eng::SceneObject* _questMarkPointer = nullptr;
    float _maxDistanceToBeacon = 150.0f;
    BeaconSystem* _beaconSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    void PerSecProcess() override {}
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override;
    float MaxDistanceToBeacon() const { return _maxDistanceToBeacon; }
};

// Build the drilling rig the scene names.
class DeployDrillingRigQuest : public Quest, ModePointerQuest {
    ENG_COMPONENT("DeployDrillingRigQuest")
    DrillingRig* _targetDrillingRig = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    void PerSecProcess() override {}
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override;
};

// Wear an item; a hint points at the inventory button while the inventory is closed.
class EquipItemQuest : public BaseTargetItemQuest {
protected:
    std::vector<std::string> _sameItemDefinitions;
    eng::SceneObject* _openInventoryButtonPointer = nullptr;
    const eng::ItemDefinition* _item = nullptr;
    std::vector<const eng::ItemDefinition*> _sameItems;
    WindowsSystem* _windowsSystem = nullptr;
    eng::EventHandle _openedHandle;
    eng::EventHandle _closedHandle;

    void InitEquip(Game& game, const std::string& itemName);
    void OnWindowOpened(BaseWindow* window);
    void OnWindowClosed(BaseWindow* window);

public:
    void OnActivate() override;
    void OnComplete() override;
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override { return nullptr; }
    // Without a game, for tests.
    void InitHint(WindowsSystem* windowsSystem) { _windowsSystem = windowsSystem; }
};

class EquipFinsQuest : public EquipItemQuest {
    ENG_COMPONENT("EquipFinsQuest")
    std::string _finsItemDefinition;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
};

class EquipOxygenBalloonQuest : public EquipItemQuest {
    ENG_COMPONENT("EquipOxygenBalloonQuest")
    std::string _oxygenBalloonItemDefinition;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
};

// Gain research stages at research points.
class ScanInfoBlocksQuest : public Quest {
    ENG_COMPONENT("ScanInfoBlocksQuest")
    int _targetCount = 1;
    CraftSystem* _craftSystem = nullptr;
    eng::EventHandle _stageHandle;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    void PerSecProcess() override {}
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override { return nullptr; }
};

// Scan one databank record.
class ScanObjectQuest : public Quest {
    ENG_COMPONENT("ScanObjectQuest")
    ScannableObjectInfo* _objectToScan = nullptr;
    ScanSystem* _scanSystem = nullptr;
    eng::EventHandle _scannedHandle;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnInit(Game& game) override;
    void OnActivate() override;
    void OnComplete() override;
    void PerSecProcess() override {}
    bool CanComplete() const override;
    eng::SceneObject* GetQuestPointerTarget() const override { return nullptr; }
};

}  // namespace game
