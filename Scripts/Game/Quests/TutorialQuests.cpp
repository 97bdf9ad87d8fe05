/*
 * Supplies the concrete steps of a tutorial chain, from catching a fish to scanning a record.
 * Before a step can run, its OnInit must have cached the systems it needs and turned item names
 * into definitions. OnActivate then hooks events and OnComplete unhooks them, while CanComplete
 * reads only the current game state, so progress made before activation can count. Steps that
 * guide the player also choose a pointer target by whether the home room is the active mode, and
 * report a change whenever that mode switches. Absent systems are tolerated throughout: the hook
 * is skipped and the check falls back to a fixed answer.
 */
#include "Scripts/Game/Quests/TutorialQuests.h"

#include <string>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Beacons/Beacon.h"
#include "Scripts/Game/Beacons/BeaconSystem.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Chests/MainStorageChest.h"
#include "Scripts/Game/Craft/CraftRecipe.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/Scan/ScannableObjectInfo.h"
#include "Scripts/Game/Stations/DrillingRig.h"
#include "Scripts/Game/Stations/MedKitStation.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/Craft/CraftWidget.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/CraftWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

namespace {

// The service comes from the world the component lives in, so this may only be called once the
// component has been placed in one. The result is the address of a reference and therefore not
// null.
eng::ItemRegistry* Registry(eng::Component& component) {
    return &component.GetWorld().Service<eng::ItemRegistry>();
}

// Null when the game has no player. Quests look this up once in OnInit and keep the pointer, so
// the player has to exist by then for inventory events to be heard.
PlayerInventory* InventoryOf(Game& game) {
    Player* player = game.GetPlayer();
    return player ? player->Inventory() : nullptr;
}

PlayerEquipment* EquipmentOf(Game& game) {
    Player* player = game.GetPlayer();
    return player ? player->Equipment() : nullptr;
}

WindowsSystem* WindowsOf(Game& game) {
    UISystem* ui = game.GetUI();
    return ui ? ui->GetWindowsSystem() : nullptr;
}

// A missing inventory or an unresolved item reads as "not held". A caller that wants such a case
// to let the chain pass must test for it separately, as the rubber quest does.
bool Holds(const PlayerInventory* inventory, const eng::ItemDefinition* item) {
    return inventory && item && inventory->HasItem(*item);
}

}  // namespace

// Without a switching system the answer is false, so pointers fall back to the target meant for
// outside the room.
bool ModePointerQuest::IsInRoom() const {
    return _gameplaySwitchingSystem && _gameplaySwitchingSystem->ActiveGameplayType() == GameplayType::Room;
}

// The quest is a parameter because this helper class does not derive from Quest. The handler holds
// it by reference, so it must be removed before the quest goes away. There is one handle, so each
// call needs a matching StopListeningToModeSwitches before the next, or the first subscription can
// no longer be removed. ChangedQuestPointerTarget is virtual, which lets a quest alter what a
// switch announces.
void ModePointerQuest::ListenToModeSwitches(Quest& quest) {
    if (_gameplaySwitchingSystem)
        _switchHandle = _gameplaySwitchingSystem->GameplaySwitchedEvent.Add([&quest] { quest.ChangedQuestPointerTarget(); });
}

void ModePointerQuest::StopListeningToModeSwitches() {
    if (_gameplaySwitchingSystem) _gameplaySwitchingSystem->GameplaySwitchedEvent.Remove(&_switchHandle);
}

// The base fields go first, then this quest's own. The strings are the keys handed to the visitor,
// so renaming one also changes the name under which its value is known.
void CatchFishQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_fishItemDefinition", _fishItemDefinition);
    visitor.Field("_questPointerFishTarget", _questPointerFishTarget);
}

void CatchFishQuest::OnInit(Game& game) {
    _playerInventory = InventoryOf(game);
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _fish = BaseTargetItemQuest::ResolveItem(Registry(*this), _fishItemDefinition, "CatchFishQuest");
}

