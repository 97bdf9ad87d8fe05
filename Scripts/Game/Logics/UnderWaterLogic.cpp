/*
 * Drives the time the player spends under water. Each frame it moves the caustics and god rays
 * with the active character, checks whether the diver has come up far enough to switch modes,
 * counts down to the next ambient sound and refreshes the height readout. Oxygen, the water
 * surface position and the radar are handled once per second, and the radar view is updated in the
 * late update. OnActivate must run first, since it arms both timers.
 */
#include "Scripts/Game/Logics/UnderWaterLogic.h"

#include <cmath>

#include "Scripts/Extentions/ArrayExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/FishFlocks/FishFlocksSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Input/InputReader.h"
#include "Scripts/Game/Input/PreDefineEvents.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/Radar/RadarSystem.h"
#include "Scripts/Game/Radar/RadarView.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/Caustic/CausticSystem.h"
#include "Scripts/Game/Water/WaterSurfaceSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"

namespace game {

void UnderWaterLogic::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_toOverWaterActivationOffsetY", _toOverWaterActivationOffsetY);
    visitor.Field("_environmentSoundsCooldownMin", _environmentSoundsCooldownMin);
    visitor.Field("_environmentSoundsCooldownMax", _environmentSoundsCooldownMax);
    visitor.Field("_oxygenConsumptionPerSecSpeed", _oxygenConsumptionPerSecSpeed);
    visitor.Field("_environmentSounds", _environmentSounds);
}

void UnderWaterLogic::OnInit(Game& game) {
    _audioSystem = game.GetAudioSystem();
    _fishFlocksSystem = game.GetFishFlocksSystem();
    _input = game.GetInput();
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _mainGameplayScreen = game.GetUI()->GetMainGameplayScreen();
    _player = game.GetPlayer();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _qualitySystem = game.GetQualitySystem();
    _radarSystem = game.GetRadarSystem();
    _waterSystem = game.GetWaterSystem();
}

// Drawn anew for each wait, so the sounds do not fall into a fixed rhythm; with the default limits
// a wait lies between 8 and 40 seconds.
float UnderWaterLogic::DrawSoundCooldown() {
    return GetWorld().GetRandom().Range(_environmentSoundsCooldownMin, _environmentSoundsCooldownMax);
}

void UnderWaterLogic::OnActivate() {
    // Holds off surfacing right after the dive, when the diver is still close to the surface and
    // could otherwise be switched straight back.
    _gameplaySwitchTimer = GameplaySwitchCooldown;
    _environmentSoundTimer = DrawSoundCooldown();
    // A "Jump" still held from the dive must not carry the diver straight back up.
    if (_input->GetInputReader() && _input->GetInputReader()->MovingUp())
        PreDefineEvents::FireSkipMovingUpEvent();
}

// Uses the same quality event as the above-water mode but applies the under-water state, so just
// one of the two may be subscribed at a time.
void UnderWaterLogic::Subscribe() {
    if (auto* waterSurfaceQuality = _qualitySystem->WaterSurfaceQuality())
        _qualityHandle =
            waterSurfaceQuality->QualityChangedEvent.Add([this] { _waterSystem->ApplyUnderWaterState(); });
}

void UnderWaterLogic::Unsubscribe() {
    if (auto* waterSurfaceQuality = _qualitySystem->WaterSurfaceQuality())
        waterSurfaceQuality->QualityChangedEvent.Remove(&_qualityHandle);
}

void UnderWaterLogic::PerFrameProcess(float deltaTime) {
    const PlayerCharacter* body = _playerCharacterSystem->GetActiveCharacter();
    if (CausticSystem* caustic = _waterSystem->GetCausticSystem()) caustic->SyncUnderWaterCausticPosition(body);
    _waterSystem->SyncUnderWaterGodRaysPosition(body);

    // The height is not tested while the cooldown runs, not even in the frame that uses it up; the
    // test starts one frame later. After that, the diver surfaces on reaching the offset below the
    // surface: with a surface height of 10 and an offset of 2, a y of 8 or more switches.
    if (_gameplaySwitchTimer > 0.0f) {
        _gameplaySwitchTimer -= deltaTime;
    } else if (_playerCharacterSystem->PlayerPosition().y >=
               _waterSystem->WaterSurfaceHeight() - _toOverWaterActivationOffsetY) {
        // The rest of this method still runs after the request, so the sound timer and the readout
        // are updated in this frame too.
        _gameplaySwitchingSystem->SwitchTo(GameplayType::OverWater, false);
    }

    _environmentSoundTimer -= deltaTime;
    if (_environmentSoundTimer <= 0.0f) {
        // The timer restarts from a fresh draw instead of adding to the remainder, so a long frame
        // plays one sound at most. It restarts even when the list is empty.
        _environmentSoundTimer = DrawSoundCooldown();
        if (!_environmentSounds.empty()) {
            if (auto clip = ArrayExtentions::RandomItem(_environmentSounds, GetWorld().GetRandom()))
                _audioSystem->PlayAmbienceShortSound(*clip);
        }
    }

    // The depth readout: 3.7 below the surface shows 3.
    if (_mainGameplayScreen)
        _mainGameplayScreen->RefreshHeight(
            static_cast<int>(std::abs(std::trunc(_playerCharacterSystem->PlayerPosition().y))));
}

void UnderWaterLogic::PerSecProcess() {
    // A fixed amount per call, with no delta time, so the rate is right only if this is called
    // once per second.
    _player->Oxygen().Decrease(_oxygenConsumptionPerSecSpeed);
    if (WaterSurfaceSystem* surface = _waterSystem->WaterSurface())
        surface->SyncWaterSurfacePosition(_playerCharacterSystem->GetActiveCharacter());
    _radarSystem->TryUseRadar();
}

void UnderWaterLogic::LateUpdateProcess() {
    // The view follows the diver only while the radar is active, and is left alone when there is
    // no view or no under-water character.
    if (!_radarSystem->IsRadarActive() || !_radarSystem->View()) return;
    if (const UnderWaterPlayerCharacter* diver = _playerCharacterSystem->UnderWaterCharacter())
        _radarSystem->View()->LateUpdateProcess(*diver);
}

}  // namespace game
