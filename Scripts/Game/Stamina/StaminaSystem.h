#pragma once

#include "Scripts/Game/Stamina/StaminaState.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class GameInput;
class Player;

// The sprint machine: holding run spends stamina and adds a swim-speed bonus; releasing run or running dry
// waits a delay, then stamina refills at the player's restoring speed. After running dry, sprinting needs
// a minimum of stamina again.
class StaminaSystem : public eng::Component {
    ENG_COMPONENT("StaminaSystem")
    float _staminaConsumingSpeed = 20.0f;
    float _staminaRestoringDelay = 2.0f;
    float _staminaMovingSpeedBonus = 15.0f;
    float _restoringFromZeroTargetStamina = 10.0f;
    StaminaState _staminaState = StaminaState::Idle;
    GameInput* _input = nullptr;
    Player* _player = nullptr;
    float _staminaTimer = 0.0f;
    bool _isRestoringFromZero = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PostStartGame();
    void PerFrameProcess(float deltaTime);

    bool IsConsuming() const { return _staminaState == StaminaState::Consuming; }
    StaminaState State() const { return _staminaState; }
    float GetStaminaMovingSpeedBonus() const;
    void StopConsumingStamina();

    // Raised on every change of state.
    eng::Event<> StaminaActivityChangedEvent;

private:
    bool TryStartConsumeStamina(float deltaTime);
    void ProcessStaminaState(float deltaTime);
    void SetState(StaminaState state);
};

}  // namespace game
