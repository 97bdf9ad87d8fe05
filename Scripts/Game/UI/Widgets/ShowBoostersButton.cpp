/*
 * Keeps the boosters button in step with the boosters that run. Init must come first, because it
 * stores the systems and sets _boostersCount, without which RefreshState looks at no booster.
 * PerSecondProcess then refreshes the icons and, while nothing runs, counts down to the next
 * attention pulse. The button and the input shortcut both end in OnClick, which shows the window
 * and hides the notification object.
 */
#include "Scripts/Game/UI/Widgets/ShowBoostersButton.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BoostersWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/Selectable.h"

namespace game {

void ShowBoostersButton::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_button", _button);
    visitor.Field("_icons", _icons);
    visitor.Field("_attentionAnimation", _attentionAnimation);
    visitor.Field("_notificationObject", _notificationObject);
    visitor.Field("_attentionInterval", _attentionInterval);
    visitor.Field("_boosterActiveColor", _boosterActiveColor);
    visitor.Field("_boosterNotActiveColor", _boosterNotActiveColor);
}

void ShowBoostersButton::Init(Game& game) {
    Init(game.GetBoostersSystem(), game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr, game.GetInput(),
         game.GetAudioSystem());
}

void ShowBoostersButton::Init(BoostersSystem* boostersSystem, WindowsSystem* windowsSystem, GameInput* input,
                              AudioSystem* audioSystem) {
    _boostersSystem = boostersSystem;
    _windowsSystem = windowsSystem;
    _input = input;
    _audioSystem = audioSystem;
    // Icon i belongs to the booster whose BoosterType value is i, so the icons must be listed in
    // the order of that enum.
    _boostersCount = static_cast<int>(_icons.size());
    SafeSetActive(_notificationObject, true);
    // The handle check keeps a second Init from adding the handler again, which would run OnClick
    // twice for one click.
    if (_button && !_clickHandle) _clickHandle = _button->ClickEvent.Add([this] { OnClick(); });
}

void ShowBoostersButton::RefreshState(bool force) {
    int count = 0;
    for (int i = 0; i < _boostersCount; ++i)
        if (_boostersSystem && _boostersSystem->IsBoosterActive(static_cast<BoosterType>(i))) ++count;
    // The stored count starts at -1, so the first call always gets past this line, even without
    // force and with no booster running.
    if (!force && count == _activeBoostersCount) return;
    _activeBoostersCount = count;
    for (int i = 0; i < _boostersCount; ++i) {
        eng::Image* icon = _icons[static_cast<std::size_t>(i)];
        const bool isActive = _boostersSystem && _boostersSystem->IsBoosterActive(static_cast<BoosterType>(i));
        if (icon) icon->SetColor(isActive ? _boosterActiveColor : _boosterNotActiveColor);
    }
    _playAttentionAnimation = count == 0;
    // The countdown restarts here when the last booster ends. With an interval of 15, the
    // PerSecondProcess call that notices it already takes the timer to 14, and the pulse comes on
    // the 15th call, counting that one.
    if (count == 0) _attentionTimer = _attentionInterval;
}

void ShowBoostersButton::PerSecondProcess() {
    RefreshState(false);
    if (!_playAttentionAnimation) return;
    --_attentionTimer;
    if (_attentionTimer > 0) return;
    _attentionTimer = _attentionInterval;
    ++_attentionPulses;
    if (_attentionAnimation) _attentionAnimation->Play();
}

void ShowBoostersButton::OnClick() {
    if (BoostersWindow* window = _windowsSystem ? _windowsSystem->GetBoostersWindow() : nullptr) window->Show();
    if (_audioSystem) _audioSystem->PlayClickSound();
    SafeSetActive(_notificationObject, false);
}

void ShowBoostersButton::Subscribe() {
    // The shortcut is ignored while a window is showing; a click on the button itself has no such
    // check.
    if (_input && !_shortcutHandle)
        _shortcutHandle = _input->MiniBoosterWindowFiredEvent.Add([this] {
            if (!_windowsSystem || !_windowsSystem->IsWindowShowing()) OnClick();
        });
}

void ShowBoostersButton::Unsubscribe() {
    if (_input) _input->MiniBoosterWindowFiredEvent.Remove(&_shortcutHandle);
}

}  // namespace game
