/*
 * Keeps one on/off flag and copies it to the lamps of both water bodies. Init has to run first,
 * since it fetches the other systems and puts everything in the off state. ShowFlashlight tests
 * for the item and then the energy; PerSecondProcess repeats both tests, pays for one second and
 * ends in HideFlashlight when it cannot pay.
 */
#include "Scripts/Game/Flashlight/FlashlightSystem.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Flashlight/Flashlight.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace game {

namespace {

constexpr const char* NoFlashlightError =
    "Not flashlight in inventory. We shouldn't have ended up on this line of code.";

}  // namespace

void FlashlightSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_noFlashlightSound", _noFlashlightSound);
    visitor.Field("_noFlashlightSoundDelay", _noFlashlightSoundDelay);
}

void FlashlightSystem::Init(Game& game) {
    _audioSystem = game.GetAudioSystem();
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _player = game.GetPlayer();
    // Null without a player, so a non-null inventory also proves that there is a player.
    _playerInventory = _player ? _player->Inventory() : nullptr;
    _shortMessagesSystem = game.GetUI() ? game.GetUI()->GetShortMessagesSystem() : nullptr;
    // Brings flag and lamps into step whatever the scene had active. It also raises the event,
    // though nothing was showing before.
    HideFlashlight();
}

bool FlashlightSystem::HasEnergyForOneSecond() const {
    if (!_playerInventory || !_player || !_player->GetParametersContainer()) return false;
    const eng::ItemInfo item = _playerInventory->GetUsableItemInInventory(ItemUsableType::Flashlight);
    // ShowFlashlight has already checked for the item, so coming here without one is logged as an
    // error.
    if (item.amount <= 0 || !item.item) {
        eng::Log::Error(NoFlashlightError);
        return false;
    }
    float perMinute = 0.0f;
    if (!ItemsHelper::TryGetItemUsingEnergyAmount(*item.item, *_player->GetParametersContainer(), perMinute))
        return false;
    // The rate is per minute: at 30 per minute one second costs 0.5, so 0.5 is enough and 0.4 is
    // not.
    return _player->GetItemEnergyAmount(ItemUsableType::Flashlight) >= perMinute / 60.0f;
}

void FlashlightSystem::ShowFlashlight() {
    // Comes before the energy test, which would log an error for a missing item.
    if (!_playerInventory || !_playerInventory->HasItemUsableTypeInInventory(ItemUsableType::Flashlight)) {
        PlayNoFlashlightSound();
        if (_shortMessagesSystem) _shortMessagesSystem->ShowNoFlashlightAtInventoryMessage();
        return;
    }
    if (!HasEnergyForOneSecond()) {
        if (_shortMessagesSystem) _shortMessagesSystem->ShowNotEnoughEnergy();
        return;
    }
    // Set before the event so that listeners asking IsFlashlightShowing get the new state.
    _isFlashlightShowing = true;
    SetFlashlightsShowing(true);
    eng::Log::Info("FlashlightSystem. The flashlight is on");
    FlashlightActivityChangedEvent.Raise();
}

void FlashlightSystem::HideFlashlight() {
    // Read before the flag is cleared, and used only for the log. The event is raised even when
    // the light was already off.
    const bool wasShowing = _isFlashlightShowing;
    _isFlashlightShowing = false;
    SetFlashlightsShowing(false);
    if (wasShowing) eng::Log::Info("FlashlightSystem. The flashlight is off");
    FlashlightActivityChangedEvent.Raise();
}

// The cast gives both bodies the same pointer type, which a braced list in a range-for needs. A
// missing body or lamp is skipped.
void FlashlightSystem::SetFlashlightsShowing(bool isShowing) {
    if (!_playerCharacterSystem) return;
    // The room walker carries none: a switch between the two water bodies keeps the light on.
    for (PlayerCharacter* body :
         {_playerCharacterSystem->OverWaterCharacter(),
          static_cast<PlayerCharacter*>(_playerCharacterSystem->UnderWaterCharacter())}) {
        Flashlight* flashlight = body ? body->GetFlashlight() : nullptr;
        if (!flashlight) continue;
        if (isShowing)
            flashlight->Show();
        else
            flashlight->Hide();
    }
}

void FlashlightSystem::PlayNoFlashlightSound() {
    const double now = GetWorld().GetClock().Time();
    // With a last play at 10 and a delay of 4, calls before 14 are silent and the call at 14
    // plays.
    if (now < _noFlashlightSoundLastPlayTime + _noFlashlightSoundDelay) return;
    _noFlashlightSoundLastPlayTime = now;
    if (_audioSystem) _audioSystem->PlaySound(_noFlashlightSound);
}

void FlashlightSystem::PerSecondProcess() {
    if (!_isFlashlightShowing || !_gameplaySwitchingSystem) return;
    const GameplayType mode = _gameplaySwitchingSystem->ActiveGameplayType();
    if (mode != GameplayType::OverWater && mode != GameplayType::UnderWater) return;
    const eng::ItemInfo item = _playerInventory
                                   ? _playerInventory->GetUsableItemInInventory(ItemUsableType::Flashlight)
                                   : eng::ItemInfo{};
    // _player needs no null test here: an item can only come from the inventory, which exists only
    // with a player.
    if (item.amount <= 0 || !item.item || !_player->GetParametersContainer()) {
        eng::Log::Error(NoFlashlightError);
        HideFlashlight();
        return;
    }
    float perMinute = 0.0f;
    // Testing before paying keeps the energy from going below zero. At 60 per minute, 2.5 falls to
    // 1.5 and then 0.5; the next second finds 0.5 < 1 and the light goes out with 0.5 left.
    if (ItemsHelper::TryGetItemUsingEnergyAmount(*item.item, *_player->GetParametersContainer(), perMinute) &&
        _player->GetItemEnergyAmount(ItemUsableType::Flashlight) >= perMinute / 60.0f) {
        _player->ChangeItemEnergyAmount(ItemUsableType::Flashlight, -perMinute / 60.0f);
        return;
    }
    HideFlashlight();
}

}  // namespace game
