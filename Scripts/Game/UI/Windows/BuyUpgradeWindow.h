/*
 * Declares a confirmation window that other code can open directly through Show or through the
 * IUpgradeConfirmation interface, both ending in the same stored request. That request is the
 * ingredients, the price, the source window and the action, and it has to be in place before the
 * base class calls OnShow.
 */
#pragma once

#include <functional>
#include <vector>

#include "Scripts/Game/Chests/ChestUpgrader.h"
#include "Scripts/Game/Items/AmountItem.h"
#include "Scripts/Game/UI/Windows/BaseWindow.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace eng {
class AudioClip;
class Button;
class TextLabel;
}  // namespace eng

namespace game {

class IngredientItemView;
class Player;
class PlayerInventory;
class UISystem;

// The price of an upgrade in items and keys, and its confirm. It takes nothing itself: the caller's action
// does, once confirmed with everything held.
class BuyUpgradeWindow : public BaseWindow, public IUpgradeConfirmation {
    ENG_COMPONENT("BuyUpgradeWindow")
    std::vector<IngredientItemView*> _ingredientViews;
    eng::Button* _confirmButton = nullptr;
    eng::TextLabel* _keysPriceLabel = nullptr;
    // White and red are the defaults, and VisitFields can replace both.
    eng::Vector4 _enoughKeyColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Vector4 _notEnoughKeyColor{1.0f, 0.0f, 0.0f, 1.0f};
    eng::AudioClip* _upgradeSound = nullptr;
    Player* _player = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    UISystem* _uiSystem = nullptr;
    // Not owned. It is used again in OnClose, so it has to outlive the showing it was passed for;
    // null means no window needs its Escape locked.
    BaseWindow* _sourceWindow = nullptr;
    // The window's own copy, so the caller's list may change or go away while the window is open.
    std::vector<AmountItem> _ingredientItems;
    int _keysPrice = 0;
    // Emptied when a confirmation goes through; closing without confirming leaves it until the
    // next request replaces it.
    std::function<void()> _successAction;
    // Zero while not subscribed, which OnSubscribe relies on.
    eng::EventHandle _keysHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    void Show(std::vector<AmountItem> ingredients, int keysPrice, BaseWindow* sourceWindow,
              std::function<void()> successAction);
    void ShowUpgradeConfirmation(const std::vector<AmountItem>& ingredients, int keysPrice, BaseWindow* sourceWindow,
                                 std::function<void()> onConfirm) override;
    void ConfirmButtonClicked();

    eng::Button* ConfirmButton() const { return _confirmButton; }
    const std::vector<IngredientItemView*>& IngredientViews() const { return _ingredientViews; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnSubscribe() override;
    void OnUnsubscribe() override;
    void OnClose() override;

private:
    bool HasIngredients() const;
    void RefreshKeysPrice();
};

}  // namespace game
