/*
 * Accumulates look input into pitch and yaw angles and writes them to the camera's local rotation.
 * Init supplies the input source and the starting angles, and Process does nothing until it has
 * run with a non-null input. Process and SetRotation both end in Apply, the single place where the
 * angles reach the scene object.
 */
#include "Scripts/Game/PlayerCharacter/SimpleCharacterRotator.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Game/Input/GameInput.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}
// The look step is a fixed per-frame factor, so look speed follows the frame rate as it always has.
constexpr float kFrameFactor = 0.0166f;
}  // namespace

void SimpleCharacterRotator::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_mouseSensitivity", _mouseSensitivity);
    visitor.Field("_clampAngle", _clampAngle);
    visitor.Field("_cameraTransform", _cameraTransform);
}

void SimpleCharacterRotator::Init(GameInput* input) {
    _input = input;
    const eng::Vector3 euler = eng::Transform::ToEuler(Object().GetTransform().LocalRotation());
    _rotX = Wrap360(euler.x);
    _rotY = Wrap360(euler.y);
}

void SimpleCharacterRotator::Process(float deltaTime) {
    if (!_input) return;
    const eng::Vector2 look = _input->LookVector();
    // At sensitivity 100, a look.y of 1 lowers the pitch by 100 x 1 x 0.0166 = 1.66 degrees; a
    // clamp angle below 90 keeps the view from turning over.
    _rotX = std::clamp(_rotX - _mouseSensitivity * look.y * kFrameFactor, -_clampAngle, _clampAngle);
    _rotY = _rotY + look.x * _mouseSensitivity * kFrameFactor;
    Apply();
}

void SimpleCharacterRotator::SetRotation(float rotX, float rotY) {
    _rotX = rotX;
    _rotY = rotY;
    Apply();
}

void SimpleCharacterRotator::Apply() {
    if (_cameraTransform)
        _cameraTransform->GetTransform().SetLocalRotation(eng::Transform::FromEuler({_rotX, _rotY, 0.0f}));
}

}  // namespace game
