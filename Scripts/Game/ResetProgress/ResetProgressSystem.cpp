/*
 * Carries seven values across a full wipe of the stored game, in two halves that run in different
 * sessions. The first half reads the values from the live systems, turns saving off, clears the
 * store, writes the values under keys of their own and asks the application to quit. The second
 * half runs at the next start: when the marker key is there, it reads the values back within
 * limits, hands them to the same systems and deletes the keys. The store is the only link between
 * the halves, so both must agree on each key and on what its number means.
 */
#include "Scripts/Game/ResetProgress/ResetProgressSystem.h"

#include <array>
#include <vector>

#include "Scripts/Game.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Chests/MainStorageChest.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/LoadedValues.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/ConformationWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {

namespace {

constexpr std::string_view ResetPlacement = "Reset Progress";
constexpr std::string_view ConfirmMessageKey = "Message/Confirm Reset Progress?";

// One set of values, filled from the systems before the wipe and from the store after it. A new
// field needs a key, a write in ResetProgress, a read and a hand-over in ApplyAfterReset, and an
// entry in ResetKeys.
struct KeptProgress {
    int totalTimeInGame = 0;
    int keysCount = 0;
    int additionalAttributePoints = 0;
    int additionalSkillPoints = 0;
    int inventoryUnlockedSlotsCount = 0;
    int availableAdditionalInventoriesCount = 0;
    int chestLevelIndex = 0;
};

using RP = ResetProgressSystem;

// The marker and the seven values, deleted together once they are applied. A key left out here
// would stay in the store after the restore.
constexpr std::array<std::string_view, 8> ResetKeys = {
    RP::WasResetProgressKey,
    RP::TotalTimeInGameKey,
    RP::KeysCountKey,
    RP::AdditionalAttributePointsKey,
    RP::AdditionalSkillPointsKey,
    RP::InventoryUnlockedSlotsCountKey,
    RP::AvailableAdditionalInventoriesCountKey,
    RP::ChestLevelIndexKey,
};

}  // namespace

// Both pointers are taken once and kept without ownership. A missing player is only logged here,
// so the methods below check for it again before use.
void ResetProgressSystem::Init(Game& game) {
    _game = &game;
    _player = game.GetPlayer();
    if (!_player) eng::Log::Error("ResetProgressSystem. The player is not set");
}

void ResetProgressSystem::PostStartGame() {
    // Only the presence of the marker counts; the 1 stored under it is not looked at.
    if (GetWorld().Store().HasKey(WasResetProgressKey)) ApplyAfterReset();
}

void ResetProgressSystem::BuyResetProgress() {
    if (!_player) return;
    // The price itself is enough: with 9 keys the buy window opens, with 10 the confirmation does.
    if (_player->Keys() < KeysPrice) {
        OpenBuyKeysWindow(KeysPrice, ResetPlacement);
        return;
    }
    // Nothing is charged until the player confirms. The keys go before ResetProgress reads the
    // balance, so a player with 25 keys carries 15 over. The callback holds this component by
    // pointer, so the component must outlive the open window.
    ShowConfirmationWindow(ConfirmMessageKey, [this] {
        _player->ConsumeKeys(KeysPrice, ResetPlacement);
        ResetProgress();
    });
}

