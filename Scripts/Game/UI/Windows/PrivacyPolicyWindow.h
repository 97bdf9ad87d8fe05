#pragma once

#include <string>
#include <string_view>

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class Button;
class Dropdown;
class SceneObject;
}  // namespace eng

namespace game {

class AnalyticsSystem;
class LocalizationSystem;
class NativeSystem;

// The start gate that holds a fresh install until the privacy policy is accepted. Only its accept button
// closes it: Escape, the close button and the area around it leave it open.
class PrivacyPolicyWindow : public BaseWindow {
    ENG_COMPONENT("PrivacyPolicyWindow")
    eng::Dropdown* _languageDropdown = nullptr;
    // The part with the two link buttons.
    eng::SceneObject* _privacyPolityContentRoot = nullptr;
    eng::Button* _privacyPolityButton = nullptr;
    eng::Button* _termsOfUseButton = nullptr;
    eng::Button* _acceptButton = nullptr;
    // The maker's web server, from the settings; empty keeps the links hidden.
    std::string _webServerAddress;
    AnalyticsSystem* _analyticsSystem = nullptr;
    LocalizationSystem* _localizationSystem = nullptr;
    NativeSystem* _nativeSystem = nullptr;

public:
    static constexpr std::string_view PrivacyPolicyPath = "/projects/privacy_policy";
    static constexpr std::string_view TermsOfUsePath = "/projects/terms_of_use";

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Refused: the policy is passed only by accepting it.
    void CloseButtonClicked() override {}
    void OnLanguageChanged(int index);
    void OnAcceptClicked();

protected:
    void OnInit(Game& game) override;
    void OnShow() override;

private:
    void OpenPage(std::string_view path);
    void PlayClickSound();
    void LogAnalyticsEvent(std::string_view category, std::string_view name, std::string_view value);
};

}  // namespace game
