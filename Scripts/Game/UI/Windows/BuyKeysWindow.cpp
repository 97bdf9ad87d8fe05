/*
 * Shows the keys held against the number required and gives one key for a rewarded video. Show
 * stores the requirement and the placement before the base Show draws them. While the window is
 * open it listens to the player's key changes, and each change either redraws the count or closes
 * the window. The video's callback does neither itself; it adds the key and leaves the display to
 * that event.
 */
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

void BuyKeysWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_keysAmountLabel", _keysAmountLabel);
    visitor.Field("_adsButton", _adsButton);
    visitor.Field("_enoughKeysColor", _enoughKeysColor);
    visitor.Field("_notEnoughKeysColor", _notEnoughKeysColor);
    visitor.Field("_notEnoughKeysMessage", _notEnoughKeysMessage);
}

void BuyKeysWindow::OnInit(Game& game) {
    _player = game.GetPlayer();
    _uiSystem = game.GetUI();
    _adsSystem = game.GetAdsSystem();
    _analyticsSystem = game.GetAnalyticsSystem();
    if (_adsButton) _adsButton->ClickEvent.Add(this, &BuyKeysWindow::AdsButtonClicked);
}

void BuyKeysWindow::Show(int requiredKeysAmount, const std::string& analyticsPlacement) {
    _requiredKeysAmount = requiredKeysAmount;
    _analyticsPlacement = analyticsPlacement;
    eng::Log::Info(fmt::format("BuyKeysWindow. {} keys needed for '{}', {} held", requiredKeysAmount,
                               analyticsPlacement, _player ? _player->Keys() : 0));
    Show();
}

// Only draws. A window opened with enough keys already held stays open, because the test that
// closes it runs on a key change.
void BuyKeysWindow::OnShow() {
    RefreshKeys();
}

void BuyKeysWindow::OnSubscribe() {
    // A handle of zero means that no listener is in place; the test keeps a second one from being
    // added.
    if (_player && !_keysHandle) _keysHandle = _player->KeysChangedEvent.Add([this] { OnKeysChanged(); });
}

void BuyKeysWindow::OnUnsubscribe() {
    if (_player) _player->KeysChangedEvent.Remove(&_keysHandle);
}

// Holding exactly the required number is enough. With 2 of 3 the label reads "2/3" in the
// not-enough colour and the message shows; with 3 of 3 the colour changes and the message goes.
void BuyKeysWindow::RefreshKeys() {
    const int held = _player ? _player->Keys() : 0;
    const bool isEnough = held >= _requiredKeysAmount;
    if (_keysAmountLabel) {
        _keysAmountLabel->SetText(fmt::format("{}/{}", held, _requiredKeysAmount));
        _keysAmountLabel->SetColor(isEnough ? _enoughKeysColor : _notEnoughKeysColor);
    }
    SafeSetActive(_notEnoughKeysMessage, !isEnough);
}

void BuyKeysWindow::AdsButtonClicked() {
    // The callback holds a pointer to this window, which must still exist when the video ends. It
    // need not be open: OnAdsWatched does not ask, so the key is granted either way.
    if (_adsSystem) _adsSystem->ShowRewardedVideo(AdsPlacement, [this] { OnAdsWatched(); });
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void BuyKeysWindow::OnAdsWatched() {
    if (_player) _player->AddKeys(1);
    eng::Log::Info(fmt::format("BuyKeysWindow. A key for a rewarded video: {} held", _player ? _player->Keys() : 0));
    if (_uiSystem) _uiSystem->ShowFakeKeysRewardCongrats(1);
    // The suffix tells keys from videos apart by where the window was opened: "Boosters Window"
    // becomes "Boosters Window_Ads".
    if (_analyticsSystem) _analyticsSystem->GettingKeyAnalyticsEvent(_analyticsPlacement + "_Ads");
}

void BuyKeysWindow::OnKeysChanged() {
    if (_player && _player->Keys() >= _requiredKeysAmount) {
        // Closes as a press of the close button would, click sound included.
        CloseButtonClicked();
        return;
    }
    RefreshKeys();
}

}  // namespace game
