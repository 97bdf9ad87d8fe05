/*
 * Decides whether a stun gun shot may happen, takes its energy and fires it. Init collects the
 * systems it needs, some of which may be absent. ShotStunGun then checks the held item, its cost,
 * the active body and the energy in turn, and each failed check returns before any energy is
 * taken.
 */
#include "Scripts/Game/Weapons/WeaponSystem.h"

#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/Weapons/StunGun.h"
#include "engine/core/Log.h"

namespace game {

void WeaponSystem::Init(Game& game) {
    _audioSystem = game.GetAudioSystem();
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _player = game.GetPlayer();
    _playerInventory = _player ? _player->Inventory() : nullptr;
    _shortMessagesSystem = game.GetUI() ? game.GetUI()->GetShortMessagesSystem() : nullptr;
}

// Having exactly the cost is enough: 10 left pays for a shot of 10. Without a player the answer is
// no.
bool WeaponSystem::HasEnergyForStunGun(float energyAmount) const {
    return _player && energyAmount <= _player->GetItemEnergyAmount(ItemUsableType::StunGun);
}

void WeaponSystem::ShotStunGun() {
    const eng::ItemInfo item = _playerInventory
                                   ? _playerInventory->GetUsableItemInInventory(ItemUsableType::StunGun)
                                   : eng::ItemInfo{};
    // A missing inventory gives an empty item, so it ends here too.
    if (item.amount <= 0 || !item.item) {
        eng::Log::Error("Not stun gun in inventory. We shouldn't have ended up on this line of code.");
        return;
    }
    // The player needs no null check: an item was found, so there is an inventory, and Init takes
    // that from the player.
    if (!_player->GetParametersContainer()) return;
    float cost = 0.0f;
    if (!ItemsHelper::TryGetItemUsingEnergyAmount(*item.item, *_player->GetParametersContainer(), cost))
        return;
    // The mode picks the body. Any mode other than the two below leaves it null, and the shot ends
    // unpaid.
    PlayerCharacter* body = nullptr;
    const GameplayType mode =
        _gameplaySwitchingSystem ? _gameplaySwitchingSystem->ActiveGameplayType() : GameplayType::Unknown;
    if (_playerCharacterSystem && mode == GameplayType::OverWater)
        body = _playerCharacterSystem->OverWaterCharacter();
    if (_playerCharacterSystem && mode == GameplayType::UnderWater)
        body = _playerCharacterSystem->UnderWaterCharacter();
    if (!body) return;
    if (!HasEnergyForStunGun(cost)) {
        // This is the one refusal that shows the player a message.
        if (_shortMessagesSystem) _shortMessagesSystem->ShowNotEnoughEnergy();
        return;
    }
    // The cost is for firing, so it is paid even when the shot stuns nothing.
    _player->ChangeItemEnergyAmount(ItemUsableType::StunGun, -cost);
    StunGun* gun = body->GetStunGun();
    const int stuns = gun ? gun->Shot(_audioSystem) : 0;
    eng::Log::Info("WeaponSystem. Stun gun shot: " + std::to_string(stuns) + " stunned");
}

}  // namespace game