void CatchFishQuest::OnActivate() {
    if (_playerInventory)
        _inventoryHandle = _playerInventory->InventoryItemsChangedEvent.Add([this] {
            // The event fires for any inventory change, so the fish has to be looked for again
            // each time.
            if (CanComplete()) Complete();
        });
    ListenToModeSwitches(*this);
}

void CatchFishQuest::OnComplete() {
    if (_playerInventory) _playerInventory->InventoryItemsChangedEvent.Remove(&_inventoryHandle);
    StopListeningToModeSwitches();
}

bool CatchFishQuest::CanComplete() const {
    return Holds(_playerInventory, _fish);
}

// The fish is outside, so from within the room the first thing to show is the exit. A mode switch
// makes the answer change, which is why OnActivate listens for it.
eng::SceneObject* CatchFishQuest::GetQuestPointerTarget() const {
    if (IsInRoom()) return _questsSystem ? _questsSystem->QuestPointerToExitFromHomeShip() : nullptr;
    return _questPointerFishTarget;
}

void CollectMedKitQuest::OnInit(Game& game) {
    StationsSystem* stations = game.GetStationsSystem();
    _medKitStation = stations ? stations->GetMedKitStation() : nullptr;
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
}

void CollectMedKitQuest::OnActivate() {
    // Collection itself is the proof, so this completes directly without asking CanComplete.
    if (_medKitStation) _collectedHandle = _medKitStation->MedKitCollected.Add([this] { Complete(); });
    ListenToModeSwitches(*this);
}

void CollectMedKitQuest::OnComplete() {
    if (_medKitStation) _medKitStation->MedKitCollected.Remove(&_collectedHandle);
    StopListeningToModeSwitches();
}

// A missing station also passes, so a game without one does not hold up the chain. Only a kit that
// is ready and not yet taken keeps the quest open.
bool CollectMedKitQuest::CanComplete() const {
    // Kept as designed: a station with nothing waiting lets the chain pass.
    return !_medKitStation || !_medKitStation->IsReadyToCollect();
}

// The reverse of the fish quest: the goal is inside, so the player outside is first sent to the
// home ship.
eng::SceneObject* CollectMedKitQuest::GetQuestPointerTarget() const {
    if (!_questsSystem) return nullptr;
    return IsInRoom() ? _questsSystem->QuestPointerToMedKit() : _questsSystem->QuestPointerToHomeShip();
}

void CollectMetalSavageForOxygenBalloonQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_metalSalvageItemDefinition", _metalSalvageItemDefinition);
    visitor.Field("_oxygenBalloonItemDefinition", _oxygenBalloonItemDefinition);
    visitor.Field("_questPointerMetalSalvageTarget", _questPointerMetalSalvageTarget);
    visitor.Field("_goUnderWaterButtonHighlighting", _goUnderWaterButtonHighlighting);
}

void CollectMetalSavageForOxygenBalloonQuest::OnInit(Game& game) {
    _playerInventory = InventoryOf(game);
    _playerEquipment = EquipmentOf(game);
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _salvage = BaseTargetItemQuest::ResolveItem(Registry(*this), _metalSalvageItemDefinition,
                                                "CollectMetalSavageForOxygenBalloonQuest");
    _balloon = BaseTargetItemQuest::ResolveItem(Registry(*this), _oxygenBalloonItemDefinition,
                                                "CollectMetalSavageForOxygenBalloonQuest");
}

void CollectMetalSavageForOxygenBalloonQuest::OnActivate() {
    // The button highlight stays lit for the whole quest, whatever the mode, and OnComplete puts
    // it out.
    SafeSetActive(_goUnderWaterButtonHighlighting, true);
    if (_playerInventory)
        _inventoryHandle = _playerInventory->InventoryItemsChangedEvent.Add([this] {
            if (CanComplete()) Complete();
        });
    ListenToModeSwitches(*this);
}

