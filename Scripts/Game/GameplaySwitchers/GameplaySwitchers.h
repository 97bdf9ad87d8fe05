/*
 * Declares the three gameplay modes and the base that holds the systems they drive. The base's
 * OnInit fills the pointers once, and each mode then overrides the hooks for its logic, screen and
 * world. Hiding the screen is shared in the base, as the rule depends only on the next mode. The
 * objects, sounds and numbers held by a mode are its own settings and come in through VisitFields.
 */
#pragma once

#include <string>

#include "Scripts/Game/GameplaySwitchers/GameplaySwitcher.h"
#include "engine/core/Math.h"

namespace eng {
// Only pointers to these types appear here, so declarations are enough and users of the header are
// spared their includes.
class AudioClip;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class BigShipSystem;
class BiomesSystem;
class DayNightSystem;
class FishFlocksSystem;
class LightSystem;
class LogicSystem;
class MainGameplayScreen;
class PlayerCharacterSystem;
class QuestsSystem;
class RadarSystem;
class RoomsSystem;
class SkySystem;
class TerrainSystem;
class UnderWaterAudioSystem;
class UnderWaterBreathEffectSystem;
class WaterSystem;

// The references every switcher keeps from the game.
class SwitcherBase : public GameplaySwitcher {
protected:
    // None of these is owned. They are null until OnInit, so no other hook may run before it.
    AudioSystem* _audioSystem = nullptr;
    BigShipSystem* _bigShipSystem = nullptr;
    BiomesSystem* _biomesSystem = nullptr;
    DayNightSystem* _dayNightSystem = nullptr;
    FishFlocksSystem* _fishFlocksSystem = nullptr;
    LightSystem* _lightSystem = nullptr;
    LogicSystem* _logicSystem = nullptr;
    MainGameplayScreen* _mainGameplayScreen = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    QuestsSystem* _questsSystem = nullptr;
    RadarSystem* _radarSystem = nullptr;
    RoomsSystem* _roomsSystem = nullptr;
    SkySystem* _skySystem = nullptr;
    TerrainSystem* _terrainSystem = nullptr;
    UnderWaterAudioSystem* _underWaterAudioSystem = nullptr;
    UnderWaterBreathEffectSystem* _breathEffectSystem = nullptr;
    WaterSystem* _waterSystem = nullptr;

public:
    void OnInit(Game& game) override;
    // None of the three modes overrides this, so they all follow the same rule for the screen.
    void DeactivateUI(GameplayType nextGameplayType) override;

protected:
    void SetSceneFog(bool isEnabled);
};

// The only mode that turns the scene fog on, and the one that hands the diver its starting place.
class OverWaterGameplaySwitcher : public SwitcherBase {
    ENG_COMPONENT("OverWaterGameplaySwitcher")
    float _underWaterActivationOffsetY = 2.0f;
    eng::SceneObject* _switchParticleEffectsObject = nullptr;
    eng::AudioClip* _exitRoomSound = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    GameplayType GetGameplayType() const override { return GameplayType::OverWater; }
    // An override must call SwitcherBase::OnInit, or the system pointers stay null.
    void OnInit(Game& game) override;
    void OnPostInit() override;
    void ActivateLogic() override;
    void ActivateUI() override;
    void ActivateWorld(GameplayType previousGameplayType) override;
    void DeactivateLogic() override;
    void DeactivateWorld(GameplayType nextGameplayType) override;
    void PlayExitRoomSound();
};

class UnderWaterGameplaySwitcher : public SwitcherBase {
    ENG_COMPONENT("UnderWaterGameplaySwitcher")
    eng::SceneObject* _switchParticleEffectsObject = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    GameplayType GetGameplayType() const override { return GameplayType::UnderWater; }
    void OnInit(Game& game) override;
    void OnPostInit() override;
    void ActivateLogic() override;
    void ActivateUI() override;
    void ActivateWorld(GameplayType previousGameplayType) override;
    void DeactivateLogic() override;
    void DeactivateWorld(GameplayType nextGameplayType) override;
};

// Has no OnInit of its own, so the base version runs directly.
class RoomGameplaySwitcher : public SwitcherBase {
    ENG_COMPONENT("RoomGameplaySwitcher")
    float _playerSpeedAtRoom = 5.0f;
    // The enter marker places the room character and the exit marker the over-water one. Either
    // may be null, and then that teleport is skipped.
    eng::SceneObject* _playerEnterPosition = nullptr;
    eng::SceneObject* _playerExitPosition = nullptr;
    eng::AudioClip* _enterRoomSound = nullptr;
    eng::Vector4 _environmentColor{0.5f, 0.5f, 0.5f, 1.0f};

public:
    // Applied on entering; leaving goes back to the light system's default count.
    static constexpr int RoomAdditionalLightsCount = 2;

    void VisitFields(eng::FieldVisitor& visitor) override;
    GameplayType GetGameplayType() const override { return GameplayType::Room; }
    void OnPostInit() override;
    void ActivateLogic() override;
    void ActivateUI() override;
    void ActivateWorld(GameplayType previousGameplayType) override;
    void DeactivateLogic() override;
    void DeactivateWorld(GameplayType nextGameplayType) override;
};

}  // namespace game
