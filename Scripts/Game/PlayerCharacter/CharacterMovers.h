#pragma once

#include "engine/scene/Component.h"

namespace eng {
class CharacterController;
class SceneObject;
class SwimMovement;
}  // namespace eng

namespace game {

class Game;
class GameInput;
class StaminaSystem;

// Moves the surface swimmer and the room walker on the level, along the camera's heading.
class OverWaterCharacterMover : public eng::Component {
    ENG_COMPONENT("OverWaterCharacterMover")
    eng::CharacterController* _characterController = nullptr;
    eng::SceneObject* _cameraTransform = nullptr;
    float _moveSpeed = 5.0f;
    GameInput* _input = nullptr;
    StaminaSystem* _staminaSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PerFrameProcess(float deltaTime);
    void SetMoveSpeed(float moveSpeed) { _moveSpeed = moveSpeed; }
    float MoveSpeed() const { return _moveSpeed; }
    void StopMovement();
};

// Swims the diver in full 3D at full speed for any input, never above the surface line.
class UnderWaterCharacterMover : public eng::Component {
    ENG_COMPONENT("UnderWaterCharacterMover")
    eng::SceneObject* _cameraTransform = nullptr;
    float _moveSpeed = 5.0f;
    eng::SwimMovement* _physicsMover = nullptr;
    float _maxPositionY = 0.1f;
    // Units per second downwards that a dive from the surface starts with.
    float _diveSpeed = 5.0f;
    GameInput* _input = nullptr;
    StaminaSystem* _staminaSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PerFrameProcess(float deltaTime);
    void SetMoveSpeed(float moveSpeed);
    float MoveSpeed() const { return _moveSpeed; }
    float DiveSpeed() const { return _diveSpeed; }
    void StopMovement();
    // Sends the diver down from the surface, at no more than it may fall.
    void Plunge();
    // Keeps the diver at or below the surface line.
    void ClampHeight();
};

}  // namespace game