void CollectMetalSavageForOxygenBalloonQuest::OnComplete() {
    SafeSetActive(_goUnderWaterButtonHighlighting, false);
    if (_playerInventory) _playerInventory->InventoryItemsChangedEvent.Remove(&_inventoryHandle);
    StopListeningToModeSwitches();
}

// Any one of three facts is enough: metal carried, balloon carried, or balloon worn. Equipment is
// asked separately from the inventory, so a player who wears the balloon and carries no metal
// still passes.
bool CollectMetalSavageForOxygenBalloonQuest::CanComplete() const {
    return Holds(_playerInventory, _salvage) || Holds(_playerInventory, _balloon) ||
           (_playerEquipment && _balloon && _playerEquipment->HasItem(*_balloon));
}

eng::SceneObject* CollectMetalSavageForOxygenBalloonQuest::GetQuestPointerTarget() const {
    if (IsInRoom()) return _questsSystem ? _questsSystem->QuestPointerToExitFromHomeShip() : nullptr;
    return _questPointerMetalSalvageTarget;
}

// Passes true outside the room and false inside it, so the flag follows the mode on every switch.
void CollectMetalSavageForOxygenBalloonQuest::ChangedQuestPointerTarget() {
    FireChangedQuestPointerTargetEvent(!IsInRoom());
}

void CollectRubberFromChestQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_rubberItemDefinition", _rubberItemDefinition);
}

void CollectRubberFromChestQuest::OnInit(Game& game) {
    _playerInventory = InventoryOf(game);
    _chestsSystem = game.GetChestsSystem();
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _rubber = BaseTargetItemQuest::ResolveItem(Registry(*this), _rubberItemDefinition, "CollectRubberFromChestQuest");
}

void CollectRubberFromChestQuest::OnActivate() {
    if (_playerInventory)
        _inventoryHandle = _playerInventory->InventoryItemsChangedEvent.Add([this] {
            if (CanComplete()) Complete();
        });
    ListenToModeSwitches(*this);
}

void CollectRubberFromChestQuest::OnComplete() {
    if (_playerInventory) _playerInventory->InventoryItemsChangedEvent.Remove(&_inventoryHandle);
    StopListeningToModeSwitches();
}

// With rubber carried this is true at once. Otherwise the answer depends on the chest: rubber
// still inside gives false, and everything else gives true.
bool CollectRubberFromChestQuest::CanComplete() const {
    if (Holds(_playerInventory, _rubber)) return true;
    // Kept as designed: a chest that holds no rubber lets the chain pass.
    MainStorageChest* chest = _chestsSystem ? _chestsSystem->GetMainStorageChest() : nullptr;
    // An absent chest or an unresolved rubber item also passes, unlike the fish quest, where an
    // unresolved item keeps CanComplete false.
    return !chest || !_rubber || !chest->HasItem(*_rubber);
}

eng::SceneObject* CollectRubberFromChestQuest::GetQuestPointerTarget() const {
    if (!_questsSystem) return nullptr;
    return IsInRoom() ? _questsSystem->QuestPointerToMainChest() : _questsSystem->QuestPointerToHomeShip();
}

void CraftItemNoPoinerQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_itemDefinition", _itemDefinition);
    visitor.Field("_sameItemDefinitions", _sameItemDefinitions);
}

void CraftItemNoPoinerQuest::OnInit(Game& game) {
    BaseTargetItemQuest::OnInit(game);
    // TypeName() is used instead of a fixed string because CraftItemQuest runs through this method
    // too.
    _item = ResolveItem(Registry(*this), _itemDefinition, TypeName());
    _sameItems = ResolveItems(Registry(*this), _sameItemDefinitions, TypeName());
}

bool CraftItemNoPoinerQuest::CanComplete() const {
    return HasAnyItem(_item, _sameItems);
}

