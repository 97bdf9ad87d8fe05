/*
 * Runs a three-state machine over the player's stamina meter. Each frame PerFrameProcess first
 * lets the run input start or stop spending, then ProcessStaminaState advances the state that
 * results, so a change of input takes effect in the same frame. The Idle timer separates spending
 * from refilling, and _isRestoringFromZero remembers that the meter ran dry until a sprint starts
 * again. Init must supply the input and the player, as the frame step does nothing without both.
 */
#include "Scripts/Game/Stamina/StaminaSystem.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void StaminaSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_staminaConsumingSpeed", _staminaConsumingSpeed);
    visitor.Field("_staminaRestoringDelay", _staminaRestoringDelay);
    visitor.Field("_staminaMovingSpeedBonus", _staminaMovingSpeedBonus);
    visitor.Field("_restoringFromZeroTargetStamina", _restoringFromZeroTargetStamina);
}

void StaminaSystem::Init(Game& game) {
    _input = game.GetInput();
    _player = game.GetPlayer();
    if (!_input || !_player) eng::Log::Error("StaminaSystem. The input or the player is not set");
}

void StaminaSystem::PostStartGame() {
    if (!_player) return;
    // A full meter still goes through Idle: its timer is 0, so refilling is armed on the next frame.
    _staminaState = _player->Stamina().IsMaxed() ? StaminaState::Idle : StaminaState::Restoring;
    StaminaActivityChangedEvent.Raise();
}

void StaminaSystem::PerFrameProcess(float deltaTime) {
    if (!_input || !_player) return;
    const bool run = _input->Run();
    if (_staminaState == StaminaState::Consuming && !run) {
        StopConsumingStamina();
    } else if (_staminaState != StaminaState::Consuming && run) {
        TryStartConsumeStamina(deltaTime);
    }
    ProcessStaminaState(deltaTime);
}

float StaminaSystem::GetStaminaMovingSpeedBonus() const {
    return IsConsuming() ? _staminaMovingSpeedBonus : 0.0f;
}

void StaminaSystem::StopConsumingStamina() {
    // The delay starts afresh on each stop. Pressing run again during it can start a sprint at
    // once, since TryStartConsumeStamina does not look at the timer.
    _staminaTimer = _staminaRestoringDelay;
    SetState(StaminaState::Idle);
}

bool StaminaSystem::TryStartConsumeStamina(float deltaTime) {
    const float stamina = _player->Stamina().Value();
    // The meter must cover this frame's cost: at 20 per second and a 0.05 s frame that is 1 unit.
    if (stamina < _staminaConsumingSpeed * deltaTime) return false;
    // After running dry the bar is higher: with a target of 10, a meter at 6 is refused, though 6
    // would do after an ordinary release. The flag is cleared only once both checks pass, so
    // holding run resumes the sprint when the target is reached.
    if (_isRestoringFromZero && stamina < _restoringFromZeroTargetStamina) return false;
    _isRestoringFromZero = false;
    if (_staminaState == StaminaState::Consuming) return true;
    SetState(StaminaState::Consuming);
    return true;
}

void StaminaSystem::ProcessStaminaState(float deltaTime) {
    PlayerParameter& stamina = _player->Stamina();
    switch (_staminaState) {
        case StaminaState::Idle:
            _staminaTimer -= deltaTime;
            // Refilling begins on the next frame, because the switch has already chosen Idle for
            // this one.
            if (_staminaTimer <= 0.0f) SetState(StaminaState::Restoring);
            break;
        case StaminaState::Restoring:
            if (!stamina.IsMaxed())
                stamina.Restore(_player->GetParameterValue(ParameterType::StaminaRestoringSpeed) * deltaTime);
            break;
        case StaminaState::Consuming: {
            const float cost = _staminaConsumingSpeed * deltaTime;
            // With 0.5 left and a cost of 1, nothing is taken and the state falls back to Idle
            // with a fresh delay.
            if (stamina.Value() >= cost) {
                stamina.Decrease(cost);
                break;
            }
            // Ran dry: the small remainder stays in the meter.
            _isRestoringFromZero = true;
            _staminaTimer = _staminaRestoringDelay;
            SetState(StaminaState::Idle);
            break;
        }
    }
}

void StaminaSystem::SetState(StaminaState state) {
    // The state is stored before the event, so handlers that ask State or IsConsuming see the new
    // value.
    _staminaState = state;
    StaminaActivityChangedEvent.Raise();
}

}  // namespace game
