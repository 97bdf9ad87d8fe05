/*
 * Moves a fish toward an end point by way of waypoints. SetSpeedAndEndPosition stores the goal and
 * picks the first waypoint; PerFrameProcess picks the next ones and notices the arrival; the two
 * other Process methods turn and move the fish. Movement follows the fish's forward direction and
 * not the line to the waypoint, so it reaches its goal only if it is turned as well. Init comes
 * first, since the steps do nothing while the fish or its parameters are not set.
 */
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

// A vector too short to have a usable direction gives zero, which avoids a division by zero.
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
    RefreshParentFrame();
}

// The extra 1 makes an ancestor count even at revision 0, so a new level in the hierarchy changes
// the sum too. Ancestors at revisions 3 and 5 give 10; without a parent the stamp is 0.
std::uint64_t SingleFishMovingLogic::ParentStamp() const {
    std::uint64_t stamp = 0;
    for (const eng::SceneObject* p = _selfTransform ? _selfTransform->Parent() : nullptr; p; p = p->Parent())
        stamp += p->GetTransform().Revision() + 1;
    return stamp;
}

void SingleFishMovingLogic::CheckParentFrame() const {
    if (ParentStamp() != _parentStamp) RefreshParentFrame();
}

void SingleFishMovingLogic::RefreshParentFrame() const {
    _parentStamp = ParentStamp();
    const eng::SceneObject* parent = _selfTransform ? _selfTransform->Parent() : nullptr;
    if (!parent) {
        _parentToWorld = _worldToParent = glm::mat4(1.0f);
        _parentRotation = _parentRotationInverse = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    // The same products the transform would make, so the pose comes out as it would have.
    _parentToWorld = parent->GetTransform().LocalToWorld();
    // The inverses are computed once per refresh, so that the setters need only one product each.
    _worldToParent = glm::inverse(_parentToWorld);
    _parentRotation = parent->GetTransform().Rotation();
    _parentRotationInverse = glm::inverse(_parentRotation);
}

eng::Vector3 SingleFishMovingLogic::SelfPosition() const {
    if (!_selfTransform) return eng::Vector3(0.0f);
    const eng::Transform& transform = _selfTransform->GetTransform();
    if (!_selfTransform->Parent()) return transform.LocalPosition();
    CheckParentFrame();
    return eng::Vector3(_parentToWorld * glm::vec4(transform.LocalPosition(), 1.0f));
}

void SingleFishMovingLogic::SetSelfPosition(eng::Vector3 world) {
    if (!_selfTransform) return;
    eng::Transform& transform = _selfTransform->GetTransform();
    if (!_selfTransform->Parent()) {
        transform.SetLocalPosition(world);
        return;
    }
    CheckParentFrame();
    transform.SetLocalPosition(eng::Vector3(_worldToParent * glm::vec4(world, 1.0f)));
}

glm::quat SingleFishMovingLogic::SelfRotation() const {
    if (!_selfTransform) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat local = _selfTransform->GetTransform().LocalRotation();
    if (!_selfTransform->Parent()) return local;
    CheckParentFrame();
    return _parentRotation * local;
}

void SingleFishMovingLogic::SetSelfRotation(glm::quat world) {
    if (!_selfTransform) return;
    if (_selfTransform->Parent()) CheckParentFrame();
    // World rotation is parent times local, so local is the inverse parent times world. Quaternion
    // products do not commute, so the order of the factors matters.
    _selfTransform->GetTransform().SetLocalRotation(_selfTransform->Parent() ? _parentRotationInverse * world
                                                                             : world);
}

// ComputeWaypoint needs the new end position, and ChooseAcceleration measures the offset to the
// waypoint just computed, so this order must stay. The current speed and acceleration are kept, so
// a new goal does not stop the fish.
void SingleFishMovingLogic::SetSpeedAndEndPosition(float speed, float rotationSpeed, eng::Vector3 endPosition,
                                                   float /*turningTimeTotal*/,
                                                   bool forceMaxSpeedAcceleration) {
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
    const eng::Vector3 position = SelfPosition();
    const eng::Vector3 toEnd = _endPosition - position;
    eng::Vector3 waypoint =
        position + UnitOrZero(toEnd, 0.00001f) * _behaviourParameters->DistanceBetweenWaypoints;
    // The terrain is sampled under the waypoint, not under the fish. A y of -12 over terrain at
    // -15 with a minimum of 5 is lifted to -10.
    waypoint.y =
        std::max(waypoint.y, _world->TerrainHeight(waypoint) + _behaviourParameters->MinDistanceToTerrain);
    const float surface = _world->WaterSurfaceHeight();
    // Comes after the lift, so the surface wins in shallow water: terrain -3 plus 5 gives 2, which
    // is above a surface at 0 and becomes -1.
    if (waypoint.y > surface) waypoint.y = surface - 1.0f;
    // A waypoint at least as far off as the end point is replaced by it: with waypoints 10 apart
    // and the end 7 away, the fish heads for the end itself. The end position is used as given,
    // without the height corrections.
    if (glm::length(waypoint - position) >= glm::length(toEnd)) {
        waypoint = _endPosition;
        _isMovingToFinalPosition = true;
    }
    // The timer restarts only when the waypoint shifts by more than 1. A caller that keeps setting
    // nearly the same goal thus does not hold off the faster turn in ProcessRotationToEndPoint.
    if (glm::length(waypoint - _intermediatePosition) > 1.0f) _lastChangeIntermediatePositionTime = 0.0f;
    _intermediatePosition = waypoint;
    if (_debugIntermediatePointTransform)
        _debugIntermediatePointTransform->GetTransform().SetPosition(waypoint);
}

void SingleFishMovingLogic::ChooseAcceleration(bool force) {
    if (!_selfTransform || !_behaviourParameters) return;
    float aim = _maxSpeed;
    if (!force) {
        const eng::Vector3 offset = _intermediatePosition - SelfPosition();
        const float far = _behaviourParameters->TargetFar;
        const bool farAndFacing =
            glm::dot(offset, offset) > far * far && glm::dot(offset, SelfForward()) > FacingCosAng;
        // A maximum speed of 6 gives an acceleration of 3 here. At the same turn rate a slower
        // fish turns in a tighter circle.
        if (!farAndFacing) aim = _maxSpeed * 0.5f;
    }
    _finalAcceleration = aim;
}

void SingleFishMovingLogic::PerFrameProcess() {
    if (_isFinishedMoving || !_selfTransform || !_behaviourParameters) return;
    const eng::Vector3 position = SelfPosition();
    const float reach = _behaviourParameters->MinDistanceToEndPoint;
    if (_isMovingToFinalPosition) {
        // Arrival only sets the flag. The turning and moving steps do not look at it, so the
        // caller has to read IsFinishedMoving and give a new goal or stop calling them.
        if (glm::length(_endPosition - position) <= reach) _isFinishedMoving = true;
        return;
    }
    if (glm::length(_intermediatePosition - position) <= reach) {
        ComputeWaypoint();
        // Not forced, so an acceleration forced by SetSpeedAndEndPosition lasts at most until the
        // next waypoint is reached.
        ChooseAcceleration(false);
    }
}

void SingleFishMovingLogic::ProcessRotationToEndPoint(float deltaTime) {
    if (!_selfTransform) return;
    const eng::Vector3 direction = UnitOrZero(_intermediatePosition - SelfPosition(), 0.00001f);
    _lastChangeIntermediatePositionTime += deltaTime;
    if (direction == eng::Vector3(0.0f)) return;
    const glm::quat target = eng::LookRotation(direction);
    // A rotation speed of 50 over 0.02 seconds gives a step of 1, or 10 once the time limit has
    // passed.
    float step = deltaTime * _rotationSpeed;
    // A fish circling a waypoint it cannot reach turns ten times faster until it gets there.
    if (_lastChangeIntermediatePositionTime > RotationBugTimeLimit) step *= 10.0f;
    const glm::quat current = SelfRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. Below about
    // 0.16 degrees of difference the fish snaps to the target.
    if (std::abs(glm::dot(current, target)) > 0.999999f) {
        SetSelfRotation(target);
        return;
    }
    SetSelfRotation(eng::RotateTowards(current, target, step));
}

void SingleFishMovingLogic::ProcessMovingToEndPoint(float deltaTime) {
    if (!_selfTransform || !_behaviourParameters) return;
    // Acceleration approaches its aim by at most 20 per second: 0.4 in a step of 0.02 seconds, so
    // going from 0 to 6 takes 15 such steps.
    const float fade = AccelFadeInSpeed * deltaTime;
    _acceleration += std::clamp(_finalAcceleration - _acceleration, -fade, fade);
    _speed += _acceleration * deltaTime;
    // Drag works on the speed that already holds this step's gain. Speed 3 with acceleration 6
    // over 0.02 seconds rises to 3.12, then loses 0.1248 at drag 2.
    _speed -= _speed * _behaviourParameters->LiquidDrag * deltaTime;
    // In a long frame drag can take more than the whole speed, and the lower bound stops the fish
    // from going backwards. The inner max keeps the bounds in order for a negative maximum speed.
    _speed = std::clamp(_speed, 0.0f, std::max(0.0f, _maxSpeed));
    SetSelfPosition(SelfPosition() + SelfForward() * _speed * deltaTime);
    const float unit = _behaviourParameters->MovingSpeedForOneAnimationSpeed;
    float animationSpeed = unit != 0.0f ? _speed / unit : 0.0f;
    // A fish at rest still animates, at a tenth of unit: 0.5 for 5. The negated comparison also
    // catches NaN.
    if (!(animationSpeed > FLT_MIN)) animationSpeed = unit * 0.1f;
    if (_setAnimationSpeedAction) _setAnimationSpeedAction(animationSpeed);
}

}  // namespace game
