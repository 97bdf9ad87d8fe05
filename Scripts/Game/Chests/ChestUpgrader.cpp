/*
 * Runs a chest upgrade in two steps: StartUpgradeChest stores the chest and the callback and shows
 * the price, then OnConfirm, called later by the confirmation, takes the payment and raises the
 * level. The stored fields link the two, so a new start replaces what the previous one left. A
 * check that fails in either step ends it with nothing paid.
 */
#include "Scripts/Game/Chests/ChestUpgrader.h"

#include <fmt/format.h>

#include "Scripts/Game/Chests/IChest.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/core/Log.h"

namespace game {

// A null player is accepted here; the inventory is then null too, and OnConfirm returns before
// using either.
ChestUpgrader::ChestUpgrader(IUpgradeConfirmation* confirmation, Player* player)
    : _confirmation(confirmation),
      _player(player),
      _playerInventory(player ? player->Inventory() : nullptr) {}

void ChestUpgrader::StartUpgradeChest(IChest& chest, BaseWindow* sourceWindow,
                                      std::function<void()> success) {
    _chest = &chest;
    _sourceWindow = sourceWindow;
    _successCallback = std::move(success);
    if (!_confirmation) {
        eng::Log::Error("ChestUpgrader. No upgrade confirmation window");
        return;
    }
    if (!_chest->IsUpgradeAvailable()) {
        eng::Log::Error("ChestUpgrader. The chest has no next level");
        return;
    }
    _confirmation->ShowUpgradeConfirmation(_chest->NextUpgradeIngredientItems(),
                                           _chest->NextUpgradeKeysPrice(), _sourceWindow,
                                           [this, alive = std::weak_ptr<int>(_alive)] {
                                               // The lambda holds only a weak reference, so _alive
                                               // expires with the upgrader and this is never used
                                               // after that.
                                               if (alive.lock()) OnConfirm();
                                           });
}

void ChestUpgrader::OnConfirm() {
    if (!_chest || !_player || !_playerInventory || !_chest->IsUpgradeAvailable()) return;
    // Ingredients and price are read before Upgrade, which changes what the chest reports as its
    // next level.
    const std::vector<AmountItem> ingredients = _chest->NextUpgradeIngredientItems();
    const int price = _chest->NextUpgradeKeysPrice();
    // The window checks both, but a confirm that arrives anyway must not upgrade for less than the price.
    for (const AmountItem& ingredient : ingredients)
        if (!ingredient.ItemDefinition() ||
            _playerInventory->GetItemAmount(*ingredient.ItemDefinition()) < ingredient.Amount()) {
            eng::Log::Error(
                fmt::format("ChestUpgrader. Not enough {} for the upgrade", ingredient.ItemDefinitionName()));
            return;
        }
    if (_player->Keys() < price) {
        eng::Log::Error(
            fmt::format("ChestUpgrader. Not enough keys for the upgrade: {} of {}", _player->Keys(), price));
        return;
    }
    // Payment starts only after every check has passed, so a refusal leaves items and keys whole.
    for (const AmountItem& ingredient : ingredients)
        _playerInventory->RemoveItemFromInventory(*ingredient.ItemDefinition(), ingredient.Amount());
    _player->ConsumeKeys(price, "Upgrade Chest");
    _chest->Upgrade();
    if (_successCallback) _successCallback();
}

}  // namespace game
