/*
 * Runs the glider as one on/off flag that is cleared by a request, by too little energy for the
 * next second, or by a held item that is missing or lacks its data. ActivateGlider checks
 * inventory and energy before setting the flag; from then on PerSecondProcess pays for each
 * second, and GetGliderBonusSpeed reads the speed from the item afresh on each call. Both fall
 * back on DeactivateGlider, which hides the models and raises the change event. Init has to run
 * first, since the pointers it fills start out null.
 */
#include "Scripts/Game/Glider/GliderSystem.h"

#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Glider/Glider.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/core/Log.h"

namespace game {

namespace {

constexpr const char* NoGliderDrainError =
    "No Glider in inventory. We shouldn't have ended up on this line of code.";

}  // namespace

void GliderSystem::Init(Game& game) {
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _player = game.GetPlayer();
    // A non-null inventory implies a non-null player, and PerSecondProcess relies on this when it
    // dereferences _player.
    _playerInventory = _player ? _player->Inventory() : nullptr;
    _shortMessagesSystem = game.GetUI() ? game.GetUI()->GetShortMessagesSystem() : nullptr;
    // Starts with both models hidden; this also raises the change event once, although nothing was
    // active.
    DeactivateGlider();
}

// A missing item, parameters container or energy attribute counts as not enough, so callers see a
// single false for every cause.
bool GliderSystem::HasEnergyForOneSecond() const {
    if (!_playerInventory || !_player || !_player->GetParametersContainer()) return false;
    const eng::ItemInfo item = _playerInventory->GetUsableItemInInventory(ItemUsableType::Glider);
    if (item.amount <= 0 || !item.item) {
        eng::Log::Error(NoGliderDrainError);
        return false;
    }
    float perMinute = 0.0f;
    if (!ItemsHelper::TryGetItemUsingEnergyAmount(*item.item, *_player->GetParametersContainer(), perMinute))
        return false;
    return _player->GetItemEnergyAmount(ItemUsableType::Glider) >= perMinute / 60.0f;
}

void GliderSystem::ActivateGlider() {
    if (!_playerInventory || !_playerInventory->HasItemUsableTypeInInventory(ItemUsableType::Glider)) {
        if (_shortMessagesSystem) _shortMessagesSystem->ShowNoGliderAtInventoryMessage();
        return;
    }
    // The inventory was checked first so that a player without a glider gets the message about the
    // item and not the one about energy.
    if (!HasEnergyForOneSecond()) {
        if (_shortMessagesSystem) _shortMessagesSystem->ShowNotEnoughEnergy();
        return;
    }
    _isGliderActive = true;
    SetGlidersShowing(true);
    eng::Log::Info("GliderSystem. The glider is on");
    GliderActivityChangedEvent.Raise();
}

void GliderSystem::DeactivateGlider() {
    const bool wasActive = _isGliderActive;
    // Cleared before the event is raised, so a listener that asks for the bonus speed gets 0 and
    // does not come back in here.
    _isGliderActive = false;
    SetGlidersShowing(false);
    if (wasActive) eng::Log::Info("GliderSystem. The glider is off");
    // Raised even when the glider was already off, so listeners should read IsGliderActive and not
    // assume a change.
    GliderActivityChangedEvent.Raise();
}

void GliderSystem::SetGlidersShowing(bool isShowing) {
    if (!_playerCharacterSystem) return;
    // Both bodies get the same state, whichever is in use, and a body or glider that is absent is
    // skipped.
    for (PlayerCharacter* body :
         {_playerCharacterSystem->OverWaterCharacter(),
          static_cast<PlayerCharacter*>(_playerCharacterSystem->UnderWaterCharacter())}) {
        Glider* glider = body ? body->GetGlider() : nullptr;
        if (!glider) continue;
        if (isShowing)
            glider->Show();
        else
            glider->Hide();
    }
}

// Not a pure getter: when the item or its speed is missing, it turns the glider off and raises the
// change event during the call.
float GliderSystem::GetGliderBonusSpeed() {
    if (!_isGliderActive) return 0.0f;
    const eng::ItemInfo item = _playerInventory
                                   ? _playerInventory->GetUsableItemInInventory(ItemUsableType::Glider)
                                   : eng::ItemInfo{};
    if (item.amount <= 0 || !item.item) {
        eng::Log::Error("No Glider in inventory. Wrong state.");
        DeactivateGlider();
        return 0.0f;
    }
    float speed = 0.0f;
    if (!ItemsHelper::TryGetItemSwimSpeed(*item.item, speed)) {
        eng::Log::Error("Item not have swim speed parameter: " + item.item->Name());
        DeactivateGlider();
        return 0.0f;
    }
    return speed;
}

void GliderSystem::PerSecondProcess() {
    if (!_isGliderActive || !_gameplaySwitchingSystem) return;
    const GameplayType mode = _gameplaySwitchingSystem->ActiveGameplayType();
    // In Room or Unknown the glider stays active but costs nothing.
    if (mode != GameplayType::OverWater && mode != GameplayType::UnderWater) return;
    const eng::ItemInfo item = _playerInventory
                                   ? _playerInventory->GetUsableItemInInventory(ItemUsableType::Glider)
                                   : eng::ItemInfo{};
    if (item.amount <= 0 || !item.item || !_player->GetParametersContainer()) {
        eng::Log::Error(NoGliderDrainError);
        DeactivateGlider();
        return;
    }
    float perMinute = 0.0f;
    // The cost is per minute and is charged in sixtieths: at 30 a minute each second takes 0.5.
    // With 0.5 left the second is paid and leaves 0; with 0.4 left nothing is taken and the glider
    // turns off.
    if (ItemsHelper::TryGetItemUsingEnergyAmount(*item.item, *_player->GetParametersContainer(), perMinute) &&
        _player->GetItemEnergyAmount(ItemUsableType::Glider) >= perMinute / 60.0f) {
        _player->ChangeItemEnergyAmount(ItemUsableType::Glider, -perMinute / 60.0f);
        return;
    }
    DeactivateGlider();
}

}  // namespace game
