#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class GameplaySwitchingSystem;
class PlayerCharacterSystem;
class SkySystem;
class TerrainSystem;
class WaterSystem;

// One ten-minute day turned into a day factor from 0 (night) to 1 (day), darkened by the player's depth and
// handed each frame to the sky, and under water also to the terrain and the water. Saved as "DA".
class DayNightSystem : public eng::Component {
    ENG_COMPONENT("DayNightSystem")
    float _applyChangesCooldown = 0.5f;
    float _perSecondSpeed = 1.0f / 600.0f;
    eng::Curve _progressCurve = eng::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _progress = 0.0f;
    float _curvedProgress = 0.0f;
    float _finalProgress = 0.0f;
    bool _applyEveryUpdate = true;
    bool _isActive = true;
    bool _isPausedByGameplay = false;
    bool _disableApplying = false;
    float _timer = 0.0f;

    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    SkySystem* _skySystem = nullptr;
    TerrainSystem* _terrainSystem = nullptr;
    WaterSystem* _waterSystem = nullptr;

public:
    static constexpr float InitialNewGameProgress = 0.38f;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PostStartGame();
    void PerFrameProcess(float deltaTime);

    void SetProgress(float progress);
    void SetupInitialProgress(float progress) { SetProgress(progress); }
    // Only the raw position; the factor follows on the next frame.
    void SetMiddleDayTime() { _progress = 0.5f; }
    // The curve's factor at a raw position, without depth, changing nothing.
    float CalculateCustomFinalProgress(float progress) const;
    void ApplyProgressChanges(float finalProgress);
    void ApplyUnderWaterChanges(float finalProgress);
    void ForceApplyOverWaterChanges();
    void ForceApplyUnderWaterChanges() { ApplyUnderWaterChanges(_finalProgress); }
    void SetDisableApplying(bool isDisabled) { _disableApplying = isDisabled; }
    bool IsApplyingDisabled() const { return _disableApplying; }
    void SetPausedByGameplay(bool isPaused) { _isPausedByGameplay = isPaused; }
    bool IsPausedByGameplay() const { return _isPausedByGameplay; }
    // The heads-up display's debug control.
    void ChangeSpeed(float speed) { _perSecondSpeed = speed; }
    void ChangeCurrentDayProgress(float progress) { _progress = progress; }

    float Progress() const { return _progress; }
    float GetParametersProgress() const { return _finalProgress; }
    float CurrentFinalProgress() const { return _finalProgress; }

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
};

}  // namespace game
