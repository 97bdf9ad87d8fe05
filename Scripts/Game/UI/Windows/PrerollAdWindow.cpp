/*
 * Carries a new-game flag from Show to the close, where it goes back to Game, and requests an
 * interstitial after the play button has closed the window.
 */
#include "Scripts/Game/UI/Windows/PrerollAdWindow.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/ui/Selectable.h"

namespace game {

void PrerollAdWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_playButton", _playButton);
}

// The flag is kept because the close happens later, in OnOrdinaryClose, which takes no arguments.
void PrerollAdWindow::Show(bool isNewGame) {
    _isNewGame = isNewGame;
    BaseWindow::Show();
}

void PrerollAdWindow::OnInit(Game& game) {
    _adsSystem = game.GetAdsSystem();
    if (_playButton) _playButton->ClickEvent.Add(this, &PrerollAdWindow::OnPlayClicked);
}

void PrerollAdWindow::OnPlayClicked() {
    // The gates move on first, so the interstitial starts over whatever they opened.
    CloseButtonClicked();
    if (_adsSystem) _adsSystem->ShowInterstitial();
}

void PrerollAdWindow::OnOrdinaryClose() {
    if (_game) _game->ActivateGameplay(_isNewGame);
}

}  // namespace game
