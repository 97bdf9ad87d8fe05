/*
 * Runs a short countdown that blocks closing, then swaps to the second content, allows closing and
 * requests an interstitial. OnShow restarts the cycle on each showing, OnUpdate counts down, and
 * EndCountdown makes the switch once. The before-ads flag separates the two phases and stops the
 * update after the switch.
 */
#include "Scripts/Game/UI/Windows/RandomAdsWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/Game.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

namespace game {

void RandomAdsWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_beforeAdsContent", _beforeAdsContent);
    visitor.Field("_afterAdsContent", _afterAdsContent);
    visitor.Field("_leftTimeText", _leftTimeText);
    visitor.Field("_continueButton", _continueButton);
}

void RandomAdsWindow::OnInit(Game& game) {
    _adsSystem = game.GetAdsSystem();
    if (_continueButton) _continueButton->onDown.Add([this] { CloseButtonClicked(); });
}

void RandomAdsWindow::OnShow() {
    SetCanBeClosed(false);
    SafeSetActive(_beforeAdsContent, true);
    SafeSetActive(_afterAdsContent, false);
    _isBeforeAds = true;
    _beforeAdsTimer = BeforeAdsTime;
    RefreshText();
}

// Frame time, not gameplay time: the countdown runs on while the window holds the gameplay paused.
void RandomAdsWindow::OnUpdate() {
    // Once the countdown has ended this return keeps later frames from requesting the ad again.
    if (!_isBeforeAds) return;
    _beforeAdsTimer -= GetWorld().GetClock().DeltaTime();
    if (_beforeAdsTimer <= 0.0f) EndCountdown();
    RefreshText();
}

// The window is already closable and shows its continue content when the ad is requested, so the
// player is not held here if there is no ads system.
void RandomAdsWindow::EndCountdown() {
    SetCanBeClosed(true);
    _isBeforeAds = false;
    SafeSetActive(_beforeAdsContent, false);
    SafeSetActive(_afterAdsContent, true);
    if (_adsSystem) _adsSystem->ShowInterstitial();
}

// Rounds up to whole seconds: 1.99 reads 2 and 0.99 reads 1. The last frame may take the timer
// below zero, which is raised to 0 first.
void RandomAdsWindow::RefreshText() {
    if (_leftTimeText)
        _leftTimeText->SetText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, _beforeAdsTimer)))));
}

}  // namespace game
