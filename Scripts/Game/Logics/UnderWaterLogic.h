/*
 * Declares the under-water mode with its tunable values, its two countdown timers and the systems
 * it works with. The tunables are exposed through VisitFields; the timers are run-time state that
 * OnActivate sets again on each dive.
 */
#pragma once

#include <string>
#include <vector>

#include "Scripts/Game/Logics/Logic.h"
#include "engine/core/Event.h"

namespace eng {
class AudioClip;
}

namespace game {

class AudioSystem;
class FishFlocksSystem;
class GameInput;
class GameplaySwitchingSystem;
class MainGameplayScreen;
class Player;
class PlayerCharacterSystem;
class QualitySystem;
class RadarSystem;
class WaterSystem;

// Under water: drains oxygen, surfaces the diver near the top, plays ambient sounds, shows the depth, runs
// the radar.
class UnderWaterLogic : public Logic {
    ENG_COMPONENT("UnderWaterLogic")
    float _toOverWaterActivationOffsetY = 2.0f;
    // Limits, in seconds, of the random wait between two ambient sounds.
    float _environmentSoundsCooldownMin = 8.0f;
    float _environmentSoundsCooldownMax = 40.0f;
    // Seconds left until the next ambient sound; it plays when this reaches zero or below.
    float _environmentSoundTimer = 0.0f;
    // Oxygen taken by each PerSecProcess call.
    float _oxygenConsumptionPerSecSpeed = 1.0f;
    std::vector<eng::AudioClip*> _environmentSounds;
    // Seconds left in which the diver cannot surface; starts at GameplaySwitchCooldown.
    float _gameplaySwitchTimer = 0.0f;
    AudioSystem* _audioSystem = nullptr;
    FishFlocksSystem* _fishFlocksSystem = nullptr;
    GameInput* _input = nullptr;
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    MainGameplayScreen* _mainGameplayScreen = nullptr;
    Player* _player = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    QualitySystem* _qualitySystem = nullptr;
    RadarSystem* _radarSystem = nullptr;
    WaterSystem* _waterSystem = nullptr;
    eng::EventHandle _qualityHandle = 0;

public:
    // In seconds; at 60 frames per second it spans about 30 frames.
    static constexpr float GameplaySwitchCooldown = 0.5f;

    void VisitFields(eng::FieldVisitor& visitor) override;

    void OnInit(Game& game) override;
    void OnActivate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void PerFrameProcess(float deltaTime) override;
    void PerSecProcess() override;
    void LateUpdateProcess() override;

private:
    float DrawSoundCooldown();
};

}  // namespace game
