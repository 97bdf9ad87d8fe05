/*
 * Offers two ways out of a death and closes only after one of them has been carried out.
 * Continuing checks the key balance, takes the price and resumes the game; restarting first passes
 * through a confirmation laid over the window. Both finish with the base class's close, because
 * this class overrides its own close to do nothing. A spare camera is switched on at showing if
 * needed and off again at closing.
 */
#include "Scripts/Game/UI/Windows/YouDiedWindow.h"

#include <string>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace game {

void YouDiedWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_keysPriceValue", _keysPriceValue);
    visitor.Field("_buyContinueGameButton", _buyContinueGameButton);
    visitor.Field("_resetProgressButton", _resetProgressButton);
    visitor.Field("_confirmationRoot", _confirmationRoot);
    visitor.Field("_confirmationBackgroundButton", _confirmationBackgroundButton);
    visitor.Field("_confirmationCloseButton", _confirmationCloseButton);
    visitor.Field("_confirmationResetProgressButton", _confirmationResetProgressButton);
    visitor.Field("_spareCamera", _spareCamera);
}

void YouDiedWindow::OnInit(Game& game) {
    _player = game.GetPlayer();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _uiSystem = game.GetUI();
    if (_buyContinueGameButton) _buyContinueGameButton->onDown.Add(this, &YouDiedWindow::OnContinueClicked);
    if (_resetProgressButton) _resetProgressButton->onDown.Add(this, &YouDiedWindow::OnResetProgressClicked);
    if (_confirmationBackgroundButton)
        _confirmationBackgroundButton->onDown.Add(this, &YouDiedWindow::HideConfirmation);
    if (_confirmationCloseButton)
        _confirmationCloseButton->onDown.Add(this, &YouDiedWindow::HideConfirmation);
    if (_confirmationResetProgressButton)
        _confirmationResetProgressButton->onDown.Add(this, &YouDiedWindow::OnConfirmResetProgressClicked);
}

void YouDiedWindow::OnShow() {
    if (_keysPriceValue) _keysPriceValue->SetText(std::to_string(ContinueGameKeysPrice));
    // Active when there is no character system or it has no player camera, so that two cameras are
    // not on together.
    SafeSetActive(_spareCamera, !_playerCharacterSystem || !_playerCharacterSystem->PlayerCamera());
    // A confirmation left open at an earlier death must not greet the next one.
    SafeSetActive(_confirmationRoot, false);
}

void YouDiedWindow::OnContinueClicked() {
    // Both are checked before any key is taken, so the player cannot pay without the game
    // continuing.
    if (!_player || !_game) return;
    // At a price of 2, one key opens the purchase window and leaves this one open, while exactly
    // two keys are enough and leave none. After a purchase the player has to press continue again.
    if (_player->Keys() < ContinueGameKeysPrice) {
        if (_uiSystem) _uiSystem->OpenBuyKeysWindow(ContinueGameKeysPrice, "You Died");
        PlayClickSound();
        return;
    }
    _player->ConsumeKeys(ContinueGameKeysPrice, "Continue After Death");
    _game->ContinueGameAfterDeath();
    // The base must be named: a plain call would reach this class's empty override and leave the
    // window open.
    BaseWindow::CloseButtonClicked();
}

void YouDiedWindow::OnResetProgressClicked() {
    SafeSetActive(_confirmationRoot, true);
    PlayClickSound();
}

void YouDiedWindow::HideConfirmation() {
    SafeSetActive(_confirmationRoot, false);
    PlayClickSound();
}

void YouDiedWindow::OnConfirmResetProgressClicked() {
    // Without a game nothing can be restarted, so the window stays up instead of closing on a dead
    // player.
    if (!_game) return;
    _game->LostItemsAndStartGameAfterDeath();
    BaseWindow::CloseButtonClicked();
}

void YouDiedWindow::OnClose() {
    // Switched off whether or not OnShow turned it on, so no state has to be remembered.
    SafeSetActive(_spareCamera, false);
}

void YouDiedWindow::OnOrdinaryClose() {
    // Kept apart from OnClose, so the player is told only where the base class calls this hook.
    if (_player) _player->OnContinueAfterDeath();
}

void YouDiedWindow::PlayClickSound() {
    // Used for opening or hiding the confirmation and for a continue without enough keys; the two
    // actions that leave the window do not call it.
    if (_audioSystem) _audioSystem->PlayClickSound();
}

}  // namespace game
