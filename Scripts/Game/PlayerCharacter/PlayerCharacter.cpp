/*
 * Passes the calls that a body receives on to its parts: rotator, interaction controller and
 * mover. The base class handles the shared parts, and the derived bodies call it first and then
 * their own mover. Movement runs in the per-frame pass and the rotator in the late pass. A part
 * that content leaves unset is skipped, so a body works without it.
 */
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Flashlight/Flashlight.h"
#include "Scripts/Game/Glider/Glider.h"
#include "Scripts/Game/Interaction/CharacterInteractableController.h"
#include "Scripts/Game/PlayerCharacter/CharacterMovers.h"
#include "Scripts/Game/PlayerCharacter/SimpleCharacterRotator.h"
#include "Scripts/Game/Radar/RadarView.h"
#include "Scripts/Game/Weapons/StunGun.h"
#include "engine/content/FieldVisitor.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace game {

void PlayerCharacter::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_camera", _camera);
    visitor.Field("_rotator", _rotator);
    visitor.Field("_characterController", _characterController);
    visitor.Field("_interactableController", _interactableController);
    visitor.Field("_flashlight", _flashlight);
    visitor.Field("_glider", _glider);
    visitor.Field("_stunGun", _stunGun);
}

eng::SceneObject* PlayerCharacter::CachedCameraTransform() const {
    return _camera ? &_camera->Object() : nullptr;
}

// The diver's override limits the height and then calls this, so the base step has to stay free of
// movement.
void PlayerCharacter::LateUpdateProcess(float deltaTime) {
    if (_rotator) _rotator->Process(deltaTime);
}

// Binds the rotator alone; the mover belongs to the derived bodies, whose overrides must keep
// calling this or the view gets no input.
void PlayerCharacter::Init(Game& game) {
    if (_rotator) _rotator->Init(game.GetInput());
}

void PlayerCharacter::PerFrameProcess(float deltaTime) {
    if (_interactableController) _interactableController->PerFrameProcess();
}

void PlayerCharacter::SetActivity(bool isActive) {
    // The controller has its own enabled flag, so it is switched together with the object.
    SafeSetActive(&Object(), isActive);
    if (_characterController) _characterController->SetEnabled(isActive);
}

// Copies the view from the other body, so that a switch of bodies keeps the look direction.
// Without a rotator on both sides this body's view stays as it was.
void PlayerCharacter::SyncCameraRotation(const PlayerCharacter& other) {
    if (_rotator && other._rotator) _rotator->SyncRotation(*other._rotator);
}

void PlayerCharacter::SetRotation(float cameraRotationX, float cameraRotationY) {
    if (_rotator) _rotator->SetRotation(cameraRotationX, cameraRotationY);
}

void OverWaterPlayerCharacter::VisitFields(eng::FieldVisitor& visitor) {
    // The shared fields come from the base; without this call the camera, rotator and tools would
    // stay unbound.
    PlayerCharacter::VisitFields(visitor);
    visitor.Field("_mover", _mover);
}

void OverWaterPlayerCharacter::Init(Game& game) {
    PlayerCharacter::Init(game);
    if (_mover) _mover->Init(game);
}

void OverWaterPlayerCharacter::PerFrameProcess(float deltaTime) {
    // Interaction runs before the step, so it works from where the body stood at the start of this
    // call.
    PlayerCharacter::PerFrameProcess(deltaTime);
    if (_mover) _mover->PerFrameProcess(deltaTime);
}

void OverWaterPlayerCharacter::SetMoveSpeed(float moveSpeed) {
    if (_mover) _mover->SetMoveSpeed(moveSpeed);
}

void OverWaterPlayerCharacter::StopMovement() {
    if (_mover) _mover->StopMovement();
}

void UnderWaterPlayerCharacter::VisitFields(eng::FieldVisitor& visitor) {
    PlayerCharacter::VisitFields(visitor);
    visitor.Field("_mover", _mover);
    visitor.Field("_bubblesEffectObject", _bubblesEffectObject);
    visitor.Field("_scanner", _scanner);
    visitor.Field("_radar", _radar);
}

void UnderWaterPlayerCharacter::Init(Game& game) {
    PlayerCharacter::Init(game);
    if (_mover) _mover->Init(game);
}

void UnderWaterPlayerCharacter::PerFrameProcess(float deltaTime) {
    PlayerCharacter::PerFrameProcess(deltaTime);
    if (_mover) _mover->PerFrameProcess(deltaTime);
}

void UnderWaterPlayerCharacter::LateUpdateProcess(float deltaTime) {
    // The swim movement moves the body after the mover's step; the height limit holds at the frame's end too.
    if (_mover) _mover->ClampHeight();
    // The rotator runs after the height limit, so it works with the body's final height.
    PlayerCharacter::LateUpdateProcess(deltaTime);
}

// The mover passes the speed on to the physics limits too, so setting it elsewhere would leave
// them behind.
void UnderWaterPlayerCharacter::SetMoveSpeed(float moveSpeed) {
    if (_mover) _mover->SetMoveSpeed(moveSpeed);
}

void UnderWaterPlayerCharacter::StopMovement() {
    if (_mover) _mover->StopMovement();
}

// Call this after the body is activated: activation stops the diver, which would wipe out the
// downward velocity set here.
void UnderWaterPlayerCharacter::Plunge() {
    if (_mover) _mover->Plunge();
}

void RoomPlayerCharacter::VisitFields(eng::FieldVisitor& visitor) {
    PlayerCharacter::VisitFields(visitor);
    visitor.Field("_mover", _mover);
}

// The walker shares the surface mover, but its speed stays as authored because this body ignores
// SetMoveSpeed.
void RoomPlayerCharacter::Init(Game& game) {
    PlayerCharacter::Init(game);
    if (_mover) _mover->Init(game);
}

void RoomPlayerCharacter::PerFrameProcess(float deltaTime) {
    PlayerCharacter::PerFrameProcess(deltaTime);
    if (_mover) _mover->PerFrameProcess(deltaTime);
}

void RoomPlayerCharacter::StopMovement() {
    if (_mover) _mover->StopMovement();
}

}  // namespace game
