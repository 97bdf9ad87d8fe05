/*
 * Decides which lines of the tab this platform and control scheme can use, and routes their clicks
 * to the systems that act on them. Init stores those systems and the window's close action and
 * subscribes the handlers; Refresh then sets visibility, the hold-to-rotate choice and the reset
 * price. Sign-in state is read during Refresh alone, so a change in it shows after the next call.
 * A language change redoes just the hold-to-rotate dropdown, the one control here with localized
 * captions.
 */
#include "Scripts/Game/UI/Settings/OtherSettingsTab.h"

#include <string>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/ResetProgress/ResetProgressSystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

void OtherSettingsTab::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_tabToggle", _tabToggle);
    visitor.Field("_loginLineRoot", _loginLineRoot);
    visitor.Field("_loginButton", _loginButton);
    visitor.Field("_leaderboardButton", _leaderboardButton);
    visitor.Field("_shareLineRoot", _shareLineRoot);
    visitor.Field("_shareButton", _shareButton);
    visitor.Field("_secondLoginLineRoot", _secondLoginLineRoot);
    visitor.Field("_secondLoginButton", _secondLoginButton);
    visitor.Field("_secondLeaderboardButton", _secondLeaderboardButton);
    visitor.Field("_holdToRotateModeLine", _holdToRotateModeLine);
    visitor.Field("_holdToRotateModeDropDown", _holdToRotateModeDropDown);
    visitor.Field("_resetProgressButton", _resetProgressButton);
    visitor.Field("_resetProgressPriceText", _resetProgressPriceText);
}

void OtherSettingsTab::Init(Game& game, std::function<void()> closeWindowAction) {
    _game = &game;
    _audioSystem = game.GetAudioSystem();
    _input = game.GetInput();
    _localizationSystem = game.GetLocalizationSystem();
    _nativeSystem = game.GetNativeSystem();
    _resetProgressSystem = game.GetResetProgressSystem();
    _closeWindowAction = std::move(closeWindowAction);
    if (_loginButton) _loginButton->ClickEvent.Add(this, &OtherSettingsTab::OnLoginClicked);
    if (_leaderboardButton)
        _leaderboardButton->ClickEvent.Add([this] {
            if (_nativeSystem) _nativeSystem->ShowMainLeaderboard();
        });
    if (_shareButton)
        _shareButton->ClickEvent.Add([this] {
            if (_nativeSystem) _nativeSystem->Share();
        });
    if (_holdToRotateModeDropDown)
        _holdToRotateModeDropDown->ValueChangedEvent.Add(this, &OtherSettingsTab::OnHoldToRotateModeChanged);
    if (_resetProgressButton) _resetProgressButton->ClickEvent.Add(this, &OtherSettingsTab::OnResetProgressClicked);
    if (auto* package = GetWorld().FindService<eng::Localization>())
        _languageChangedHandle = package->LanguageChangedEvent.Add([this] { RefreshHoldToRotate(); });
}

// The language handler captures this; left subscribed, it would run on a destroyed tab at the next
// language change.
void OtherSettingsTab::OnDestroy() {
    if (auto* package = GetWorld().FindService<eng::Localization>())
        package->LanguageChangedEvent.Remove(&_languageChangedHandle);
}

void OtherSettingsTab::Refresh() {
    const bool loginSupported = _nativeSystem && _nativeSystem->IsLoginSupported();
    // Each flag builds on the one before, so loggedIn implies a native system, and the leaderboard
    // check below can use the pointer without testing it again.
    const bool loggedIn = loginSupported && _nativeSystem->IsLoggedIn();
    const bool showLogin = loginSupported && !loggedIn;
    const bool showLeaderboard = loggedIn && _nativeSystem->IsShowLeaderboardSupported();
    if (_loginButton) SafeSetActive(&_loginButton->Object(), showLogin);
    if (_leaderboardButton) SafeSetActive(&_leaderboardButton->Object(), showLeaderboard);
    // The two buttons exclude each other: signed out shows login, signed in shows the leaderboard
    // if supported. A signed-in player without leaderboard support gets neither, and the whole
    // line goes.
    const bool loginLine = showLogin || showLeaderboard;
    SafeSetActive(_loginLineRoot, loginLine);
    const bool shareLine = _nativeSystem && _nativeSystem->IsShareSupported();
    SafeSetActive(_shareLineRoot, shareLine);
    SafeSetActive(_secondLoginLineRoot, false);
    // Offered when the player is not on mobile controls; without an input system the line stays
    // hidden.
    const bool holdToRotateLine = _input && !_input->IsUsingMobileControls();
    SafeSetActive(_holdToRotateModeLine, holdToRotateLine);
    // The reset button does not count here: with all three lines hidden the toggle goes too, and
    // the reset is then not reachable through it.
    SafeSetActive(_tabToggle, loginLine || shareLine || holdToRotateLine);
    RefreshHoldToRotate();
    if (_resetProgressPriceText && _resetProgressSystem)
        _resetProgressPriceText->SetText(std::to_string(_resetProgressSystem->ResetKeyPrice()));
}

void OtherSettingsTab::RefreshHoldToRotate() {
    if (!_holdToRotateModeDropDown) return;
    auto localize = [this](const char* term) {
        return _localizationSystem ? _localizationSystem->Localize(term) : std::string(term);
    };
    _holdToRotateModeDropDown->SetOptions({localize("Labels/No"), localize("Labels/Yes")});
    // Passing through -1 makes the next call a real change of value, so the caption is redrawn in
    // the new language even when the mode is the same: 1, then -1, then 1 again. Neither step
    // notifies, so the mode is not written back.
    _holdToRotateModeDropDown->SetValueWithoutNotify(-1);
    _holdToRotateModeDropDown->SetValueWithoutNotify(_game && _game->IsHoldToRotateMode() ? 1 : 0);
}

// The window closes right after the login call, without looking at a result. The close action is
// tested first because calling an empty std::function throws.
void OtherSettingsTab::OnLoginClicked() {
    if (_nativeSystem) _nativeSystem->Login();
    if (_closeWindowAction) _closeWindowAction();
}

void OtherSettingsTab::OnHoldToRotateModeChanged(int option) {
    if (_game) _game->SetIsHoldToRotateMode(option == 1);
}

// The price is not checked here and no result is read, so the click sounds whether or not the
// purchase goes through.
void OtherSettingsTab::OnResetProgressClicked() {
    if (_resetProgressSystem) _resetProgressSystem->BuyResetProgress();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

}  // namespace game
