/*
 * Runs the button that opens the our-games window, along with its shortcut and notification dot.
 * Init stores the services and hooks up the click, while the shortcut and the reward status are
 * listened to only between Subscribe and Unsubscribe. The periodic step waits for the catalog and
 * then lets Refresh decide whether the button shows. Any service may be null, and the part that
 * needs it then stays idle.
 */
#include "Scripts/Game/UI/Widgets/OurGamesButtonWidget.h"

#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/OurGamesWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace game {

void OurGamesButtonWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_ourGamesButton", _ourGamesButton);
    visitor.Field("_notificationObject", _notificationObject);
}

void OurGamesButtonWidget::Init(Game& game) {
    Init(game.GetOurGamesManager(), game.GetNativeSystem(),
         game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr, game.GetInput(), game.GetAudioSystem());
}

void OurGamesButtonWidget::Init(zenk::game::our_games::OurGamesManager* manager, NativeSystem* nativeSystem,
                                WindowsSystem* windowsSystem, GameInput* input, AudioSystem* audioSystem) {
    _ourGamesManager = manager;
    _nativeSystem = nativeSystem;
    _windowsSystem = windowsSystem;
    _input = input;
    _audioSystem = audioSystem;
    // No dot until a status answer says there is something left to do.
    SafeSetActive(_notificationObject, false);
    // The handle check keeps a second Init from adding a second click listener, which would open
    // the window twice. This listener stays on through Unsubscribe.
    if (_ourGamesButton && !_clickHandle)
        _clickHandle = _ourGamesButton->ClickEvent.Add([this] { OnClick(); });
}

void OurGamesButtonWidget::OnClick() {
    // Opening takes the dot away at once; it can return with the next status answer.
    SafeSetActive(_notificationObject, false);
    if (OurGamesWindow* window = _windowsSystem ? _windowsSystem->GetOurGamesWindow() : nullptr)
        window->Show();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void OurGamesButtonWidget::Refresh() {
    // All conditions must hold, so a missing manager or native system hides the button just as a
    // catalog that is not ready does.
    const bool isOn = _ourGamesManager && _ourGamesManager->IsReady() && _nativeSystem &&
                      _nativeSystem->IsExternalLinksAllowed();
    SafeSetActive(_ourGamesButton ? &_ourGamesButton->Object() : nullptr, isOn);
}

void OurGamesButtonWidget::PerSecondProcess() {
    // The flag makes this a one-time step: it waits for the catalog, refreshes once and then
    // returns at once. It records that the refresh was done, not that the button is on, since
    // links may still be disallowed.
    if (_isOurGamesButtonVisible || !_ourGamesManager || !_ourGamesManager->IsReady()) return;
    _isOurGamesButtonVisible = true;
    Refresh();
}

void OurGamesButtonWidget::Subscribe() {
    if (_input && !_shortcutHandle)
        _shortcutHandle = _input->OurGamesWindowFiredEvent.Add([this] {
            const bool isOn = _ourGamesButton && _ourGamesButton->Object().ActiveInHierarchy();
            // The shortcut works only where a click would: the button must be active along with
            // its parents, and no other window may be open.
            if (isOn && (!_windowsSystem || !_windowsSystem->IsWindowShowing())) OnClick();
        });
    if (_ourGamesManager && !_statusHandle) {
        _statusHandle =
            _ourGamesManager->CheckRewardTaskStatusCompletedEvent.Add([this] { OnStatusChecked(); });
        // Catches up on an answer missed while not listening: with 2 answers seen and 3 counted
        // now, the handler runs immediately.
        if (_ourGamesManager->StatusAnswers() != _seenStatusAnswers) OnStatusChecked();
    }
}

void OurGamesButtonWidget::Unsubscribe() {
    if (_input) _input->OurGamesWindowFiredEvent.Remove(&_shortcutHandle);
    if (_ourGamesManager) _ourGamesManager->CheckRewardTaskStatusCompletedEvent.Remove(&_statusHandle);
}

void OurGamesButtonWidget::OnStatusChecked() {
    // Noted first, so the next Subscribe does not treat this answer as new.
    _seenStatusAnswers = _ourGamesManager->StatusAnswers();
    SafeSetActive(_notificationObject, _ourGamesManager->HasNotCompletedTasks(
                                           _nativeSystem ? _nativeSystem->OurGamesPlatformName() : "None"));
}

bool OurGamesButtonWidget::IsButtonOn() const {
    // Asks about the whole parent chain, so a hidden display makes this false.
    return _ourGamesButton && _ourGamesButton->Object().ActiveInHierarchy();
}

bool OurGamesButtonWidget::IsNotificationOn() const {
    // Asks only for the dot's own switch, so it can be true inside a hidden parent.
    return _notificationObject && _notificationObject->ActiveSelf();
}

}  // namespace game