void ResetProgressSystem::ResetProgress() {
    // Checked before anything is touched, so a failure here leaves both the store and saving as
    // they were.
    if (!_game || !_player) {
        eng::Log::Error("ResetProgress. The system is not initialised; nothing was reset");
        return;
    }
    // The values come from the running systems rather than the store, so progress not yet saved
    // counts too. Where the inventory, leveling system or chest is missing, its getter gives 0 and
    // the reset still goes on.
    KeptProgress kept;
    kept.totalTimeInGame = _player->TotalTimeInGame();
    kept.keysCount = _player->Keys();
    kept.additionalAttributePoints = AdditionalAttributePoints();
    kept.additionalSkillPoints = AdditionalSkillPoints();
    kept.inventoryUnlockedSlotsCount = InventoryUnlockedSlotsCount();
    kept.availableAdditionalInventoriesCount = AvailableAdditionalInventoriesCount();
    kept.chestLevelIndex = ChestLevelIndex();

    // No later save may write a save string back, the quit's own included.
    _game->ForceDisableSaving();
    eng::KeyValueStore& store = GetWorld().Store();
    // Must come before the writes below, or it would delete the kept values along with the rest.
    store.DeleteAll();
    store.SetInt(WasResetProgressKey, 1);
    store.SetInt(TotalTimeInGameKey, kept.totalTimeInGame);
    store.SetInt(KeysCountKey, kept.keysCount);
    store.SetInt(AdditionalAttributePointsKey, kept.additionalAttributePoints);
    store.SetInt(AdditionalSkillPointsKey, kept.additionalSkillPoints);
    store.SetInt(InventoryUnlockedSlotsCountKey, kept.inventoryUnlockedSlotsCount);
    store.SetInt(AvailableAdditionalInventoriesCountKey, kept.availableAdditionalInventoriesCount);
    store.SetInt(ChestLevelIndexKey, kept.chestLevelIndex);
    // On disk before the quit: a crash from here on must not lose what the player paid to keep. A failed
    // flush leaves the last good store on disk, and the store flushes once more as the process ends.
    if (!store.Flush()) eng::Log::Error("ResetProgress. The kept values could not be written to disk");
    GetWorld().Service<eng::ApplicationSettings>().RequestQuit();
}

void ResetProgressSystem::ApplyAfterReset() {
    eng::KeyValueStore& store = GetWorld().Store();
    KeptProgress kept;
    // The store is outside input like a save: each value comes back within what play can go on from.
    auto read = [&store](std::string_view key, int min, int max) {
        // A key that is absent reads as 0, the same value a fresh game would be handed.
        return ClampLoaded("ResetProgress", key, store.GetInt(key, 0), min, max);
    };
    kept.totalTimeInGame = read(TotalTimeInGameKey, 0, MaxLoadedCounter);
    // The one range that reaches below zero, so a balance of -5 is not raised to 0 on the way
    // back.
    kept.keysCount = read(KeysCountKey, -MaxLoadedCounter, MaxLoadedCounter);
    kept.additionalAttributePoints = read(AdditionalAttributePointsKey, 0, MaxLoadedCounter);
    kept.additionalSkillPoints = read(AdditionalSkillPointsKey, 0, MaxLoadedCounter);
    kept.inventoryUnlockedSlotsCount =
        read(InventoryUnlockedSlotsCountKey, 0, PlayerInventory::MaxLockedSlotsCount);
    // The upper limit comes from the inventory itself. With no player or no inventory it is 0, so
    // no additional inventory is asked for.
    const PlayerInventory* inventory = _player ? _player->Inventory() : nullptr;
    kept.availableAdditionalInventoriesCount = read(AvailableAdditionalInventoriesCountKey, 0,
                                                    inventory ? inventory->AdditionalInventoriesCount() : 0);
    kept.chestLevelIndex = read(ChestLevelIndexKey, 0, MaxLoadedCounter);

    // Play time is set outright, while keys, attribute points and skill points go through calls
    // that add. Running this twice on the same stored values would therefore grant them twice.
    if (_player) {
        _player->SetTotalTimeInGame(kept.totalTimeInGame);
        _player->AddKeys(kept.keysCount);
    }
    AddAdditionalAttributePoints(kept.additionalAttributePoints);
    AddAdditionalSkillPoints(kept.additionalSkillPoints);
    SetInventoryUnlockedSlotsCount(kept.inventoryUnlockedSlotsCount);
    // Each additional inventory comes back with no slot unlocked.
    SetAvailableAdditionalInventoriesCount(kept.availableAdditionalInventoriesCount);
    SetChestLevelIndex(kept.chestLevelIndex);

    // Done last, once every value has been handed over. The marker goes with the values, so that a
    // later start does not apply them again.
    for (std::string_view key : ResetKeys) store.DeleteKey(key);
}

