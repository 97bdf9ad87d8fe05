#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Scripts/Game/Items/AmountItem.h"

namespace game {

class BaseWindow;
class IChest;
class Player;
class PlayerInventory;

// What the chest's upgrader needs of the upgrade confirmation: show the price and call back on confirm.
// The window itself keeps confirm off until every ingredient is held, and sends a confirm without enough
// keys to the keys window.
class IUpgradeConfirmation {
public:
    virtual ~IUpgradeConfirmation() = default;
    virtual void ShowUpgradeConfirmation(const std::vector<AmountItem>& ingredients, int keysPrice,
                                         BaseWindow* sourceWindow, std::function<void()> onConfirm) = 0;
};

// One upgrade attempt of one chest.
class ChestUpgrader {
public:
    ChestUpgrader(IUpgradeConfirmation* confirmation, Player* player);

    void StartUpgradeChest(IChest& chest, BaseWindow* sourceWindow, std::function<void()> success);

private:
    void OnConfirm();

    IUpgradeConfirmation* _confirmation = nullptr;
    Player* _player = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    IChest* _chest = nullptr;
    BaseWindow* _sourceWindow = nullptr;
    std::function<void()> _successCallback;
    // A confirm that arrives after this upgrader is gone does nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace game
