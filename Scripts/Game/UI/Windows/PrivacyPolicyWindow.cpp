/*
 * Lets the player choose a language, read the policy pages and accept, which then starts the
 * gameplay gates. The language dropdown is synchronised from the localization system on showing,
 * and later choices travel back to it. The link part is shown only when the platform allows
 * external links and a server address is set. Accepting is the one path here that closes the
 * window, and its steps run in a fixed order.
 */
#include "Scripts/Game/UI/Windows/PrivacyPolicyWindow.h"


#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"

namespace game {

void PrivacyPolicyWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_languageDropdown", _languageDropdown);
    visitor.Field("_privacyPolityContentRoot", _privacyPolityContentRoot);
    visitor.Field("_privacyPolityButton", _privacyPolityButton);
    visitor.Field("_termsOfUseButton", _termsOfUseButton);
    visitor.Field("_acceptButton", _acceptButton);
    visitor.Field("_webServerAddress", _webServerAddress);
}

void PrivacyPolicyWindow::OnInit(Game& game) {
    _analyticsSystem = game.GetAnalyticsSystem();
    _localizationSystem = game.GetLocalizationSystem();
    _nativeSystem = game.GetNativeSystem();
    if (_languageDropdown)
        _languageDropdown->ValueChangedEvent.Add(this, &PrivacyPolicyWindow::OnLanguageChanged);
    if (_privacyPolityButton) _privacyPolityButton->ClickEvent.Add([this] { OpenPage(PrivacyPolicyPath); });
    if (_termsOfUseButton) _termsOfUseButton->ClickEvent.Add([this] { OpenPage(TermsOfUsePath); });
    if (_acceptButton) _acceptButton->ClickEvent.Add(this, &PrivacyPolicyWindow::OnAcceptClicked);
}

void PrivacyPolicyWindow::OnShow() {
    if (_languageDropdown && _localizationSystem) {
        const int index = _localizationSystem->CurrentLanguageIndex();
        // Set without notifying, so that showing the window does not run OnLanguageChanged and
        // play a click sound. A negative index means there is no entry to select, and the dropdown
        // is left alone.
        if (index >= 0) _languageDropdown->SetValueWithoutNotify(index);
    }
    // All three conditions are needed; without a native system the links count as not allowed.
    const bool linksAllowed =
        _nativeSystem && _nativeSystem->IsExternalLinksAllowed() && !_webServerAddress.empty();
    SafeSetActive(_privacyPolityContentRoot, linksAllowed);
    LogAnalyticsEvent("Game", "PrivacyPolicy", "Show");
}

// The sound plays only when the localization system reports that it took the new index.
void PrivacyPolicyWindow::OnLanguageChanged(int index) {
    if (_localizationSystem && _localizationSystem->SetCurrentLanguageByIndex(index)) PlayClickSound();
}

void PrivacyPolicyWindow::OpenPage(std::string_view path) {
    // The address is the settings' own with a fixed path: nothing from outside goes into it.
    if (_webServerAddress.empty()) {
        eng::Log::Error("PrivacyPolicyWindow. The web server address is not set");
        return;
    }
    // Address and path are joined as they are. The path constants begin with a slash, so the
    // address is expected without one at its end.
    eng::net::UrlOpener::Open(_webServerAddress + std::string(path));
    PlayClickSound();
}

// Acceptance is recorded before ActivateGameplay, so that the gates no longer stop at this window.
// The loading screen is hidden last, after the gates have had their turn to open what comes next.
void PrivacyPolicyWindow::OnAcceptClicked() {
    if (!_game) return;
    _game->SetPrivacyPolicyAccepted();
    // The base version is named explicitly because this class overrides CloseButtonClicked to do
    // nothing.
    BaseWindow::CloseButtonClicked();
    LogAnalyticsEvent("Game", "PrivacyPolicy", "Accept");
    _game->ActivateGameplay(true);
    if (auto* loading = MainLoadingScreenSystem::Instance()) loading->HideLoadingScreen();
}

void PrivacyPolicyWindow::PlayClickSound() {
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void PrivacyPolicyWindow::LogAnalyticsEvent(std::string_view category, std::string_view name, std::string_view value) {
    if (_analyticsSystem) _analyticsSystem->LogEvent(category, name, value);
}

}  // namespace game