// Goes through the parent's VisitFields rather than Quest's, because the item and its alternatives
// are declared and visited there.
void CraftItemQuest::VisitFields(eng::FieldVisitor& visitor) {
    CraftItemNoPoinerQuest::VisitFields(visitor);
    visitor.Field("_checkHasAtInventory", _checkHasAtInventory);
}

void CraftItemQuest::OnInit(Game& game) {
    CraftItemNoPoinerQuest::OnInit(game);
    _craftSystem = game.GetCraftSystem();
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
}

// Adds a second way to finish beside whatever the base class hooks up: the crafting event. The
// base call has to stay, and OnComplete mirrors it.
void CraftItemQuest::OnActivate() {
    CraftItemNoPoinerQuest::OnActivate();
    if (_craftSystem)
        _craftedHandle = _craftSystem->ItemCraftedEvent.Add([this](const eng::ItemDefinition& crafted) {
            // Definitions are compared by address, so only the exact item counts here. Crafting
            // one of the alternatives does not complete the quest through this path.
            if (&crafted == _item) Complete();
        });
    ListenToModeSwitches(*this);
}

void CraftItemQuest::OnComplete() {
    CraftItemNoPoinerQuest::OnComplete();
    if (_craftSystem) _craftSystem->ItemCraftedEvent.Remove(&_craftedHandle);
    StopListeningToModeSwitches();
}

// With the flag off this is false even when the item is held, which leaves the crafting event as
// the only trigger in this class. With a held item, the default flag gives true, while a cleared
// flag makes the player craft another one.
bool CraftItemQuest::CanComplete() const {
    return _checkHasAtInventory && CraftItemNoPoinerQuest::CanComplete();
}

eng::SceneObject* CraftItemQuest::GetQuestPointerTarget() const {
    if (!_questsSystem) return nullptr;
    return IsInRoom() ? _questsSystem->QuestPointerToCraftStation() : _questsSystem->QuestPointerToHomeShip();
}

void CraftOxygenBalloonQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_oxygenBalloonItemDefinition", _oxygenBalloonItemDefinition);
    visitor.Field("_titaniumPlateItemDefinition", _titaniumPlateItemDefinition);
    visitor.Field("_titaniumOreItemDefinition", _titaniumOreItemDefinition);
    visitor.Field("_metalSalvageItemDefinition", _metalSalvageItemDefinition);
    visitor.Field("_sameItemDefinitions", _sameItemDefinitions);
}

// The base OnInit runs first. The craft window may turn out null, in which case the quest still
// works but PerFrameProcess shows no hints.
void CraftOxygenBalloonQuest::OnInit(Game& game) {
    BaseTargetItemQuest::OnInit(game);
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    eng::ItemRegistry* registry = Registry(*this);
    _balloon = ResolveItem(registry, _oxygenBalloonItemDefinition, "CraftOxygenBalloonQuest");
    _plate = ResolveItem(registry, _titaniumPlateItemDefinition, "CraftOxygenBalloonQuest");
    _ore = ResolveItem(registry, _titaniumOreItemDefinition, "CraftOxygenBalloonQuest");
    _salvage = ResolveItem(registry, _metalSalvageItemDefinition, "CraftOxygenBalloonQuest");
    _sameItems = ResolveItems(registry, _sameItemDefinitions, "CraftOxygenBalloonQuest");
    WindowsSystem* windows = WindowsOf(game);
    _craftWindow = windows ? windows->GetCraftWindow() : nullptr;
}

void CraftOxygenBalloonQuest::OnActivate() {
    BaseTargetItemQuest::OnActivate();
    ListenToModeSwitches(*this);
}

void CraftOxygenBalloonQuest::OnComplete() {
    BaseTargetItemQuest::OnComplete();
    StopListeningToModeSwitches();
    // The argument names the highlight to keep, so null keeps none. Without this call the last
    // hint could stay lit after the quest, since PerFrameProcess is what otherwise updates it.
    if (_craftWindow) _craftWindow->HideTutorialHighlightings(nullptr);
}

