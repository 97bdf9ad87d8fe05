/*
 * Restores the player's oxygen each frame while the room mode is active, and reapplies the sky
 * system's depth mode for ambient occlusion when the general quality changes.
 */
#include "Scripts/Game/Logics/RoomLogic.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Sky/SkySystem.h"

namespace game {

void RoomLogic::OnInit(Game& game) {
    _player = game.GetPlayer();
    _qualitySystem = game.GetQualitySystem();
    _skySystem = game.GetSkySystem();
}

void RoomLogic::OnActivate() {
    // Registered per activation and removed in OnDeactivate, so other modes do not trigger it.
    _qualityHandle = _qualitySystem->GeneralQualityChangedEvent.Add(
        [this] { _skySystem->ApplyDepthModeForAmbientOcclusion(); });
}

void RoomLogic::OnDeactivate() {
    _qualitySystem->GeneralQualityChangedEvent.Remove(&_qualityHandle);
}

void RoomLogic::PerFrameProcess(float deltaTime) {
    if (!_player->Oxygen().IsMaxed()) _player->RestoreOxygen(deltaTime);
}

}  // namespace game
