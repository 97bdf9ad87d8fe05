/*
 * Steers a flock of fish one by one and hands the whole flock to a single instanced draw.
 * InstancedFishesContainer owns the fish; each fish joins steering logic with a clip chooser, and
 * both work through raw pointers given to them in Init, so Init has to come before steering.
 * Targets, teleports and count changes enter through the container. Its base class then drives
 * each frame: it refreshes the clock, calls ProcessEntities and, if the flock is to be drawn,
 * UpdateMaterialPropertyBlock followed by FillDraw. A separate trigger component passes a position
 * to a stored callback.
 */
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Scripts/Game/FishFlocks/InstancedGpuMeshAnimation.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace eng {
class Random;
class SceneObject;
}  // namespace eng

namespace game {

class FishSwimSettings;

// The model's forward axis in its own space and a fixed turn applied to every aim.
struct FlockingFishForwardCorrectionSetting {
    eng::Vector3 _forwardVector{0.0f, 0.0f, 1.0f};
    bool _needCorrection = false;
    eng::Vector3 _correctionAngle{0.0f};

    void VisitFields(eng::FieldVisitor& visitor);
    eng::Vector3 ForwardVector() const { return _forwardVector; }
    bool NeedCorrection() const { return _needCorrection; }
    eng::Vector3 CorrectionAngle() const { return _correctionAngle; }
};

// Picks the swim, turn-left or turn-right clip of one fish and its playback speed.
class InstancedFlockingFishAnimator {
public:
    // The three numbers are positions in the animator's clip list, so reordering that list changes
    // which clip each of them selects.
    void Init(InstancedGpuMeshAnimator* animator, int swimForward, int turnLeft, int turnRight);
    void SetTurn(float value);
    void SwitchAnimation(int index);
    void SetSpeed(float speed);
    InstancedGpuMeshAnimator* Animator() const { return _animator; }

private:
    // Borrowed, not owned; it stays null until Init, and Animator() hands it out unchecked.
    InstancedGpuMeshAnimator* _animator = nullptr;
    int _swimForwardAnimationIndex = 0;
    int _turnLeftAnimationIndex = 1;
    int _turnRightAnimationIndex = 2;
};

// One fish's steering: it heads for its point near the flock target, turning along eased curves.
class InstancedFlockingFishLogic {
public:
    // A cosine, not an angle: 0.5 corresponds to 60 degrees between two unit vectors, and a larger
    // cosine means a smaller angle.
    static constexpr float FacingCosAng = 0.5f;
    static constexpr float AccelFadeInSpeed = 20.0f;

    // Everything here except the animator's own state lives elsewhere: the matrix, scale getter,
    // correction, settings and random source are kept as pointers and must outlive this object.
    // The scale comes as a function rather than a value, so it can be asked for again when it
    // changes.
    void Init(glm::mat4* transformMatrix, const std::function<eng::Vector3()>* fishScaleGetter,
              const FlockingFishForwardCorrectionSetting* forwardCorrection,
              InstancedFlockingFishAnimator* animator, const FishSwimSettings* swimConfig,
              eng::Random* random);
    void TeleportToPosition(eng::Vector3 position);
    void PerFrameProcess(float deltaTime);
    void SetTarget(eng::Vector3 target, float lower, float upper, bool isRunningFromEnemy);
    void SetNextTarget();
    // Dereferences the pointer without a check, so it is valid only once Init has supplied a
    // matrix.
    const glm::mat4& TransformMatrix() const { return *_transformMatrix; }

    // For tests: the steering state as it stands.
    float Acceleration() const { return _acceleration; }
    float FinalAcceleration() const { return _finalAcceleration; }
    float Speed() const { return _speed; }
    bool IsTurning() const { return _turning; }
    float TurnAngleTotal() const { return _turnAngleTotal; }
    float TurningSide() const { return _turningSide; }
    eng::Vector3 NextTargetPosition() const { return _nextTargetPosition; }
    bool IsNextRunningFromEnemy() const { return _isNextRunningFromEnemy; }
    float TargetPingTimer() const { return _targetPingTimer; }
    // Writes the field alone; acceleration, turn state and clip speed stay as they were.
    void SetSpeedForTest(float speed) { _speed = speed; }
    void SetFinalAccelerationForTest(float value) { _finalAcceleration = value; }
    void SetNextTargetForTest(eng::Vector3 target) { _nextTargetPosition = target; }