bool CraftOxygenBalloonQuest::CanComplete() const {
    return HasAnyItem(_balloon, _sameItems);
}

eng::SceneObject* CraftOxygenBalloonQuest::GetQuestPointerTarget() const {
    if (!_questsSystem) return nullptr;
    return IsInRoom() ? _questsSystem->QuestPointerToCraftStation() : _questsSystem->QuestPointerToHomeShip();
}

// Works out the hint afresh on each call from what the player carries and what the window shows,
// so no progress has to be stored. One highlight is switched on, then HideTutorialHighlightings is
// told which one to spare.
void CraftOxygenBalloonQuest::PerFrameProcess() {
    if (!_craftWindow || !_craftWindow->IsShowing()) return;
    CraftWidget* widget = _craftWindow->GetCraftWidget();
    const eng::SceneObject* picked = nullptr;
    // The window is open but its craft part is not visible, so the only useful hint is the toggle
    // that leads there. Returning here avoids asking a hidden or null widget for views.
    if (!widget || !widget->Object().ActiveInHierarchy()) {
        SafeSetActive(_craftWindow->CraftToggleHighlighting(), true);
        _craftWindow->HideTutorialHighlightings(_craftWindow->CraftToggleHighlighting());
        return;
    }
    // Only what is carried counts: worn gear is no ingredient.
    const eng::ItemDefinition* step = nullptr;
    // Tested from the end of the chain backwards, so the most advanced material decides. Carrying
    // both plate and ore gives the balloon as the next step, ore alone gives the plate, salvage
    // alone gives the ore. With none of them, step stays null and nothing is highlighted.
    if (Holds(_playerInventory, _plate))
        step = _balloon;
    else if (Holds(_playerInventory, _ore))
        step = _plate;
    else if (Holds(_playerInventory, _salvage))
        step = _ore;
    if (step) {
        // Guides the player through the window in order: first the group that contains the recipe,
        // then the recipe itself, then the craft button. The group is tested first because the
        // other hints are of use only when the right group is open.
        const CraftRecipesGroup* group = widget->ActiveGroup();
        if (!group || !group->HasRecipeForItem(step)) {
            picked = widget->ShowTutorialHighlightingForRecipeGroupToggle(step);
        } else if (widget->ActiveRecipe() && widget->ActiveRecipe()->OutputItem().ItemDefinition() == step) {
            // The wanted recipe is already selected, so the only action left is to craft it.
            picked = widget->ShowCraftButtonHighlighting();
        } else if (CraftRecipeView* view = widget->GetRecipeViewForItem(step)) {
            picked = view->ShowTutorialHighlighting();
        } else {
            // The group claims the recipe but no view exists for it. picked stays null, so no
            // highlight is kept, and the message repeats on every call while this state lasts.
            eng::Log::Error("Recipe view for '" + std::string(step->Name()) +
                            "' is not found. Active group: " + group->Name());
        }
    }
    // Must come after the choice above, because it needs the chosen highlight. With picked null it
    // clears whatever an earlier call left lit, for example once the materials are gone.
    _craftWindow->HideTutorialHighlightings(picked);
}

void DeployBeaconNearDepositQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_targetDrillingRig", _targetDrillingRig);
    visitor.Field("_questMarkPointer", _questMarkPointer);
    visitor.Field("_maxDistanceToBeacon", _maxDistanceToBeacon);
}

void DeployBeaconNearDepositQuest::OnInit(Game& game) {
    _beaconSystem = game.GetBeaconSystem();
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
}

// Only the pointer needs an event here. Nothing in this class reacts to a beacon being dropped, so
// completion depends on CanComplete being asked from outside.
void DeployBeaconNearDepositQuest::OnActivate() {
    ListenToModeSwitches(*this);
}

void DeployBeaconNearDepositQuest::OnComplete() {
    StopListeningToModeSwitches();
}

