#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace eng {
class Button;
class Dropdown;
class SceneObject;
class Slider;
class TextLabel;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class GameInput;
class LocalizationSystem;
class NativeSystem;

// The settings window's first tab: the language, the two volumes, the look sensitivity and the links to
// the privacy policy and the terms of use. It stores nothing itself: each owner keeps its own value.
class GeneralSettingsTab : public eng::Component {
    ENG_COMPONENT("GeneralSettingsTab")
    eng::Dropdown* _languageDropdown = nullptr;
    eng::Slider* _sensitivitySlider = nullptr;
    eng::Slider* _musicSlider = nullptr;
    eng::Slider* _audioSlider = nullptr;
    // The values beside the sliders, so that a player sees the number as well as the knob.
    eng::TextLabel* _musicValueText = nullptr;
    eng::TextLabel* _audioValueText = nullptr;
    eng::TextLabel* _sensitivityValueText = nullptr;
    float _sliderTestSoundCooldown = 0.66f;
    eng::SceneObject* _externalButtonsRoot = nullptr;
    eng::Button* _privacyPolityButton = nullptr;
    eng::Button* _termsOfUseButton = nullptr;
    // The maker's web server, from the settings; empty keeps the links hidden.
    std::string _webServerAddress;

    AudioSystem* _audioSystem = nullptr;
    GameInput* _input = nullptr;
    LocalizationSystem* _localizationSystem = nullptr;
    NativeSystem* _nativeSystem = nullptr;
    bool _playingSliderTestSound = false;
    float _sliderTestSoundTimer = 0.0f;

public:
    static constexpr std::string_view PrivacyPolicyPath = "/projects/privacy_policy";
    static constexpr std::string_view TermsOfUsePath = "/projects/terms_of_use";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void Refresh();
    // The test sound's cadence, while the window is open.
    void PerFrameStep(float deltaTime);

    void OnLanguageChanged(int index);
    void OnMusicSliderChanged(float value);
    void OnAudioSliderChanged(float value);
    void OnSensitivitySliderChanged(float value);

    bool IsTestSoundPending() const { return _playingSliderTestSound; }

private:
    void RefreshValueTexts();
    void OpenPage(std::string_view path);
    void PlayClickSound();
};

}  // namespace game
