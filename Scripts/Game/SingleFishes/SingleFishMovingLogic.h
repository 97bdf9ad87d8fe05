#pragma once

#include <functional>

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
              const SingleFishBehaviourParameters* parameters, std::function<void(float)> setAnimationSpeedAction);
    void SetSpeedAndEndPosition(float speed, float rotationSpeed, eng::Vector3 endPosition, float turningTimeTotal,
                                bool forceMaxSpeedAcceleration);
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
};

}  // namespace game
