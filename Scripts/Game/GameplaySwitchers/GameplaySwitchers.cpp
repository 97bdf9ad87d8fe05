/*
 * Carries out what entering and leaving each of the three modes means for the rest of the game.
 * The old mode is taken down before the new one is set up, so each DeactivateWorld must undo
 * shared settings such as fog or light count before the next ActivateWorld applies its own. The
 * type of the mode on the other side decides the extras, such as copying the player's coordinates
 * between the water bodies. OnInit must come before all other hooks, because it fills the pointers
 * they use.
 */
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchers.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Audio/UnderWaterAudioSystem.h"
#include "Scripts/Game/BigShip/BigShipSystem.h"
#include "Scripts/Game/Biomes/BiomesSystem.h"
#include "Scripts/Game/DayNight/DayNightSystem.h"
#include "Scripts/Game/FishFlocks/FishFlocksSystem.h"
#include "Scripts/Game/Lights/LightSystem.h"
#include "Scripts/Game/Logics/LogicSystem.h"
#include "Scripts/Game/Logics/OverWaterLogic.h"
#include "Scripts/Game/Logics/RoomLogic.h"
#include "Scripts/Game/Logics/UnderWaterLogic.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "Scripts/Game/Radar/RadarSystem.h"
#include "Scripts/Game/Rooms/MainHomeRoom.h"
#include "Scripts/Game/Rooms/RoomsSystem.h"
#include "Scripts/Game/Sky/SkySystem.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UnderWaterEffects/UnderWaterBreathEffectSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"

namespace game {

void SwitcherBase::OnInit(Game& game) {
    _audioSystem = game.GetAudioSystem();
    _bigShipSystem = game.GetBigShipSystem();
    _biomesSystem = game.GetBiomesSystem();
    _dayNightSystem = game.GetDayNightSystem();
    _fishFlocksSystem = game.GetFishFlocksSystem();
    _lightSystem = game.GetLightSystem();
    _logicSystem = game.GetLogicSystem();
    // The UI must exist by now, but the screen itself may be missing: the code below tests it for
    // null before use.
    _mainGameplayScreen = game.GetUI()->GetMainGameplayScreen();
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    _questsSystem = game.GetQuestsSystem();
    _radarSystem = game.GetRadarSystem();
    _roomsSystem = game.GetRoomsSystem();
    _skySystem = game.GetSkySystem();
    _terrainSystem = game.GetTerrainSystem();
    _underWaterAudioSystem = game.GetUnderWaterAudioSystem();
    _breathEffectSystem = game.GetUnderWaterBreathEffectSystem();
    _waterSystem = game.GetWaterSystem();
}

void SwitcherBase::DeactivateUI(GameplayType nextGameplayType) {
    // Between two modes that share the screen it stays up, which spares a hide followed at once by
    // a show.
    if (_mainGameplayScreen && !UISystem::IsUsingMainGameplayScreen(nextGameplayType))
        _mainGameplayScreen->Hide();
}

// Fog is a setting of the whole world and not of one mode, so the mode that turns it on has to
// turn it off when it leaves.
void SwitcherBase::SetSceneFog(bool isEnabled) {
    GetWorld().Service<eng::RenderSettings>().SetFogEnabled(isEnabled);
}

void OverWaterGameplaySwitcher::PlayExitRoomSound() {
    if (_audioSystem) _audioSystem->PlaySound(_exitRoomSound);
}

void OverWaterGameplaySwitcher::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_underWaterActivationOffsetY", _underWaterActivationOffsetY);
    visitor.Field("_switchParticleEffectsObject", _switchParticleEffectsObject);
    visitor.Field("_exitRoomSound", _exitRoomSound);
}

void OverWaterGameplaySwitcher::OnInit(Game& game) {
    SwitcherBase::OnInit(game);
    // The base call comes first to fill the pointers; then the effects are switched off whatever
    // state the scene had them in.
    SafeSetActive(_switchParticleEffectsObject, false);
}

void OverWaterGameplaySwitcher::OnPostInit() {
    if (_mainGameplayScreen) _mainGameplayScreen->ForceHide();
    DeactivateWorld(GameplayType::Unknown);
}

void OverWaterGameplaySwitcher::ActivateLogic() {
    _logicSystem->ActivateLogic<OverWaterLogic>();
}
void OverWaterGameplaySwitcher::DeactivateLogic() {
    _logicSystem->DeactivateLogic<OverWaterLogic>();
}

void OverWaterGameplaySwitcher::ActivateUI() {
    if (!_mainGameplayScreen) return;
    _mainGameplayScreen->Show();
    _mainGameplayScreen->SwitchToOverWaterState();
    // Resets the shown height to 0, as the room does too; the under-water mode does not.
    _mainGameplayScreen->RefreshHeight(0);
}

