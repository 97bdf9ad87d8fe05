/*
 * Turns the input's movement vector and the camera's axes into motion for two kinds of body. The
 * surface mover hands a level displacement, scaled by frame time, to a character controller. The
 * underwater mover hands a velocity to the swim movement and then caps the body's height. Both do
 * nothing in a frame until Init has supplied the input and their content references are set.
 */
#include "Scripts/Game/PlayerCharacter/CharacterMovers.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Scripts/Game.h"
#include "Scripts/Game/Input/GameInput.h"
#include "engine/content/FieldVisitor.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SwimMovement.h"
#include "engine/scene/SceneObject.h"

namespace game {

void OverWaterCharacterMover::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_characterController", _characterController);
    visitor.Field("_cameraTransform", _cameraTransform);
    visitor.Field("_moveSpeed", _moveSpeed);
}

void OverWaterCharacterMover::Init(Game& game) {
    _input = game.GetInput();
    _staminaSystem = game.GetStaminaSystem();
}

void OverWaterCharacterMover::PerFrameProcess(float deltaTime) {
    if (!_input || !_characterController || !_cameraTransform) return;
    const eng::Vector2 m = _input->MovementVector();
    const bool run = _input->Run();
    const eng::Transform& camera = _cameraTransform->GetTransform();
    const eng::Vector3 forward = camera.Forward();
    const eng::Vector3 right = camera.Right();
    // Running is full forward and no sideways input; otherwise the stick's tilt is the speed.
    const float f = (run ? 1.0f : m.y) * _moveSpeed * deltaTime;
    const float s = (run ? 0.0f : m.x) * _moveSpeed * deltaTime;
    // The vertical part is zero, so looking up or down never lifts or sinks the body. At speed 5,
    // half tilt and a 0.02 second frame, the forward factor is 0.05.
    _characterController->Move({f * forward.x + s * right.x, 0.0f, f * forward.z + s * right.z});
}

void OverWaterCharacterMover::StopMovement() {
    if (_characterController) _characterController->Move(eng::Vector3(0.0f));
}

void UnderWaterCharacterMover::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_cameraTransform", _cameraTransform);
    visitor.Field("_moveSpeed", _moveSpeed);
    visitor.Field("_physicsMover", _physicsMover);
    visitor.Field("_maxPositionY", _maxPositionY);
    visitor.Field("_diveSpeed", _diveSpeed);
}

void UnderWaterCharacterMover::Init(Game& game) {
    _input = game.GetInput();
    _staminaSystem = game.GetStaminaSystem();
}

void UnderWaterCharacterMover::PerFrameProcess(float deltaTime) {
    if (!_input || !_physicsMover || !_cameraTransform) return;
    const eng::Vector2 m = _input->MovementVector();
    const bool run = _input->Run();
    const eng::Transform& camera = _cameraTransform->GetTransform();
    const float c = run ? 1.0f : m.y;
    const float d = run ? 0.0f : m.x;
    eng::Vector3 direction = c * camera.Forward() + d * camera.Right();
    // Up is the world's axis, added before normalizing: with a level camera, forward plus up
    // climbs at 45 degrees, about 0.71 of the speed on each axis.
    if (_input->MovingUp()) direction.y += 1.0f;
    // Any input swims at full speed.
    const float length = glm::length(direction);
    // Opposing inputs can cancel, as when looking straight down while swimming forward and up; the
    // threshold then gives rest instead of a division by zero.
    direction = length > 0.00001f ? direction / length : eng::Vector3(0.0f);
    _physicsMover->Move(direction * _moveSpeed, _moveSpeed, false);
    ClampHeight();
}

void UnderWaterCharacterMover::ClampHeight() {
    eng::Transform& body = Object().GetTransform();
    eng::Vector3 position = body.Position();
    if (position.y <= _maxPositionY) return;
    position.y = _maxPositionY;
    body.SetPosition(position);
}

// The physics limits follow the speed, so a slower diver also rises, falls and plunges more
// slowly.
void UnderWaterCharacterMover::SetMoveSpeed(float moveSpeed) {
    _moveSpeed = moveSpeed;
    if (!_physicsMover) return;
    _physicsMover->SetMaxFallSpeed(moveSpeed);
    _physicsMover->SetMaxLateralSpeed(moveSpeed);
    _physicsMover->SetMaxRiseSpeed(moveSpeed);
}

void UnderWaterCharacterMover::StopMovement() {
    if (!_physicsMover) return;
    // The zero move clears the requested motion and the zero velocity removes the momentum already
    // gained.
    _physicsMover->Move(eng::Vector3(0.0f), 0.0f, false);
    _physicsMover->SetVelocity(eng::Vector3(0.0f));
}

void UnderWaterCharacterMover::Plunge() {
    if (!_physicsMover) return;
    // With a dive speed of 5 and a fall limit of 3 the dive starts at 3; a negative dive speed
    // gives 0.
    const float speed = std::clamp(_diveSpeed, 0.0f, _physicsMover->MaxFallSpeed());
    _physicsMover->SetVelocity(eng::Vector3(0.0f, -speed, 0.0f));
}

}  // namespace game