    void StartTurnTowards(eng::Vector3 position);
    void SetAcceleration(eng::Vector3 position, bool isRunning);
    void SetBendAnimation(float t);
    void SetAnimationSwimSpeed(float speed);

private:
    // glm stores matrices by column, so column 3 holds the translation; a matrix with x=4, y=-2,
    // z=7 there gives the position (4, -2, 7).
    eng::Vector3 Position() const { return eng::Vector3((*_transformMatrix)[3]); }
    glm::quat Rotation() const;
    eng::Vector3 Forward() const;
    void WriteMatrix(eng::Vector3 position, glm::quat rotation);

    // The fish's position has no field of its own: this matrix is its only store, which is why
    // Position() reads it back each time.
    glm::mat4* _transformMatrix = nullptr;
    const std::function<eng::Vector3()>* _fishScaleGetter = nullptr;
    InstancedFlockingFishAnimator* _animator = nullptr;
    const FishSwimSettings* _swimConfig = nullptr;
    const FlockingFishForwardCorrectionSetting* _forwardCorrection = nullptr;
    eng::Random* _random = nullptr;
    float _acceleration = 0.0f;
    float _finalAcceleration = 0.0f;
    float _speed = 0.0f;
    bool _turning = false;
    // glm takes w first here, so 1, 0, 0, 0 is the identity rotation, meaning no turn.
    glm::quat _turnTargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _turnStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The rotation the matrix holds, kept beside it: reading it back from a scaled matrix every frame costs.
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _turnAngleTotal = 0.0f;
    // Starts at 1 rather than 0, so a division by it is defined even before a turn has set it.
    float _turnTimeTotal = 1.0f;
    float _turningTime = 0.0f;
    float _turningSide = 0.0f;
    float _currTurningAngle = 0.0f;
    eng::Vector3 _nextTargetPosition{0.0f};
    bool _isNextRunningFromEnemy = false;
    float _targetPingTimer = 0.0f;
};

// A fish of a flock: a plain record with its steering and its clip choice.
class InstancedFlockingFish {
public:
    // The clip numbers are passed by value, so a fish keeps the ones it got here even if the
    // container's numbers change later.
    void Init(glm::mat4* transformMatrix, const std::function<eng::Vector3()>* fishScaleGetter,
              const FlockingFishForwardCorrectionSetting* forwardCorrection,
              InstancedGpuMeshAnimator* animator, const FishSwimSettings* swimConfig, int swimForward,
              int turnLeft, int turnRight, eng::Random* random);
    void PerFrameProcess(float deltaTime) { _logic.PerFrameProcess(deltaTime); }
    void TeleportToPosition(eng::Vector3 position);
    void SetTarget(eng::Vector3 target, float lower, float upper, bool isRunningFromEnemy) {
        _logic.SetTarget(target, lower, upper, isRunningFromEnemy);
    }
    void ForceProcessNextTarget() { _logic.SetNextTarget(); }
    const glm::mat4& TransformMatrix() const { return _logic.TransformMatrix(); }
    InstancedFlockingFishLogic& Logic() { return _logic; }
    InstancedFlockingFishAnimator& AnimatorWrapper() { return _animator; }

private:
    InstancedFlockingFishLogic _logic;
    InstancedFlockingFishAnimator _animator;
    // Borrowed like the logic's pointers; the fish never frees it.
    eng::Random* _random = nullptr;
    // Each fish keeps its own matrix; the container copies it into the draw's array every frame.
    glm::mat4 _matrix{0.0f};
};

// The fish of one flock, steered one by one and drawn with one instanced draw.
class InstancedFishesContainer : public InstancedGpuMeshAnimatorsContainer {
    ENG_COMPONENT("InstancedFishesContainer")

public:
    static constexpr const char* AnimTimeProp = "_AnimTimeInfo";
    static constexpr const char* AnimInfoProp = "_AnimInfo";
    static constexpr const char* AnimScalarProp = "_AnimScalar";
    static constexpr const char* CrossFadeAnimTimeInfo = "_CrossfadeAnimTimeInfo";
    static constexpr const char* CrossFadeAnimInfoProp = "_CrossfadeAnimInfo";
    static constexpr const char* CrossFadeAnimScalarProp = "_CrossfadeAnimScalar";
    static constexpr const char* CrossFadeData = "_CrossfadeData";

    InstancedFishesContainer();
    void VisitFields(eng::FieldVisitor& visitor) override;