void OverWaterGameplaySwitcher::ActivateWorld(GameplayType previousGameplayType) {
    _playerCharacterSystem->ActivateOverWaterCharacter();
    _waterSystem->ApplyOverWaterState();
    // The initial switch of a game arrives without the switch effects and sound.
    SafeSetActive(_switchParticleEffectsObject, !_initialState);
    _bigShipSystem->RefreshShipPosition();
    _underWaterAudioSystem->PlayOverWaterAmbience();
    // The ambience starts on each arrival, but this sound only when the player really switches
    // modes during play.
    if (!_initialState) _underWaterAudioSystem->PlayOverWaterSwitchEffectSound();
    if (previousGameplayType == GameplayType::Room) PlayExitRoomSound();
    // When the player comes from the room, that mode's DeactivateWorld has already lifted
    // SetDisableApplying.
    _dayNightSystem->ForceApplyOverWaterChanges();
    SetSceneFog(true);
}

void OverWaterGameplaySwitcher::DeactivateWorld(GameplayType nextGameplayType) {
    // Unknown is what startup passes, when no mode has run yet, so ambience and fog are left
    // alone.
    if (nextGameplayType == GameplayType::Unknown) return;
    _underWaterAudioSystem->StopStopAmbience();
    SetSceneFog(false);
    // Copies the place while leaving, so the diver is already positioned when its own mode
    // activates it. The offset is negated: the default 2 is passed as -2.
    if (nextGameplayType == GameplayType::UnderWater) {
        _playerCharacterSystem->SyncCharacterCoordinates(_playerCharacterSystem->OverWaterCharacter(),
                                                         _playerCharacterSystem->UnderWaterCharacter(),
                                                         -_underWaterActivationOffsetY);
    }
}

void UnderWaterGameplaySwitcher::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_switchParticleEffectsObject", _switchParticleEffectsObject);
}

void UnderWaterGameplaySwitcher::OnInit(Game& game) {
    SwitcherBase::OnInit(game);
    SafeSetActive(_switchParticleEffectsObject, false);
}

void UnderWaterGameplaySwitcher::OnPostInit() {
    if (_mainGameplayScreen) _mainGameplayScreen->ForceHide();
    DeactivateWorld(GameplayType::Unknown);
}

void UnderWaterGameplaySwitcher::ActivateLogic() {
    _logicSystem->ActivateLogic<UnderWaterLogic>();
}
void UnderWaterGameplaySwitcher::DeactivateLogic() {
    _logicSystem->DeactivateLogic<UnderWaterLogic>();
}

void UnderWaterGameplaySwitcher::ActivateUI() {
    if (!_mainGameplayScreen) return;
    _mainGameplayScreen->Show();
    _mainGameplayScreen->SwitchToUnderWaterState();
}

void UnderWaterGameplaySwitcher::ActivateWorld(GameplayType previousGameplayType) {
    _playerCharacterSystem->ActivateUnderWaterCharacter();
    // Only the over-water logic's dive; a game that starts or goes on under water keeps the diver at rest.
    if (!_initialState && previousGameplayType == GameplayType::OverWater) {
        // Has to follow the over-water DeactivateWorld, which has set the diver's coordinates by
        // now. Without a diver the plunge is skipped.
        if (UnderWaterPlayerCharacter* diver = _playerCharacterSystem->UnderWaterCharacter()) diver->Plunge();
    }
    _biomesSystem->SetBiomesVisibility(true);
    _terrainSystem->SetTerrainVisibility(true);
    _fishFlocksSystem->SetActivity(true);
    _waterSystem->ApplyUnderWaterState();
    _breathEffectSystem->SetActivity(true);
    _underWaterAudioSystem->PlayUnderWaterSwitchEffectSound();
    _underWaterAudioSystem->PlayUnderWaterAmbience();
    SafeSetActive(_switchParticleEffectsObject, true);
    // Takes the progress of this moment, so the under-water look fits the running time of day.
    _dayNightSystem->ApplyUnderWaterChanges(_dayNightSystem->CurrentFinalProgress());
    // The breath system was made active above; this makes its effect start out hidden.
    _breathEffectSystem->HideEffect();
    _radarSystem->TryUseRadar();
}

