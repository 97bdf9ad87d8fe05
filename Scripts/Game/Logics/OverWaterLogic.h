#pragma once

#include "Scripts/Game/Logics/Logic.h"
#include "engine/core/Event.h"

namespace game {

class BigShipSystem;
class GameInput;
class GameplaySwitchingSystem;
class Player;
class PlayerCharacterSystem;
class QualitySystem;
class SkySystem;
class WaterSystem;

// On the surface: refills oxygen, turns a dive request into the switch under water, keeps the sky, the
// distant ship and the water surface moving with the player.
class OverWaterLogic : public Logic {
    ENG_COMPONENT("OverWaterLogic")
    BigShipSystem* _bigShipSystem = nullptr;
    GameInput* _input = nullptr;
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    Player* _player = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    SkySystem* _skySystem = nullptr;
    QualitySystem* _qualitySystem = nullptr;
    WaterSystem* _waterSystem = nullptr;
    eng::EventHandle _qualityHandle = 0;

public:
    void OnInit(Game& game) override;
    void Subscribe() override;
    void Unsubscribe() override;
    void PerFrameProcess(float deltaTime) override;
    void PerSecProcess() override;
};

}  // namespace game