    void PostStartGame(const FishSwimSettings* swimConfig, float byQualityCountMultiplier);
    // The base class calls this on hidden frames too and passes isVisible along, so the override
    // decides what a hidden flock still does.
    void ProcessEntities(double time, float deltaTime, bool isVisible) override;
    // The base version resizes only the matrices and animators. The fish list is known only to
    // this class, so the override has to keep it in step.
    void ChangeEntitiesCount(int count) override;
    // Runs only on frames that are drawn, after ProcessEntities, so it sees the fish as this
    // frame's steering left them.
    void UpdateMaterialPropertyBlock() override;

    eng::Vector3 GetFirstFishPosition() const;
    void SetFishedTargetPosition(eng::Vector3 target, float terrainHeight, float waterSurfaceHeight,
                                 bool isRunningFromEnemy);
    void TeleportFishesToPosition(eng::Vector3 position);
    void ForceProcessNextTarget();
    void ChangeFishedCountByQuality(float multiplier);

    int DefaultFishesCount() const { return _defaultFishesCount; }
    // Stores the number only; the fish already in the flock are neither added to nor removed by
    // this call.
    void SetDefaultFishesCount(int count) { _defaultFishesCount = count; }
    int RealFishesCount() const { return _realFishesCount; }
    int FishCount() const { return static_cast<int>(_fishes.size()); }
    // The index is not checked and must lie from 0 to FishCount() - 1; a negative one turns into a
    // huge unsigned number.
    InstancedFlockingFish& FishAt(int i) { return _fishes[static_cast<std::size_t>(i)]; }
    // Only stores the numbers. Fish receive them by value in their Init, so set them before the
    // fish are made.
    void SetClipIndices(int swimForward, int turnLeft, int turnRight) {
        _swimForwardAnimationIndex = swimForward;
        _turnLeftAnimationIndex = turnLeft;
        _turnRightAnimationIndex = turnRight;
    }
    // Stores a borrowed pointer; the source must live as long as the container and its fish use
    // it.
    void SetRandom(eng::Random* random) { _random = random; }
    // The arrays as the last drawn frame set them, in the order of the property names above.
    const std::vector<eng::Vector4>& PropertyArray(int which) const { return _arrays[which]; }
    int PropertyBlockGeneration() const { return _propertyBlockGeneration; }

protected:
    // Called last before the draw is queued, with mesh, material, matrices and count already
    // filled in.
    void FillDraw(eng::RenderInstancedDraw& draw) override;

private:
    void MakeArrays(int n);
    void AddFish(int animatorIndex);

    int _defaultFishesCount = 100;
    int _realFishesCount = 100;
    int _swimForwardAnimationIndex = 0;
    int _turnLeftAnimationIndex = 1;
    int _turnRightAnimationIndex = 2;
    eng::SceneObject* _firstFishDebugTransform = nullptr;
    FlockingFishForwardCorrectionSetting _forwardCorrection;
    const FishSwimSettings* _swimConfig = nullptr;
    // A deque, because adding or removing at its ends leaves the other elements where they are. A
    // vector would move the fish when it grows, and pointers into a fish's matrix or animator
    // would then dangle.
    std::deque<InstancedFlockingFish> _fishes;
    // "_AnimTimeInfo", "_AnimInfo", "_AnimScalar", "_CrossfadeData", "_CrossfadeAnimTimeInfo",
    // "_CrossfadeAnimInfo", "_CrossfadeAnimScalar".
    std::vector<eng::Vector4> _arrays[7];
    // Fish hold the address of this function object, not a copy, so it must stay in place while
    // they exist.
    std::function<eng::Vector3()> _scaleGetter;
    eng::Random* _random = nullptr;
    int _propertyBlockGeneration = 0;
};

// The flock's trigger: reports the player or a big fish swimming into it, with where that one is.
class InstancedFlockingPlayerCollisionChecker : public eng::Component, public eng::TriggerListener {
    ENG_COMPONENT("InstancedFlockingPlayerCollisionChecker")

public:
    static constexpr const char* PlayerTagName = "Player";
    static constexpr const char* BigFishTagName = "BigFish";

    // Replaces the earlier action, so there is one receiver at a time; passing an empty function
    // clears it.
    void SetCollisionAction(std::function<void(eng::Vector3)> action) {
        _onPlayerCollisionAction = std::move(action);
    }
    void OnTriggerEnter(eng::Collider& other) override;

private:
    std::function<void(eng::Vector3)> _onPlayerCollisionAction;
};

}  // namespace game