// True as soon as one beacon lies within range of the rig position, the limit included. A missing
// beacon system or target gives false, and so does an empty beacon list.
bool DeployBeaconNearDepositQuest::CanComplete() const {
    if (!_beaconSystem || !_targetDrillingRig) return false;
    const eng::Vector3 target = _targetDrillingRig->GetTransform().Position();
    // Both sides are squared, which avoids a square root per beacon. With the default of 150 the
    // limit is 22500, and a beacon offset by (90, 120, 0) gives 8100 + 14400 = 22500 and just
    // counts. Height is part of the distance too.
    const float limit = _maxDistanceToBeacon * _maxDistanceToBeacon;
    for (const auto& beacon : _beaconSystem->Beacons()) {
        const eng::SceneObject* view = beacon ? beacon->ViewObject() : nullptr;
        // The position is read from the view object, so a beacon without one cannot be measured
        // and is passed over.
        if (!view) continue;
        const eng::Vector3 offset = view->GetTransform().Position() - target;
        if (glm::dot(offset, offset) <= limit) return true;
    }
    return false;
}

eng::SceneObject* DeployBeaconNearDepositQuest::GetQuestPointerTarget() const {
    if (IsInRoom()) return _questsSystem ? _questsSystem->QuestPointerToExitFromHomeShip() : nullptr;
    return _questMarkPointer;
}

void DeployDrillingRigQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_targetDrillingRig", _targetDrillingRig);
}

void DeployDrillingRigQuest::OnInit(Game& game) {
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
}

void DeployDrillingRigQuest::OnActivate() {
    ListenToModeSwitches(*this);
}

void DeployDrillingRigQuest::OnComplete() {
    StopListeningToModeSwitches();
}

// Reads the rig's own state, so a rig built before the quest began counts. With no rig assigned
// the quest cannot be satisfied.
bool DeployDrillingRigQuest::CanComplete() const {
    return _targetDrillingRig && _targetDrillingRig->IsBuilt();
}

eng::SceneObject* DeployDrillingRigQuest::GetQuestPointerTarget() const {
    if (IsInRoom()) return _questsSystem ? _questsSystem->QuestPointerToExitFromHomeShip() : nullptr;
    // The pointer aims at the rig's view rather than the rig component. Either may be missing, and
    // then there is no target.
    DrillingRigView* view = _targetDrillingRig ? _targetDrillingRig->GetDrillingRigView() : nullptr;
    return view ? &view->Object() : nullptr;
}

// Shared set-up for the equip quests, which keep their item name in different fields and pass it
// in. It sets _onlyEquipped, which the craft quests leave alone although they call the same
// HasAnyItem check, so dropping that line would change what counts as done.
void EquipItemQuest::InitEquip(Game& game, const std::string& itemName) {
    BaseTargetItemQuest::OnInit(game);
    _onlyEquipped = true;
    _windowsSystem = WindowsOf(game);
    _item = ResolveItem(Registry(*this), itemName, TypeName());
    _sameItems = ResolveItems(Registry(*this), _sameItemDefinitions, TypeName());
}

// The hint is lit at once, and the window events then switch it. Without a windows system it
// simply stays lit until OnComplete.
void EquipItemQuest::OnActivate() {
    BaseTargetItemQuest::OnActivate();
    SafeSetActive(_openInventoryButtonPointer, true);
    if (_windowsSystem) {
        _openedHandle = _windowsSystem->WindowOpenedEvent.Add(this, &EquipItemQuest::OnWindowOpened);
        _closedHandle = _windowsSystem->WindowClosedEvent.Add(this, &EquipItemQuest::OnWindowClosed);
    }
}

void EquipItemQuest::OnComplete() {
    BaseTargetItemQuest::OnComplete();
    SafeSetActive(_openInventoryButtonPointer, false);
    // The closed handler switches the hint on, so leaving it subscribed would bring the hint back
    // after the quest had ended.
    if (_windowsSystem) {
        _windowsSystem->WindowOpenedEvent.Remove(&_openedHandle);
        _windowsSystem->WindowClosedEvent.Remove(&_closedHandle);
    }
}

