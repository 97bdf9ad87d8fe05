#include "Scripts/Game/UI/Windows/BaseWindow.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

std::int64_t g_lastShownOrder = 0;

}  // namespace

void BaseWindow::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_closeButton", _closeButton);
    visitor.Field("_missClickButton", _missClickButton);
    visitor.Field("_canCloseByEscapeButton", _canCloseByEscapeButton);
    visitor.Field("_openWindowSound", _openWindowSound);
    visitor.Field("_pausesGameplay", _pausesGameplay);
}

bool BaseWindow::IsShowing() const {
    return Object().ActiveSelf();
}

bool BaseWindow::AllowsEscapeClose() const {
    return _canBeClosed && _canCloseByEscapeButton && !_lockClosingByEscapeButton;
}

void BaseWindow::Init(Game& game) {
    _game = &game;
    _audioSystem = game.GetAudioSystem();
    if (!_closeButton || !_missClickButton)
        eng::Log::Error("BaseWindow. " + Object().Name() + " needs its close and miss-click buttons");
    // The press, not the click: the window goes the moment the finger touches the button.
    if (_closeButton) _closeButton->onDown.Add([this] { CloseButtonClicked(); });
    if (_missClickButton) _missClickButton->onDown.Add([this] { CloseButtonClicked(); });
    OnInit(game);
}

void BaseWindow::Show() {
    SafeSetActive(&Object(), true);
    // A window shown later covers the ones shown before it, also when it was open already.
    _shownOrder = ++g_lastShownOrder;
    if (auto* rect = Object().GetComponent<eng::RectTransform>()) rect->SetAsLastSibling();
    if (!_isSubscribed) {
        _isSubscribed = true;
        if (_pausesGameplay && _game) _game->PauseGameplay();
        OnSubscribe();
    }
    OnShow();
    // A window that found nothing to show and closed itself has already said so.
    if (!_isSubscribed) return;
    if (_openWindowSound && _audioSystem) _audioSystem->PlaySound(_openWindowSound);
    OpenedEvent.Raise(this);
}

void BaseWindow::Close() {
    if (!_canBeClosed) return;
    const bool wasOpen = _isSubscribed;
    SafeSetActive(&Object(), false);
    Unsubscribe();
    OnClose();
    if (wasOpen) OnOrdinaryClose();
    ClosedEvent.Raise(this);
}

void BaseWindow::TryClose() {
    if (_canBeClosed) Close();
}

void BaseWindow::CloseButtonClicked() {
    if (!_canBeClosed) return;
    Close();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void BaseWindow::SetCanBeClosed(bool canBeClosed) {
    _canBeClosed = canBeClosed;
    if (_closeButton) _closeButton->SetInteractable(canBeClosed);
    if (_missClickButton) _missClickButton->SetInteractable(canBeClosed);
}

void BaseWindow::ForceClose() {
    SafeSetActive(&Object(), false);
    if (!_isSubscribed) return;
    Unsubscribe();
    OnClose();
}

void BaseWindow::Unsubscribe() {
    if (!_isSubscribed) return;
    _isSubscribed = false;
    OnUnsubscribe();
    // The pause taken when the window opened goes back exactly once.
    if (_pausesGameplay && _game) _game->UnPauseGameplay();
}

}  // namespace game