int ResetProgressSystem::InventoryUnlockedSlotsCount() const {
    PlayerInventory* inventory = _player ? _player->Inventory() : nullptr;
    return inventory ? inventory->UnlockedSlotsCount() : 0;
}

int ResetProgressSystem::AvailableAdditionalInventoriesCount() const {
    PlayerInventory* inventory = _player ? _player->Inventory() : nullptr;
    return inventory ? inventory->AvailableAdditionalInventoriesCount() : 0;
}

void ResetProgressSystem::SetInventoryUnlockedSlotsCount(int count) {
    if (PlayerInventory* inventory = _player ? _player->Inventory() : nullptr)
        inventory->SetUnlockedSlotsCount(count);
}

void ResetProgressSystem::SetAvailableAdditionalInventoriesCount(int count) {
    PlayerInventory* inventory = _player ? _player->Inventory() : nullptr;
    // A negative count has to stop here: cast to std::size_t, -1 would become an enormous vector
    // length.
    if (!inventory || count < 0) return;
    // Each kept inventory comes back with none of its own slots bought.
    std::vector<int> unlockedSlotsCounts(static_cast<std::size_t>(count), 0);
    // The list has one entry for each inventory, so a count of 3 passes {0, 0, 0}.
    inventory->SetAvailableAdditionalInventoriesCount(count, unlockedSlotsCounts);
}

void ResetProgressSystem::OpenBuyKeysWindow(int price, std::string_view placement) {
    if (UISystem* ui = _game ? _game->GetUI() : nullptr) ui->OpenBuyKeysWindow(price, std::string(placement));
}

// If any link from the game to the window is missing, onConfirm is dropped without being called,
// so no keys are taken. Otherwise it is moved into the window.
void ResetProgressSystem::ShowConfirmationWindow(std::string_view messageKey,
                                                 std::function<void()> onConfirm) {
    UISystem* ui = _game ? _game->GetUI() : nullptr;
    WindowsSystem* windows = ui ? ui->GetWindowsSystem() : nullptr;
    ConformationWindow* confirmation = windows ? windows->GetConformationWindow() : nullptr;
    if (!confirmation) {
        eng::Log::Error("ResetProgress. There is no confirmation window; nothing was reset");
        return;
    }
    confirmation->Show(std::string(messageKey), std::move(onConfirm));
}

int ResetProgressSystem::AdditionalAttributePoints() const {
    PlayerLevelingSystem* leveling = _game ? _game->GetPlayerLevelingSystem() : nullptr;
    return leveling ? leveling->AdditionalAttributePoints() : 0;
}

int ResetProgressSystem::AdditionalSkillPoints() const {
    PlayerLevelingSystem* leveling = _game ? _game->GetPlayerLevelingSystem() : nullptr;
    return leveling ? leveling->AdditionalSkillPoints() : 0;
}

void ResetProgressSystem::AddAdditionalAttributePoints(int points) {
    if (PlayerLevelingSystem* leveling = _game ? _game->GetPlayerLevelingSystem() : nullptr)
        leveling->AddAdditionalAttributePoints(points);
}

void ResetProgressSystem::AddAdditionalSkillPoints(int points) {
    if (PlayerLevelingSystem* leveling = _game ? _game->GetPlayerLevelingSystem() : nullptr)
        leveling->AddAdditionalSkillPoints(points);
}

// A missing chest also gives 0, so the caller cannot tell it from a chest at index 0.
int ResetProgressSystem::ChestLevelIndex() const {
    ChestsSystem* chests = _game ? _game->GetChestsSystem() : nullptr;
    return chests && chests->GetMainStorageChest() ? chests->GetMainStorageChest()->LevelIndex() : 0;
}

void ResetProgressSystem::SetChestLevelIndex(int index) {
    ChestsSystem* chests = _game ? _game->GetChestsSystem() : nullptr;
    if (chests && chests->GetMainStorageChest()) chests->GetMainStorageChest()->SetLevelIndex(index);
}

}  // namespace game
