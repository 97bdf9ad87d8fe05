/*
 * Drives the time the player spends above water. Each frame it refills oxygen, passes a dive
 * request to the gameplay switcher and advances the sky and ship; each second it realigns the
 * water surface with the active character. While subscribed, it reapplies the above-water state
 * whenever the water surface quality changes.
 */
#include "Scripts/Game/Logics/OverWaterLogic.h"

#include "Scripts/Game.h"
#include "Scripts/Game/BigShip/BigShipSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Sky/SkySystem.h"
#include "Scripts/Game/Water/WaterSurfaceSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"

namespace game {

void OverWaterLogic::OnInit(Game& game) {
    _bigShipSystem = game.GetBigShipSystem();
    _input = game.GetInput();
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _player = game.GetPlayer();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _skySystem = game.GetSkySystem();
    _qualitySystem = game.GetQualitySystem();
    _waterSystem = game.GetWaterSystem();
}

// The callback captures this, so it has to be removed in Unsubscribe before the mode goes away.
void OverWaterLogic::Subscribe() {
    if (auto* waterSurfaceQuality = _qualitySystem->WaterSurfaceQuality())
        _qualityHandle =
            waterSurfaceQuality->QualityChangedEvent.Add([this] { _waterSystem->ApplyOverWaterState(); });
}

void OverWaterLogic::Unsubscribe() {
    if (auto* waterSurfaceQuality = _qualitySystem->WaterSurfaceQuality())
        waterSurfaceQuality->QualityChangedEvent.Remove(&_qualityHandle);
}

void OverWaterLogic::PerFrameProcess(float deltaTime) {
    // Skipped once oxygen is full, so a maxed player costs no restore call.
    if (!_player->Oxygen().IsMaxed()) _player->RestoreOxygen(deltaTime);
    if (_input->GoUnderWater()) _gameplaySwitchingSystem->SwitchTo(GameplayType::UnderWater, false);
    // The sky and the ship move on in the frame that dived, too.
    _skySystem->RotateSky(deltaTime);
    _bigShipSystem->RefreshShipPosition();
}

void OverWaterLogic::PerSecProcess() {
    // The surface may be absent, in which case there is nothing to align.
    if (WaterSurfaceSystem* surface = _waterSystem->WaterSurface())
        surface->SyncWaterSurfacePosition(_playerCharacterSystem->GetActiveCharacter());
}

}  // namespace game
