/*
 * Connects the general settings controls to the audio, input and localization systems. Init
 * attaches the handlers, Refresh loads the current values into the controls, and each later change
 * by the player goes straight to the system concerned. Sound slider changes also raise a flag that
 * PerFrameStep turns into a test sound at a limited rate. The two page buttons open fixed paths
 * under a configured web address.
 */
#include "Scripts/Game/UI/Settings/GeneralSettingsTab.h"

#include <cmath>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game {

void GeneralSettingsTab::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_languageDropdown", _languageDropdown);
    visitor.Field("_sensitivitySlider", _sensitivitySlider);
    visitor.Field("_musicSlider", _musicSlider);
    visitor.Field("_audioSlider", _audioSlider);
    visitor.Field("_musicValueText", _musicValueText);
    visitor.Field("_audioValueText", _audioValueText);
    visitor.Field("_sensitivityValueText", _sensitivityValueText);
    visitor.Field("_sliderTestSoundCooldown", _sliderTestSoundCooldown);
    visitor.Field("_externalButtonsRoot", _externalButtonsRoot);
    visitor.Field("_privacyPolityButton", _privacyPolityButton);
    visitor.Field("_termsOfUseButton", _termsOfUseButton);
    visitor.Field("_webServerAddress", _webServerAddress);
}

// Each call adds the handlers again, so it is meant to run once per tab. The systems are stored
// first because the handlers use them.
void GeneralSettingsTab::Init(Game& game) {
    _audioSystem = game.GetAudioSystem();
    _input = game.GetInput();
    _localizationSystem = game.GetLocalizationSystem();
    _nativeSystem = game.GetNativeSystem();
    if (_languageDropdown) _languageDropdown->ValueChangedEvent.Add(this, &GeneralSettingsTab::OnLanguageChanged);
    if (_musicSlider) _musicSlider->ValueChangedEvent.Add(this, &GeneralSettingsTab::OnMusicSliderChanged);
    if (_audioSlider) _audioSlider->ValueChangedEvent.Add(this, &GeneralSettingsTab::OnAudioSliderChanged);
    if (_sensitivitySlider)
        _sensitivitySlider->ValueChangedEvent.Add(this, &GeneralSettingsTab::OnSensitivitySliderChanged);
    if (_privacyPolityButton) _privacyPolityButton->ClickEvent.Add([this] { OpenPage(PrivacyPolicyPath); });
    if (_termsOfUseButton) _termsOfUseButton->ClickEvent.Add([this] { OpenPage(TermsOfUsePath); });
}

void GeneralSettingsTab::Refresh() {
    if (_languageDropdown && _localizationSystem) {
        // A negative index means there is no language to select, and the dropdown keeps its
        // present choice.
        const int index = _localizationSystem->CurrentLanguageIndex();
        // As a choice of the player's: a moved selection runs the language handler.
        if (index >= 0) _languageDropdown->SetValue(index);
    }
    // The sliders are set without notification, because loading a value is not a change: the
    // handlers would write it back to the systems and request a test sound.
    if (_sensitivitySlider && _input) _sensitivitySlider->SetValueWithoutNotify(_input->LookSense());
    if (_audioSystem) {
        if (_musicSlider) _musicSlider->SetValueWithoutNotify(_audioSystem->GetMusicVolume());
        if (_audioSlider) _audioSlider->SetValueWithoutNotify(_audioSystem->GetAudioVolume());
    }
    // Needed because the silent updates above do not reach the handlers that normally refresh the
    // texts.
    RefreshValueTexts();
    // Hides the page buttons when external links are not allowed, or when there is no address for
    // OpenPage to build on.
    SafeSetActive(_externalButtonsRoot,
                  _nativeSystem && _nativeSystem->IsExternalLinksAllowed() && !_webServerAddress.empty());
}

void GeneralSettingsTab::RefreshValueTexts() {
    auto percent = [](const eng::Slider* slider) {
        // Rounds to the nearest whole percent: 0.756 becomes 75.6 and shows as 76%, where a plain
        // cast would give 75%.
        return fmt::format("{}%", static_cast<int>(std::lround(slider->Value() * 100.0f)));
    };
    if (_musicValueText && _musicSlider) _musicValueText->SetText(percent(_musicSlider));
    if (_audioValueText && _audioSlider) _audioValueText->SetText(percent(_audioSlider));
    if (_sensitivityValueText && _sensitivitySlider)
        _sensitivityValueText->SetText(fmt::format("{:.2f}", _sensitivitySlider->Value()));
}

// Limits the test sound while a slider is dragged. The first change plays on the next step and
// starts the cooldown; changes during the cooldown only keep the flag raised, so they end in one
// more sound. With a cooldown of 0.5, a two-second drag gives a sound roughly every half second
// instead of one per change.
void GeneralSettingsTab::PerFrameStep(float deltaTime) {
    if (_sliderTestSoundTimer > 0.0f) {
        _sliderTestSoundTimer -= deltaTime;
        return;
    }
    if (!_playingSliderTestSound) return;
    _playingSliderTestSound = false;
    _sliderTestSoundTimer = _sliderTestSoundCooldown;
    if (_audioSystem) _audioSystem->PlayTestSound();
}

void GeneralSettingsTab::OnLanguageChanged(int index) {
    // The click is heard only if the localization system reports success, so a rejected index
    // stays silent.
    if (_localizationSystem && _localizationSystem->SetCurrentLanguageByIndex(index)) PlayClickSound();
}

void GeneralSettingsTab::OnMusicSliderChanged(float value) {
    RefreshValueTexts();
    if (_audioSystem) _audioSystem->SetMusicVolume(value);
}

void GeneralSettingsTab::OnAudioSliderChanged(float value) {
    RefreshValueTexts();
    // The volume is applied before the sound is requested, so the test plays at the new level. The
    // music slider requests none.
    if (_audioSystem) _audioSystem->SetAudioVolume(value);
    _playingSliderTestSound = true;
}

void GeneralSettingsTab::OnSensitivitySliderChanged(float value) {
    RefreshValueTexts();
    if (_input) _input->SetLookSense(value);
}

void GeneralSettingsTab::OpenPage(std::string_view path) {
    // The address is the settings' own with a fixed path: nothing from outside goes into it.
    if (_webServerAddress.empty()) {
        eng::Log::Error("GeneralSettingsTab. The web server address is not set");
        return;
    }
    // The path is a string view, which has to become a string before it can be appended.
    eng::net::UrlOpener::Open(_webServerAddress + std::string(path));
    PlayClickSound();
}

void GeneralSettingsTab::PlayClickSound() {
    if (_audioSystem) _audioSystem->PlayClickSound();
}

}  // namespace game
