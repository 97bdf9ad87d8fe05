#pragma once

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class GameInput;

// Turns the body's camera by the look input: pitch clamped, yaw unbounded; the body itself does not turn.
class SimpleCharacterRotator : public eng::Component {
    ENG_COMPONENT("SimpleCharacterRotator")
    float _mouseSensitivity = 100.0f;
    float _clampAngle = 80.0f;
    eng::SceneObject* _cameraTransform = nullptr;
    float _rotX = 0.0f;
    float _rotY = 0.0f;
    GameInput* _input = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(GameInput* input);
    void Process(float deltaTime);
    void SyncRotation(const SimpleCharacterRotator& other) { SetRotation(other._rotX, other._rotY); }
    void SetRotation(float rotX, float rotY);

    float RotX() const { return _rotX; }
    float RotY() const { return _rotY; }

private:
    void Apply();
};

}  // namespace game
