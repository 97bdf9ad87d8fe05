/*
 * Runs the intro from start to teardown. ShowCutscene puts the scene into its intro state and
 * starts a routine that plays the timeline after a delay; the timeline's stop event or Skip then
 * leads to FinishCutscene, which takes that state down and reports to CutsceneSystem. The
 * _isPlaying flag guards both ends, so repeated shows and finishes fall through. Init has to come
 * first for the other systems to take part, because the pointers to them are null until then.
 */
#include "Scripts/Game/Cutscenes/FirstCutscene.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/DayNight/DayNightSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchers.h"
#include "Scripts/Game/Sky/SkySystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"

namespace game {

void FirstCutscene::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_rootObject", _rootObject);
    visitor.Field("_skyboxRotationSpeed", _skyboxRotationSpeed);
    visitor.Field("_timelinePlayer", _timelinePlayer);
    visitor.Field("_startTimelineDelay", _startTimelineDelay);
    visitor.Field("_skyStartRotationAngle", _skyStartRotationAngle);
    visitor.Field("_overWaterGameplaySwitcher", _overWaterGameplaySwitcher);
    visitor.Field("_bigShipAudioSource", _bigShipAudioSource);
    visitor.Field("_skipButton", _skipButton);
}

void FirstCutscene::Init(Game& game) {
    _game = &game;
    _analyticsSystem = game.GetAnalyticsSystem();
    _audioSystem = game.GetAudioSystem();
    _cutsceneSystem = game.GetCutsceneSystem();
    _dayNightSystem = game.GetDayNightSystem();
    _skySystem = game.GetSkySystem();
    _uiSystem = game.GetUI();
    if (_skipButton) _skipButton->onDown.Add([this] { Skip(); });
}

// Uses only the visited fields, so it does not depend on Init having run.
void FirstCutscene::PreInit() {
    SafeSetActive(_rootObject, false);
    SetSkipButtonVisible(false);
}

void FirstCutscene::PerFrameProcess(float deltaTime) {
    if (_isPlaying && _skySystem) _skySystem->RotateSky(deltaTime);
}

void FirstCutscene::ShowCutscene() {
    if (_isPlaying) return;
    // Set before the routine starts, because StartTimelineRoutine gives up when it finds this flag
    // false after its wait.
    _isPlaying = true;
    SetSceneFog(true);
    SafeSetActive(_rootObject, true);
    SetSkipButtonVisible(true);
    if (_uiSystem) _uiSystem->SetUiVisibility(false);
    if (_skySystem) {
        _skySystem->OverrideSkyboxRotationSpeed(_skyboxRotationSpeed);
        _skySystem->SetSkyboxRotationAngle(_skyStartRotationAngle);
    }
    if (_dayNightSystem) _dayNightSystem->SetMiddleDayTime();
    if (_bigShipAudioSource) _bigShipAudioSource->Play();
    if (_audioSystem) _audioSystem->StopMusic();
    // The handle is kept so that FinishCutscene can cancel the wait.
    _timelineRoutine = StartRoutine(StartTimelineRoutine());
    if (_timelinePlayer)
        _stoppedHandle = _timelinePlayer->StoppedEvent.Add(this, &FirstCutscene::OnTimelinePlayerStopped);
    if (_analyticsSystem) _analyticsSystem->LogGameScreenEvent("FirstCutscene_Start");
}

eng::Routine FirstCutscene::StartTimelineRoutine() {
    co_await eng::WaitSeconds{_startTimelineDelay};
    // The wait is over, so the handle is cleared and FinishCutscene has nothing left to stop.
    _timelineRoutine = 0;
    if (!_isPlaying) co_return;
    // Taken right before Play, as the base for the end test in OnTimelinePlayerStopped.
    _startTimelinePlayerTime = GetWorld().GetClock().Time();
    if (_timelinePlayer) _timelinePlayer->Play();
}

void FirstCutscene::OnTimelinePlayerStopped(eng::TimelinePlayer& player) {
    if (&player != _timelinePlayer) return;
    // Only a run to the end finishes it; the second of slack covers the frame the stop lands in.
    double now = GetWorld().GetClock().Time();
    // With a 20 s timeline started at 5, a stop at 24.3 finishes (25 <= 25.3), while a stop at 15
    // is ignored (25 > 16).
    if (_timelinePlayer->Duration() + _startTimelinePlayerTime <= now + 1.0) FinishCutscene();
}

// A stop close to the end passes the end test and can finish from inside Stop; an earlier one
// fails it, which is why the finish is also called directly here.
void FirstCutscene::Skip() {
    if (!_isPlaying) return;
    if (_timelinePlayer) {
        _timelinePlayer->Pause();
        _timelinePlayer->Stop();
    }
    // The stop above may already have finished it.
    if (_isPlaying) FinishCutscene();
}

void FirstCutscene::FinishCutscene() {
    if (!_isPlaying) return;
    // Cleared before the teardown, so a call that comes back in from one of the steps below
    // returns at once.
    _isPlaying = false;
    // A skip before the delay ran out must not start the timeline afterwards.
    if (_timelineRoutine != 0) {
        StopRoutine(_timelineRoutine);
        _timelineRoutine = 0;
    }
    SetSceneFog(false);
    SafeSetActive(_rootObject, false);
    SetSkipButtonVisible(false);
    if (_uiSystem) _uiSystem->SetUiVisibility(true);
    if (_skySystem) _skySystem->RestoreDefaultSkyboxRotationSpeed();
    if (_bigShipAudioSource) _bigShipAudioSource->Stop();
    // By now IsPlaying is false and the interface is back, so the cutscene system sees the intro
    // as over.
    if (_cutsceneSystem) _cutsceneSystem->FinishFirstCutscene();
    if (_overWaterGameplaySwitcher) _overWaterGameplaySwitcher->PlayExitRoomSound();
    if (_audioSystem) _audioSystem->PlayMusic();
    // Pairs with the Add in ShowCutscene, so a later show does not get the handler twice. After a
    // run to the end this happens inside the event's own call.
    if (_timelinePlayer) _timelinePlayer->StoppedEvent.Remove(&_stoppedHandle);
    if (_analyticsSystem) _analyticsSystem->LogGameScreenEvent("FirstCutscene_Finish");
}

void FirstCutscene::SetSkipButtonVisible(bool isVisible) {
    // The skip control sits on the intro's own canvas, beside the hidden interface, and lives only with it.
    if (_skipButton) _skipButton->Object().SetActive(isVisible);
}

void FirstCutscene::SetSceneFog(bool isEnabled) {
    GetWorld().Service<eng::RenderSettings>().SetFogEnabled(isEnabled);
}

}  // namespace game
