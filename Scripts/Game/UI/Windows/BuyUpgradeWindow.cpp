/*
 * Shows what an upgrade costs in items and keys, and runs the caller's action once the player
 * confirms and holds enough of both. A request comes in through Show, which stores it and opens
 * the window; OnShow then fills the views from the stored request and takes Escape away from the
 * source window until OnClose gives it back. While the window is subscribed, a change in the
 * player's keys recolours the price. ConfirmButtonClicked counts items and keys again, then closes
 * the window before it runs the action.
 */
#include "Scripts/Game/UI/Windows/BuyUpgradeWindow.h"

#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

// Only the scene references, colours and sound are visited. The request and the player, inventory
// and UI pointers are filled in at run time by Show and OnInit.
void BuyUpgradeWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_ingredientViews", _ingredientViews);
    visitor.Field("_confirmButton", _confirmButton);
    visitor.Field("_keysPriceLabel", _keysPriceLabel);
    visitor.Field("_enoughKeyColor", _enoughKeyColor);
    visitor.Field("_notEnoughKeyColor", _notEnoughKeyColor);
    visitor.Field("_upgradeSound", _upgradeSound);
}

void BuyUpgradeWindow::OnInit(Game& game) {
    _player = game.GetPlayer();
    _playerInventory = _player ? _player->Inventory() : nullptr;
    _uiSystem = game.GetUI();
    if (_confirmButton) _confirmButton->ClickEvent.Add(this, &BuyUpgradeWindow::ConfirmButtonClicked);
}

void BuyUpgradeWindow::Show(std::vector<AmountItem> ingredients, int keysPrice, BaseWindow* sourceWindow,
                            std::function<void()> successAction) {
    // A source window locked by an earlier request that was not closed gets its Escape back first.
    if (_sourceWindow && _sourceWindow != sourceWindow && IsShowing()) _sourceWindow->UnlockClosingByEscape();
    // The whole request is stored before Show() because OnShow reads these fields to fill the
    // views.
    _ingredientItems = std::move(ingredients);
    _keysPrice = keysPrice;
    _sourceWindow = sourceWindow;
    _successAction = std::move(successAction);
    Show();
}

void BuyUpgradeWindow::ShowUpgradeConfirmation(const std::vector<AmountItem>& ingredients, int keysPrice,
                                               BaseWindow* sourceWindow, std::function<void()> onConfirm) {
    Show(ingredients, keysPrice, sourceWindow, std::move(onConfirm));
}

void BuyUpgradeWindow::OnShow() {
    if (_sourceWindow) _sourceWindow->LockClosingByEscape();
    // With too few views the surplus ingredients are only logged, not displayed, but
    // HasIngredients still counts them. With 5 ingredients and 4 views the fifth is unseen yet
    // still required.
    if (_ingredientViews.size() < _ingredientItems.size())
        eng::Log::Error(fmt::format("BuyUpgradeWindow. Not enough views. Ingredients count: {}. Views count: {}",
                                    _ingredientItems.size(), _ingredientViews.size()));
    for (std::size_t i = 0; i < _ingredientViews.size(); ++i) {
        IngredientItemView* view = _ingredientViews[i];
        if (!view) continue;
        const bool shown = i < _ingredientItems.size();
        // Views left over from a longer earlier request are hidden here, so 2 ingredients on 4
        // views switch off the last two.
        SafeSetActive(&view->Object(), shown);
        if (!shown) continue;
        const eng::ItemDefinition* item = _ingredientItems[i].ItemDefinition();
        view->SetContent(_ingredientItems[i], _playerInventory && item ? _playerInventory->GetItemAmount(*item) : 0);
    }
    // Only missing items disable the button. Missing keys leave it clickable, since that click
    // leads to the window for buying keys.
    if (_confirmButton) _confirmButton->SetInteractable(HasIngredients());
    RefreshKeysPrice();
}

void BuyUpgradeWindow::OnSubscribe() {
    // A non-zero handle means the handler is already attached, so a repeated call does not add a
    // second one.
    if (_player && !_keysHandle) _keysHandle = _player->KeysChangedEvent.Add([this] { RefreshKeysPrice(); });
}

void BuyUpgradeWindow::OnUnsubscribe() {
    if (_player) _player->KeysChangedEvent.Remove(&_keysHandle);
}

void BuyUpgradeWindow::OnClose() {
    // The pointer stays set after closing, which is why Show also tests IsShowing() before it
    // unlocks an earlier source.
    if (_sourceWindow) _sourceWindow->UnlockClosingByEscape();
}

// An empty ingredient list passes as long as there is an inventory; an ingredient without an item
// definition fails the whole check.
bool BuyUpgradeWindow::HasIngredients() const {
    if (!_playerInventory) return false;
    for (const AmountItem& ingredient : _ingredientItems) {
        const eng::ItemDefinition* item = ingredient.ItemDefinition();
        if (!item || _playerInventory->GetItemAmount(*item) < ingredient.Amount()) return false;
    }
    return true;
}

void BuyUpgradeWindow::RefreshKeysPrice() {
    if (!_keysPriceLabel) return;
    _keysPriceLabel->SetText(std::to_string(_keysPrice));
    // Holding exactly the price is enough: 5 keys against a price of 5 gives the enough colour, 4
    // gives the other.
    _keysPriceLabel->SetColor(_player && _player->Keys() >= _keysPrice ? _enoughKeyColor : _notEnoughKeyColor);
}

void BuyUpgradeWindow::ConfirmButtonClicked() {
    if (!HasIngredients()) {
        eng::Log::Error("Not enough items. This line code must no be executed. Because button not interractable");
        return;
    }
    if (!_player || _player->Keys() < _keysPrice) {
        // The full price is passed, not the shortfall: with 30 keys against a price of 50 the call
        // gets 50. This window stays open and keeps its action, so the player can confirm again
        // afterwards.
        if (_uiSystem) _uiSystem->OpenBuyKeysWindow(_keysPrice, "BuyUpgradeWindow");
        return;
    }
    // The action may open another request: it runs with this one already closed.
    std::function<void()> action = std::move(_successAction);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly and cannot
    // run a second time.
    _successAction = nullptr;
    CloseButtonClicked();
    if (_audioSystem && _upgradeSound) _audioSystem->PlaySound(_upgradeSound);
    eng::Log::Info(fmt::format("BuyUpgradeWindow. Upgrade confirmed for {} keys", _keysPrice));
    if (action) action();
}

}  // namespace game