void UnderWaterGameplaySwitcher::DeactivateWorld(GameplayType nextGameplayType) {
    // There is no early return for Unknown here: at startup this is what hides the biomes and
    // terrain and stops the flocks until the first dive.
    _biomesSystem->SetBiomesVisibility(false);
    _terrainSystem->SetTerrainVisibility(false);
    _fishFlocksSystem->SetActivity(false);
    _breathEffectSystem->SetActivity(false);
    _underWaterAudioSystem->StopUnderWaterSounds();
    _underWaterAudioSystem->StopStopAmbience();
    // The way back up uses no offset. For a switch to the room nothing is copied, since leaving
    // the room places the over-water body anyway.
    if (nextGameplayType == GameplayType::OverWater) {
        _playerCharacterSystem->SyncCharacterCoordinates(_playerCharacterSystem->UnderWaterCharacter(),
                                                         _playerCharacterSystem->OverWaterCharacter(), 0.0f);
    }
}

void RoomGameplaySwitcher::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_playerSpeedAtRoom", _playerSpeedAtRoom);
    visitor.Field("_playerEnterPosition", _playerEnterPosition);
    visitor.Field("_playerExitPosition", _playerExitPosition);
    visitor.Field("_enterRoomSound", _enterRoomSound);
    visitor.Field("_environmentColor", _environmentColor);
}

void RoomGameplaySwitcher::OnPostInit() {
    DeactivateWorld(GameplayType::Unknown);
}

void RoomGameplaySwitcher::ActivateLogic() {
    _logicSystem->ActivateLogic<RoomLogic>();
}
void RoomGameplaySwitcher::DeactivateLogic() {
    _logicSystem->DeactivateLogic<RoomLogic>();
}

void RoomGameplaySwitcher::ActivateUI() {
    if (!_mainGameplayScreen) return;
    _mainGameplayScreen->Show();
    _mainGameplayScreen->SwitchToRoomState();
    _mainGameplayScreen->RefreshHeight(0);
}

void RoomGameplaySwitcher::ActivateWorld(GameplayType previousGameplayType) {
    // Holds for the whole stay and is lifted in DeactivateWorld; meanwhile the fixed progress
    // applied below stands in for the time of day.
    _dayNightSystem->SetDisableApplying(true);
    if (MainHomeRoom* room = _roomsSystem->MainHomeRoom()) room->Show();
    _lightSystem->SetDirectionalLightVisibility(false);
    _lightSystem->SetAdditionalLightsCount(RoomAdditionalLightsCount);
    _playerCharacterSystem->ActivateRoomCharacter();
    // A different variable from the room in the if above, whose scope ended with that statement.
    // This one is the character and must exist.
    PlayerCharacter* room = _playerCharacterSystem->RoomCharacter();
    room->SetMoveSpeed(_playerSpeedAtRoom);
    // Without a marker the character stays where it was.
    if (_playerEnterPosition) {
        const eng::Transform& enter = _playerEnterPosition->GetTransform();
        _playerCharacterSystem->TeleportPlayer(room, enter.Position(), enter.Rotation(), 0.0f, 0.0f);
    }
    // A constant input, so entering at any hour applies the same progress.
    _dayNightSystem->ApplyProgressChanges(_dayNightSystem->CalculateCustomFinalProgress(0.5f));
    _skySystem->ChangeAmbientColor(_environmentColor);
    _skySystem->ApplyDepthModeForAmbientOcclusion();
    _audioSystem->PlaySound(_enterRoomSound);
    // The pause depends on the active quest at the moment of entering; it is not looked at again
    // in this function.
    if (_questsSystem->IsActiveQuestPausingDayInRoom()) _dayNightSystem->SetPausedByGameplay(true);
}

void RoomGameplaySwitcher::DeactivateWorld(GameplayType nextGameplayType) {
    // At startup this return also keeps the over-water body from being teleported to the exit
    // before any game has begun.
    if (nextGameplayType == GameplayType::Unknown) return;
    _dayNightSystem->SetDisableApplying(false);
    if (MainHomeRoom* room = _roomsSystem->MainHomeRoom()) room->Hide();
    _lightSystem->SetDirectionalLightVisibility(true);
    _lightSystem->SetDefaultAdditionalLightsCount();
    _skySystem->ApplyDefaultDepthMode();
    // Moves the over-water body, not the room one, and does so before the next mode activates it,
    // so the player comes out at the marker.
    if (_playerExitPosition) {
        const eng::Transform& exit = _playerExitPosition->GetTransform();
        _playerCharacterSystem->TeleportPlayer(_playerCharacterSystem->OverWaterCharacter(), exit.Position(),
                                               exit.Rotation(), 0.0f, 0.0f);
    }
    // Asks for the pause itself and not for the quest, because the quest may have changed while
    // the player was inside.
    if (_dayNightSystem->IsPausedByGameplay()) _dayNightSystem->SetPausedByGameplay(false);
}

}  // namespace game
