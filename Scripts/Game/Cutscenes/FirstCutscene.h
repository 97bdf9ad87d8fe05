#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioSource;
class SceneObject;
class TimelinePlayer;
}  // namespace eng

namespace game {

class AnalyticsSystem;
class AudioSystem;
class CutsceneSystem;
class DayNightSystem;
class Game;
class GameButton;
class OverWaterGameplaySwitcher;
class SkySystem;
class UISystem;

// The intro before the first gameplay of a save: its own objects on a timeline, at mid-day, with the sky
// turning backwards and the distant ship humming, while the interface is hidden.
class FirstCutscene : public eng::Component {
    ENG_COMPONENT("FirstCutscene")
    eng::SceneObject* _rootObject = nullptr;
    float _skyboxRotationSpeed = -5.0f;
    eng::TimelinePlayer* _timelinePlayer = nullptr;
    float _startTimelineDelay = 1.0f;
    float _skyStartRotationAngle = 290.0f;
    OverWaterGameplaySwitcher* _overWaterGameplaySwitcher = nullptr;
    eng::AudioSource* _bigShipAudioSource = nullptr;
    GameButton* _skipButton = nullptr;
    bool _isPlaying = false;
    double _startTimelinePlayerTime = 0.0;

    Game* _game = nullptr;
    AnalyticsSystem* _analyticsSystem = nullptr;
    AudioSystem* _audioSystem = nullptr;
    CutsceneSystem* _cutsceneSystem = nullptr;
    DayNightSystem* _dayNightSystem = nullptr;
    SkySystem* _skySystem = nullptr;
    UISystem* _uiSystem = nullptr;
    eng::RoutineHandle _timelineRoutine = 0;
    eng::EventHandle _stoppedHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PreInit();
    void PerFrameProcess(float deltaTime);

    bool IsPlaying() const { return _isPlaying; }
    void ShowCutscene();
    void Skip();
    void FinishCutscene();

private:
    eng::Routine StartTimelineRoutine();
    void OnTimelinePlayerStopped(eng::TimelinePlayer& player);
    void SetSkipButtonVisible(bool isVisible);
    void SetSceneFog(bool isEnabled);
};

}  // namespace game