void EquipItemQuest::OnWindowOpened(BaseWindow* window) {
    // The cast filters the event: other windows, or a null one, leave the hint as it is.
    if (dynamic_cast<InventoryWindow*>(window)) SafeSetActive(_openInventoryButtonPointer, false);
}

void EquipItemQuest::OnWindowClosed(BaseWindow* window) {
    if (dynamic_cast<InventoryWindow*>(window)) SafeSetActive(_openInventoryButtonPointer, true);
}

bool EquipItemQuest::CanComplete() const {
    return HasAnyItem(_item, _sameItems);
}

// The last two fields belong to EquipItemQuest, which has no VisitFields of its own, so each
// concrete equip quest has to visit them itself.
void EquipFinsQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_finsItemDefinition", _finsItemDefinition);
    visitor.Field("_sameItemDefinitions", _sameItemDefinitions);
    visitor.Field("_openInventoryButtonPointer", _openInventoryButtonPointer);
}

void EquipFinsQuest::OnInit(Game& game) {
    InitEquip(game, _finsItemDefinition);
}

void EquipOxygenBalloonQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_oxygenBalloonItemDefinition", _oxygenBalloonItemDefinition);
    visitor.Field("_sameItemDefinitions", _sameItemDefinitions);
    visitor.Field("_openInventoryButtonPointer", _openInventoryButtonPointer);
}

void EquipOxygenBalloonQuest::OnInit(Game& game) {
    InitEquip(game, _oxygenBalloonItemDefinition);
}

void ScanInfoBlocksQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_targetCount", _targetCount);
}

void ScanInfoBlocksQuest::OnInit(Game& game) {
    _craftSystem = game.GetCraftSystem();
}

void ScanInfoBlocksQuest::OnActivate() {
    if (_craftSystem)
        _stageHandle = _craftSystem->IncreaseRecipeResearchStageEvent.Add([this](const CraftRecipe&, int) {
            if (CanComplete()) Complete();
        });
}

void ScanInfoBlocksQuest::OnComplete() {
    if (_craftSystem) _craftSystem->IncreaseRecipeResearchStageEvent.Remove(&_stageHandle);
}

// Stages are summed over all recipes, including those gained before the quest. With a target of 3,
// one recipe at 2 stages and another at 1 are enough. A target of 0 is met immediately, provided
// there is a craft system.
bool ScanInfoBlocksQuest::CanComplete() const {
    if (!_craftSystem) return false;
    int stages = 0;
    for (const RecipeStagesDataRecord& record : _craftSystem->ResearchedStagesRecords()) stages += record.Stages;
    return stages >= _targetCount;
}

void ScanObjectQuest::VisitFields(eng::FieldVisitor& visitor) {
    Quest::VisitFields(visitor);
    visitor.Field("_objectToScan", _objectToScan);
}

void ScanObjectQuest::OnInit(Game& game) {
    _scanSystem = game.GetScanSystem();
}

void ScanObjectQuest::OnActivate() {
    if (_scanSystem)
        _scannedHandle = _scanSystem->ObjectScannedEvent.Add([this](const ScannableObjectInfo& record) {
            // Records are matched by address, so the quest must refer to the very object the scan
            // system reports. An unset target matches nothing, because a reference has no null
            // address.
            if (&record == _objectToScan) Complete();
        });
}

void ScanObjectQuest::OnComplete() {
    if (_scanSystem) _scanSystem->ObjectScannedEvent.Remove(&_scannedHandle);
}

// Asks the scan system's own memory, so a record scanned before activation counts, which the event
// alone would miss.
bool ScanObjectQuest::CanComplete() const {
    return _scanSystem && _objectToScan && _scanSystem->IsScanned(_objectToScan);
}

}  // namespace game
