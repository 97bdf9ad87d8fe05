/*
 * Splits a screen's visibility between request and effect: Show and Hide only ask the screen
 * manager, while Activate and Deactivate run the hooks, switch the listeners and toggle the
 * object.
 */
#include "Scripts/Game/UI/Screens/GameScreen.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/UI/Screens/ScreensSystem.h"

namespace game {

void GameScreen::Init(Game&, ScreensSystem& screensSystem) {
    _screensSystem = &screensSystem;
}

void GameScreen::Show() {
    // Asking again for the screen that is already active does nothing.
    if (_screensSystem && _screensSystem->ActiveScreen() != this) _screensSystem->ActivateScreen(this);
}

void GameScreen::Hide() {
    if (_screensSystem && _screensSystem->ActiveScreen() == this) _screensSystem->DeactivateScreen(this);
}

void GameScreen::ForceHide() {
    SafeSetActive(&Object(), false);
}

void GameScreen::Activate() {
    OnActivate();
    if (!_isSubscribed) {
        _isSubscribed = true;
        Subscribe();
    }
    SafeSetActive(&Object(), true);
}

void GameScreen::Deactivate() {
    // Runs while the listeners are still attached.
    OnDeactivate();
    if (_isSubscribed) {
        _isSubscribed = false;
        Unsubscribe();
    }
    SafeSetActive(&Object(), false);
}

}  // namespace game
