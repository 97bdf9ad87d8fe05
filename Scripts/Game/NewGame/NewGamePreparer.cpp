/*
 * Puts the player into a starting state, either for a new game or after a death. Init caches the
 * systems that the other methods act on, and a step whose system is null is passed over.
 * PrepareNewGame resets meters, belongings and progress, while PreparePlayerPosition and the sound
 * routine are separate calls that it does not make. After a death the caller picks between
 * ContinueGameAfterDeath, which leaves the belongings alone, and LostItemsAndStartGameAfterDeath,
 * which hands them to the lost-items system and then clears them.
 */
#include "Scripts/Game/NewGame/NewGamePreparer.h"

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/DayNight/DayNightSystem.h"
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void NewGamePreparer::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_playerStartNewGamePosition", _playerStartNewGamePosition);
    visitor.Field("_foodItem", _foodItem);
    visitor.Field("_waterItem", _waterItem);
    visitor.Field("_medkitItem", _medkitItem);
    visitor.Field("_rubberItem", _rubberItem);
    visitor.Field("_newGameEffectSound", _newGameEffectSound);
    visitor.Field("_newGameMessageSound", _newGameMessageSound);
    visitor.Field("_boomSoundDelay", _boomSoundDelay);
    visitor.Field("_newGameMessageSoundDelay", _newGameMessageSoundDelay);
}

void NewGamePreparer::Init(Game& game) {
    _game = &game;
    _audioSystem = game.GetAudioSystem();
    _chestsSystem = game.GetChestsSystem();
    _deadLostItemsSystem = game.GetDeadLostItemsSystem();
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _player = game.GetPlayer();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    // Read once, so an inventory given to the player later would not be seen here; with null, the
    // starting items and the emptying are skipped.
    _playerInventory = _player ? _player->Inventory() : nullptr;
    _scanSystem = game.GetScanSystem();
    _stationsSystem = game.GetStationsSystem();
    _craftSystem = game.GetCraftSystem();
    _dayNightSystem = game.GetDayNightSystem();
    if (!_playerStartNewGamePosition) eng::Log::Error("NewGamePreparer. The start position is not set");
}

// An unknown name and an absent registry both end in the same log line and null, so callers have
// to test the result.
const eng::ItemDefinition* NewGamePreparer::FindItem(const std::string& name) const {
    const auto* registry = GetWorld().FindService<eng::ItemRegistry>();
    const eng::ItemDefinition* item = registry ? registry->FindItem(std::string_view(name)) : nullptr;
    if (!item)
        eng::Log::Error(fmt::format("NewGamePreparer. The item '{}' is not in the item database", name));
    return item;
}

void NewGamePreparer::AddStartingItem(const std::string& name, int amount) {
    const eng::ItemDefinition* item = FindItem(name);
    if (!item || !_playerInventory) return;
    // An item that does not fit is logged, and PrepareNewGame carries on with the next one.
    if (!_playerInventory->TryAddItemToInventory(eng::ItemInfo{item, amount}, false))
        eng::Log::Error(fmt::format("NewGamePreparer. {} x{} does not fit into the inventory", name, amount));
}

void NewGamePreparer::EmptyPlayerCollections() {
    if (!_playerInventory) return;
    _playerInventory->RemoveAllItemsFromInventory();
    if (eng::EquipmentSlotCollection* equipment = _playerInventory->EquipmentCollection()) {
        // One change notice for the whole emptying, not one per slot.
        eng::BulkChangeScope bulk(*equipment);
        equipment->RemoveAll();
    }
}

void NewGamePreparer::PrepareNewGame() {
    if (!_player) return;
    _player->Health().SetupInitialValue(InitialNeedsValue);
    _player->Food().SetupInitialValue(InitialNeedsValue);
    _player->Water().SetupInitialValue(InitialNeedsValue);

    // Emptied before the starting items go in, or they would be removed again along with the old
    // ones.
    EmptyPlayerCollections();
    AddStartingItem(_foodItem, FoodItemsAmount);
    AddStartingItem(_waterItem, WaterItemsAmount);
    AddStartingItem(_medkitItem, MedkitItemsAmount);

    if (_chestsSystem) {
        _chestsSystem->RemoveAllItemsFromMainStorageChest();
        // The chest is emptied even when the rubber is not in the database; only the refill
        // depends on the lookup.
        if (const eng::ItemDefinition* rubber = FindItem(_rubberItem))
            _chestsSystem->AddItemToMainStorageChest(*rubber, RubberItemsAmount);
    }

    if (_dayNightSystem) _dayNightSystem->SetupInitialProgress(DayNightSystem::InitialNewGameProgress);
    // The quests system is fetched at the time of use instead of being cached by Init, hence the
    // extra check on _game.
    if (_game && _game->GetQuestsSystem()) _game->GetQuestsSystem()->ResetQuests();
    if (_craftSystem) _craftSystem->ResetProgress();
    if (_scanSystem) _scanSystem->ResetProgress();
    if (_stationsSystem) _stationsSystem->ResetProgress();

    _player->MakeAlive();
}

void NewGamePreparer::PreparePlayerPosition() {
    if (!_playerStartNewGamePosition || !_playerCharacterSystem) return;
    const eng::Transform& start = _playerStartNewGamePosition->GetTransform();
    _playerCharacterSystem->TeleportPlayer(_playerCharacterSystem->OverWaterCharacter(), start.Position(),
                                           start.Rotation(), 0.0f, 0.0f);
}

// The delays add up: with 0.5 and 2.0 the effect plays at 0.5 seconds and the message at 2.5.
eng::Routine NewGamePreparer::PlayPewGameSoundsRoutine() {
    co_await eng::WaitSeconds{_boomSoundDelay};
    if (_audioSystem) _audioSystem->PlaySound(_newGameEffectSound);
    co_await eng::WaitSeconds{_newGameMessageSoundDelay};
    // The ship's state is read after both waits, so disabling it in the meantime still silences
    // the message.
    if (_audioSystem && !(_game && _game->IsBigShipDisabled())) _audioSystem->PlaySound(_newGameMessageSound);
}

void NewGamePreparer::ContinueGameAfterDeath() {
    if (_gameplaySwitchingSystem) _gameplaySwitchingSystem->SwitchTo(GameplayType::OverWater, true);
    if (!_player) return;
    // Each meter is scaled by its own maximum: with a maximum of 120 it is set up with 60.
    for (PlayerParameter* meter :
         {&_player->Health(), &_player->Oxygen(), &_player->Food(), &_player->Water()})
        meter->SetupInitialValue(meter->MaxValue() * ContinueAfterDeathFactor);
    _player->MakeAlive();
}

void NewGamePreparer::LostItemsAndStartGameAfterDeath() {
    // The copy has to come before the emptying, which would otherwise leave nothing to keep.
    if (_deadLostItemsSystem) _deadLostItemsSystem->CopyAllItemsAtPlayerDeath();
    EmptyPlayerCollections();
    if (_gameplaySwitchingSystem) _gameplaySwitchingSystem->SwitchTo(GameplayType::OverWater, true);
    PreparePlayerNeeds();
    if (_player) _player->MakeAlive();
}

// For a maximum of 100, health is set up with 100 and food and water with 100 * 1.25 = 125.
void NewGamePreparer::PreparePlayerNeeds() {
    if (!_player) return;
    _player->Health().SetupInitialValue(_player->Health().MaxValue());
    _player->Food().SetupInitialValue(_player->Food().MaxValue() * NeedsAfterCreationFactor);
    _player->Water().SetupInitialValue(_player->Water().MaxValue() * NeedsAfterCreationFactor);
}

}  // namespace game
