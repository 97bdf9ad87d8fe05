#pragma once

#include "engine/scene/Component.h"

namespace eng {
class Camera;
class CharacterController;
class SceneObject;
}  // namespace eng

namespace game {

class CharacterInteractableController;
class Flashlight;
class Glider;
class StunGun;
class Game;
class OverWaterCharacterMover;
class RadarView;
class SimpleCharacterRotator;
class UnderWaterCharacterMover;

// One of the player's three bodies: its own camera and rotator; exactly one is active at a time.
class PlayerCharacter : public eng::Component {
protected:
    eng::Camera* _camera = nullptr;
    SimpleCharacterRotator* _rotator = nullptr;
    eng::CharacterController* _characterController = nullptr;
    CharacterInteractableController* _interactableController = nullptr;
    Flashlight* _flashlight = nullptr;
    Glider* _glider = nullptr;
    StunGun* _stunGun = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    eng::Camera* GetCamera() const { return _camera; }
    eng::SceneObject* CachedCameraTransform() const;
    eng::SceneObject* CachedTransform() const { return &Object(); }
    SimpleCharacterRotator* CharacterRotator() const { return _rotator; }
    CharacterInteractableController* InteractableController() const { return _interactableController; }
    Flashlight* GetFlashlight() const { return _flashlight; }
    Glider* GetGlider() const { return _glider; }
    StunGun* GetStunGun() const { return _stunGun; }

    virtual void LateUpdateProcess(float deltaTime);
    virtual void SetMoveSpeed(float moveSpeed) = 0;
    virtual void StopMovement() = 0;
    virtual void Init(Game& game);
    // The interaction ray; each body runs it before its mover.
    virtual void PerFrameProcess(float deltaTime);

    void SetActivity(bool isActive);
    void Activate() { SetActivity(true); }
    void Deactivate() { SetActivity(false); }
    void SyncCameraRotation(const PlayerCharacter& other);
    void SetRotation(float cameraRotationX, float cameraRotationY);
};

// The swimmer on the surface.
class OverWaterPlayerCharacter : public PlayerCharacter {
    ENG_COMPONENT("OverWaterPlayerCharacter")
    OverWaterCharacterMover* _mover = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game) override;
    void PerFrameProcess(float deltaTime) override;
    void SetMoveSpeed(float moveSpeed) override;
    void StopMovement() override;
    OverWaterCharacterMover* Mover() const { return _mover; }
};

// The diver.
class UnderWaterPlayerCharacter : public PlayerCharacter {
    ENG_COMPONENT("UnderWaterPlayerCharacter")
    UnderWaterCharacterMover* _mover = nullptr;
    eng::SceneObject* _bubblesEffectObject = nullptr;
    eng::SceneObject* _scanner = nullptr;
    RadarView* _radar = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game) override;
    void PerFrameProcess(float deltaTime) override;
    void LateUpdateProcess(float deltaTime) override;
    void SetMoveSpeed(float moveSpeed) override;
    void StopMovement() override;
    // A dive from the surface starts on the surfacing line; the diver goes down from it rather than
    // hanging there until the surfacing test brings it back up.
    void Plunge();
    UnderWaterCharacterMover* Mover() const { return _mover; }
    eng::SceneObject* BubblesEffectObject() const { return _bubblesEffectObject; }
    eng::SceneObject* Scanner() const { return _scanner; }
    RadarView* Radar() const { return _radar; }
};

// The walker inside the home room; it keeps its mover's own speed.
class RoomPlayerCharacter : public PlayerCharacter {
    ENG_COMPONENT("RoomPlayerCharacter")
    OverWaterCharacterMover* _mover = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game) override;
    void PerFrameProcess(float deltaTime) override;
    void SetMoveSpeed(float moveSpeed) override {}
    void StopMovement() override;
    OverWaterCharacterMover* Mover() const { return _mover; }
};

}  // namespace game
