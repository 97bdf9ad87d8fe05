#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Scripts/Game/SingleFishes/SingleFishTypes.h"

namespace eng {
class FieldVisitor;
class SceneObject;
}  // namespace eng

namespace game {

class SingleFishBehaviourParameters;

// Steers a fish to its end point through waypoints, with a drag-limited speed and a rate-limited turn,
// and drives its animation speed.
class SingleFishMovingLogic {
public:
    static constexpr float FacingCosAng = 0.5f;
    static constexpr float AccelFadeInSpeed = 20.0f;
    static constexpr float RotationBugTimeLimit = 5.0f;

    void VisitFields(eng::FieldVisitor& visitor);
    void Init(const SingleFishWorld* world, eng::SceneObject* selfTransform,
              const SingleFishBehaviourParameters* parameters,
              std::function<void(float)> setAnimationSpeedAction);
    void SetSpeedAndEndPosition(float speed, float rotationSpeed, eng::Vector3 endPosition,
                                float turningTimeTotal, bool forceMaxSpeedAcceleration);
    void PerFrameProcess();
    void ProcessRotationToEndPoint(float deltaTime);
    void ProcessMovingToEndPoint(float deltaTime);

    float Speed() const { return _speed; }
    float MaxSpeed() const { return _maxSpeed; }
    float FinalAcceleration() const { return _finalAcceleration; }
    eng::Vector3 EndPosition() const { return _endPosition; }
    eng::Vector3 IntermediatePosition() const { return _intermediatePosition; }
    bool IsMovingToFinalPosition() const { return _isMovingToFinalPosition; }
    bool IsFinishedMoving() const { return _isFinishedMoving; }
    float RotationSpeed() const { return _rotationSpeed; }

    // The fish's world pose. Its parent (the area) stands still, so the parent's world frame is read again
    // only when a parent moved: a pose costs one product instead of matrices all the way up the scene.
    void RefreshParentFrame() const;
    eng::Vector3 SelfPosition() const;
    void SetSelfPosition(eng::Vector3 world);
    glm::quat SelfRotation() const;
    void SetSelfRotation(glm::quat world);
    eng::Vector3 SelfForward() const { return SelfRotation() * eng::Vector3(0.0f, 0.0f, 1.0f); }

private:
    void ComputeWaypoint();
    void ChooseAcceleration(bool force);

    eng::SceneObject* _debugIntermediatePointTransform = nullptr;
    eng::SceneObject* _debugEndPointTransform = nullptr;
    eng::SceneObject* _selfTransform = nullptr;
    const SingleFishBehaviourParameters* _behaviourParameters = nullptr;
    const SingleFishWorld* _world = nullptr;
    float _speed = 0.0f;
    float _maxSpeed = 0.0f;
    float _acceleration = 0.0f;
    float _finalAcceleration = 0.0f;
    eng::Vector3 _endPosition{0.0f};
    eng::Vector3 _intermediatePosition{0.0f};
    bool _isMovingToFinalPosition = false;
    bool _isFinishedMoving = false;
    float _rotationSpeed = 0.0f;
    float _lastChangeIntermediatePositionTime = 0.0f;
    std::function<void(float)> _setAnimationSpeedAction;
    // The parents' moves summed when the frame was read: another sum means a parent moved.
    std::uint64_t ParentStamp() const;
    void CheckParentFrame() const;
    mutable std::uint64_t _parentStamp = ~0ull;
    mutable glm::mat4 _parentToWorld{1.0f};
    mutable glm::mat4 _worldToParent{1.0f};
    mutable glm::quat _parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat _parentRotationInverse{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
