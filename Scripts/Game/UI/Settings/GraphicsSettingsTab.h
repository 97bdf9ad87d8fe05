#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class Dropdown;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;
class LocalizationSystem;
class QualitySystem;

// The settings window's graphics tab: the general and water presets, the frame-rate limit and the frame
// counter. Its captions follow the language at once, also while the window is open.
class GraphicsSettingsTab : public eng::Component {
    ENG_COMPONENT("GraphicsSettingsTab")
    eng::Dropdown* _generalQualityDropDown = nullptr;
    eng::Dropdown* _waterSurfaceDropDown = nullptr;
    eng::Dropdown* _fpsLimitDropDown = nullptr;
    eng::Dropdown* _showFpsCounterDropDown = nullptr;

    AudioSystem* _audioSystem = nullptr;
    QualitySystem* _qualitySystem = nullptr;
    LocalizationSystem* _localizationSystem = nullptr;
    eng::EventHandle _languageChangedHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void Refresh();

    void OnGeneralQualityChanged(int option);
    void OnWaterSurfaceQualityChanged(int option);
    void OnFpsLimitChanged(int option);
    void OnShowFpsCounterChanged(int option);

protected:
    void OnDestroy() override;

private:
    void PlayClickSound();
};

}  // namespace game
