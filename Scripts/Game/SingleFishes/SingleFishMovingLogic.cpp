#include "Scripts/Game/SingleFishes/SingleFishMovingLogic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Scripts/Game/SingleFishes/SingleFishBehaviourParameters.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Rotation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

eng::Vector3 UnitOrZero(eng::Vector3 v, float minLength) {
    const float length = glm::length(v);
    return length > minLength ? v / length : eng::Vector3(0.0f);
}

}  // namespace

void SingleFishMovingLogic::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_debugIntermediatePointTransform", _debugIntermediatePointTransform);
    visitor.Field("_debugEndPointTransform", _debugEndPointTransform);
}

void SingleFishMovingLogic::Init(const SingleFishWorld* world, eng::SceneObject* selfTransform,
                                 const SingleFishBehaviourParameters* parameters,
                                 std::function<void(float)> setAnimationSpeedAction) {
    _world = world;
    _selfTransform = selfTransform;
    _behaviourParameters = parameters;
    _setAnimationSpeedAction = std::move(setAnimationSpeedAction);
}

void SingleFishMovingLogic::SetSpeedAndEndPosition(float speed, float rotationSpeed, eng::Vector3 endPosition,
                                                   float /*turningTimeTotal*/, bool forceMaxSpeedAcceleration) {
    _maxSpeed = speed;
    _rotationSpeed = rotationSpeed;
    _endPosition = endPosition;
    ComputeWaypoint();
    ChooseAcceleration(forceMaxSpeedAcceleration);
    _isFinishedMoving = false;
    if (_debugEndPointTransform) _debugEndPointTransform->GetTransform().SetPosition(_endPosition);
}

void SingleFishMovingLogic::ComputeWaypoint() {
    if (!_selfTransform || !_behaviourParameters || !_world) return;
    _isMovingToFinalPosition = false;
    const eng::Vector3 position = _selfTransform->GetTransform().Position();
    const eng::Vector3 toEnd = _endPosition - position;
    eng::Vector3 waypoint =
        position + UnitOrZero(toEnd, 0.00001f) * _behaviourParameters->DistanceBetweenWaypoints;
    waypoint.y = std::max(waypoint.y, _world->TerrainHeight(waypoint) + _behaviourParameters->MinDistanceToTerrain);
    const float surface = _world->WaterSurfaceHeight();
    if (waypoint.y > surface) waypoint.y = surface - 1.0f;
    if (glm::length(waypoint - position) >= glm::length(toEnd)) {
        waypoint = _endPosition;
        _isMovingToFinalPosition = true;
    }
    if (glm::length(waypoint - _intermediatePosition) > 1.0f) _lastChangeIntermediatePositionTime = 0.0f;
    _intermediatePosition = waypoint;
    if (_debugIntermediatePointTransform) _debugIntermediatePointTransform->GetTransform().SetPosition(waypoint);
}

void SingleFishMovingLogic::ChooseAcceleration(bool force) {
    if (!_selfTransform || !_behaviourParameters) return;
    float aim = _maxSpeed;
    if (!force) {
        const eng::Transform& transform = _selfTransform->GetTransform();
        const eng::Vector3 offset = _intermediatePosition - transform.Position();
        const float far = _behaviourParameters->TargetFar;
        const bool farAndFacing =
            glm::dot(offset, offset) > far * far && glm::dot(offset, transform.Forward()) > FacingCosAng;
        if (!farAndFacing) aim = _maxSpeed * 0.5f;
    }
    _finalAcceleration = aim;
}

void SingleFishMovingLogic::PerFrameProcess() {
    if (_isFinishedMoving || !_selfTransform || !_behaviourParameters) return;
    const eng::Vector3 position = _selfTransform->GetTransform().Position();
    const float reach = _behaviourParameters->MinDistanceToEndPoint;
    if (_isMovingToFinalPosition) {
        if (glm::length(_endPosition - position) <= reach) _isFinishedMoving = true;
        return;
    }
    if (glm::length(_intermediatePosition - position) <= reach) {
        ComputeWaypoint();
        ChooseAcceleration(false);
    }
}

void SingleFishMovingLogic::ProcessRotationToEndPoint(float deltaTime) {
    if (!_selfTransform) return;
    eng::Transform& transform = _selfTransform->GetTransform();
    const eng::Vector3 direction = UnitOrZero(_intermediatePosition - transform.Position(), 0.00001f);
    _lastChangeIntermediatePositionTime += deltaTime;
    if (direction == eng::Vector3(0.0f)) return;
    const glm::quat target = eng::LookRotation(direction);
    float step = deltaTime * _rotationSpeed;
    // A fish circling a waypoint it cannot reach turns ten times faster until it gets there.
    if (_lastChangeIntermediatePositionTime > RotationBugTimeLimit) step *= 10.0f;
    const glm::quat current = transform.Rotation();
    if (std::abs(glm::dot(current, target)) > 0.999999f) {
        transform.SetRotation(target);
        return;
    }
    transform.SetRotation(eng::RotateTowards(current, target, step));
}

void SingleFishMovingLogic::ProcessMovingToEndPoint(float deltaTime) {
    if (!_selfTransform || !_behaviourParameters) return;
    const float fade = AccelFadeInSpeed * deltaTime;
    _acceleration += std::clamp(_finalAcceleration - _acceleration, -fade, fade);
    _speed += _acceleration * deltaTime;
    _speed -= _speed * _behaviourParameters->LiquidDrag * deltaTime;
    _speed = std::clamp(_speed, 0.0f, std::max(0.0f, _maxSpeed));
    eng::Transform& transform = _selfTransform->GetTransform();
    transform.SetPosition(transform.Position() + transform.Forward() * _speed * deltaTime);
    const float unit = _behaviourParameters->MovingSpeedForOneAnimationSpeed;
    float animationSpeed = unit != 0.0f ? _speed / unit : 0.0f;
    if (!(animationSpeed > FLT_MIN)) animationSpeed = unit * 0.1f;
    if (_setAnimationSpeedAction) _setAnimationSpeedAction(animationSpeed);
}

}  // namespace game
