/*
 * Moves a day position through 0..1 and turns it into the day factor the scene is lit by. Each
 * active frame PerFrameProcess passes the moved position to SetProgress, which runs it through the
 * curve, scales it by the player's depth and keeps the result in _finalProgress;
 * ApplyProgressChanges then hands that factor on according to the active gameplay type. Init has
 * to run before the first frame, since it finds the systems and sorts the curve's keys.
 */
#include "Scripts/Game/DayNight/DayNightSystem.h"

#include <algorithm>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Sky/SkySystem.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/Water/WaterDepthFactorSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"

namespace game {

namespace DE = zenk::game::dictionary_json;
using DX = zenk::game::dictionary_json::DictionaryExtensions;

void DayNightSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_applyChangesCooldown", _applyChangesCooldown);
    visitor.Field("_perSecondSpeed", _perSecondSpeed);
    visitor.Field("_progressCurve", _progressCurve);
    visitor.Field("_applyEveryUpdate", _applyEveryUpdate);
    visitor.Field("_isActive", _isActive);
}

void DayNightSystem::Init(Game& game) {
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _skySystem = game.GetSkySystem();
    _terrainSystem = game.GetTerrainSystem();
    _waterSystem = game.GetWaterSystem();
    _progressCurve.SortKeys("DayNightSystem._progressCurve");
    // A random start, which holds until a load or SetupInitialProgress replaces it.
    _progress = GetWorld().GetRandom().Range(0.0f, 1.0f);
}

void DayNightSystem::PostStartGame() {
    _timer = _applyChangesCooldown;
}

void DayNightSystem::PerFrameProcess(float deltaTime) {
    if (!_isActive || _isPausedByGameplay) return;
    SetProgress(_progress + _perSecondSpeed * deltaTime);
    // With _disableApplying set, the day still moves on and the factor is still computed, so
    // applying resumes at the current time.
    if (_applyEveryUpdate) {
        if (!_disableApplying) ApplyProgressChanges(_finalProgress);
        return;
    }
    // With a cooldown of 0.5 and frames of 0.2 s the timer goes 0.3, 0.1, -0.1, so the third frame
    // applies and the timer restarts at the full 0.5.
    _timer -= deltaTime;
    if (_timer <= 0.0f) {
        _timer = _applyChangesCooldown;
        if (!_disableApplying) ApplyProgressChanges(_finalProgress);
    }
}

void DayNightSystem::SetProgress(float progress) {
    // One subtraction: a cycle never moves on by more than a day in a frame.
    _progress = progress > 1.0f ? progress - 1.0f : progress;
    float depthFactor = 0.0f;
    if (_waterSystem && _waterSystem->GetWaterDepthFactorSystem() && _playerCharacterSystem)
        depthFactor = _waterSystem->GetWaterDepthFactorSystem()->GetDayNightDepthFactor(
            _playerCharacterSystem->PlayerPosition().y);
    _curvedProgress = _progressCurve.Evaluate(_progress);
    // A curved value of 0.8 at depth factor 0.25 gives 0.6; at depth factor 1 it is night whatever
    // the hour. If a needed system is missing, the depth factor stays 0.
    _finalProgress = std::clamp((1.0f - depthFactor) * _curvedProgress, 0.0f, 1.0f);
}

float DayNightSystem::CalculateCustomFinalProgress(float progress) const {
    return std::clamp(_progressCurve.Evaluate(progress), 0.0f, 1.0f);
}

void DayNightSystem::ApplyProgressChanges(float finalProgress) {
    // A missing switching system counts as Unknown, and then nothing is applied.
    switch (_gameplaySwitchingSystem ? _gameplaySwitchingSystem->ActiveGameplayType() : GameplayType::Unknown) {
        case GameplayType::OverWater:
        case GameplayType::Room:
            if (_skySystem) _skySystem->ApplyOverWaterDayNightProgress(finalProgress);
            return;
        case GameplayType::UnderWater:
            ApplyUnderWaterChanges(finalProgress);
            return;
        case GameplayType::Unknown:
            return;
    }
}

void DayNightSystem::ApplyUnderWaterChanges(float finalProgress) {
    if (_skySystem) _skySystem->ApplyUnderWaterDayNightProgress(finalProgress);
    if (_terrainSystem) _terrainSystem->ApplyUnderWaterDayNightProgress(finalProgress);
    if (_waterSystem) _waterSystem->ApplyUnderWaterDayNightProgress(finalProgress);
}

// Skips both the gameplay type and _disableApplying, and uses the factor SetProgress last stored.
void DayNightSystem::ForceApplyOverWaterChanges() {
    if (_skySystem) _skySystem->ApplyOverWaterDayNightProgress(_finalProgress);
}

DE::SaveMap DayNightSystem::SaveToDictionary() const {
    DE::SaveMap map;
    DX::SetFloat(map, "Progress", _progress, 0.0f);
    return map;
}

void DayNightSystem::LoadFromDictionary(const DE::SaveMap* map) {
    // Restores only the raw position; the factor is recomputed when SetProgress next runs.
    _progress = DX::GetFloat(map, "Progress", 0.0f);
}

}  // namespace game
