/*
 * Simulates and animates the fish of one school and prepares their instanced draw. The container
 * creates the fish, passes them a shared target, and on each ProcessEntities call moves them and
 * copies their matrices into the array its base class works with. Each fish scatters the target a
 * little and stores it; its logic takes it up when the ping timer runs out, then turns,
 * accelerates and picks an animation through the animator wrapper. UpdateMaterialPropertyBlock
 * gathers the animation state into arrays, and FillDraw lends those arrays to the draw.
 */
#include "Scripts/Game/FishFlocks/InstancedFlockingFish.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "Scripts/Game/FishFlocks/FishSwimSettings.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Rotation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

// Without a random source every draw is 0, which makes InsideUnitSphere return the centre, so fish
// then aim exactly at their target.
float Draw(eng::Random* random) {
    return random ? random->Value() : 0.0f;
}

// Vectors of almost no length become zero instead of being divided by a tiny number.
eng::Vector3 NormalizedOrZero(eng::Vector3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : eng::Vector3(0.0f);
}

// A point inside the unit sphere from three draws: a direction and a radius that fills the ball evenly.
eng::Vector3 InsideUnitSphere(eng::Random* random) {
    // The draws go into locals one by one because C++ leaves the evaluation order of function
    // arguments open; this keeps a seeded sequence repeatable.
    const float u = Draw(random);
    const float v = Draw(random);
    const float w = Draw(random);
    const float theta = 2.0f * std::numbers::pi_v<float> * u;
    const float z = 2.0f * v - 1.0f;
    // Rounding could push the difference just below zero, and the square root would then give NaN.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // The cube root evens out the volume: a draw of 0.125 gives radius 0.5, and the ball of that
    // radius holds one eighth of the whole.
    return eng::Vector3(ring * std::cos(theta), ring * std::sin(theta), z) * std::cbrt(w);
}

// Degrees in [0, 360), as the engine reports Euler angles.
eng::Vector3 PositiveEuler(glm::quat rotation) {
    eng::Vector3 euler = eng::Transform::ToEuler(rotation);
    for (int i = 0; i < 3; ++i) {
        // The remainder keeps its sign, hence the second step: 450 becomes 90, while -90 stays -90
        // and is then raised to 270.
        euler[i] = std::fmod(euler[i], 360.0f);
        if (euler[i] < 0.0f) euler[i] += 360.0f;
    }
    return euler;
}

}  // namespace

void FlockingFishForwardCorrectionSetting::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_forwardVector", _forwardVector);
    visitor.Field("_needCorrection", _needCorrection);
    visitor.Field("_correctionAngle", _correctionAngle);
}

// Animator wrapper

void InstancedFlockingFishAnimator::Init(InstancedGpuMeshAnimator* animator, int swimForward, int turnLeft,
                                         int turnRight) {
    _animator = animator;
    _swimForwardAnimationIndex = swimForward;
    _turnLeftAnimationIndex = turnLeft;
    _turnRightAnimationIndex = turnRight;
}

// Takes 0.5 as straight ahead, lower values as left and higher as right. The band from 0.4 to 0.6,
// both ends included, keeps the forward swim, so slight turns don't switch animation.
void InstancedFlockingFishAnimator::SetTurn(float value) {
    if (value < 0.4f) {
        SwitchAnimation(_turnLeftAnimationIndex);
    } else if (value > 0.6f) {
        SwitchAnimation(_turnRightAnimationIndex);
    } else {
        SwitchAnimation(_swimForwardAnimationIndex);
    }
}

void InstancedFlockingFishAnimator::SwitchAnimation(int index) {
    // SetTurn comes here on every frame of a turn; asking again for the current animation must not
    // start another crossfade.
    if (!_animator || _animator->CurrentAnimIndex() == index) return;
    _animator->Crossfade(index, 0.2f);
}

void InstancedFlockingFishAnimator::SetSpeed(float speed) {
    if (_animator) _animator->SetSpeed(speed);
}

// Logic

void InstancedFlockingFishLogic::Init(glm::mat4* transformMatrix,
                                      const std::function<eng::Vector3()>* fishScaleGetter,
                                      const FlockingFishForwardCorrectionSetting* forwardCorrection,
                                      InstancedFlockingFishAnimator* animator,
                                      const FishSwimSettings* swimConfig, eng::Random* random) {
    _transformMatrix = transformMatrix;
    _fishScaleGetter = fishScaleGetter;
    _forwardCorrection = forwardCorrection;
    _animator = animator;
    _swimConfig = swimConfig;
    _random = random;
    // The fallbacks cover construction only: setting a target, turning and the per-frame step read
    // the settings without a check and need them to be present.
    _finalAcceleration = swimConfig ? swimConfig->NormalAcceleration : 1.0f;
    _turnTimeTotal = swimConfig ? swimConfig->TurningTimeTotal : 1.0f;
}

glm::quat InstancedFlockingFishLogic::Rotation() const {
    return _rotation;
}

eng::Vector3 InstancedFlockingFishLogic::Forward() const {
    // The axis is the model's own forward direction, +Z when no correction is given.
    const eng::Vector3 axis =
        _forwardCorrection ? _forwardCorrection->ForwardVector() : eng::Vector3(0, 0, 1);
    return _rotation * axis;
}

// Builds translation times rotation times scale. The rotation is also kept on its own, because the
// matrix columns carry the scale and no longer form a pure rotation. The scale is asked for on
// each write, so a changed scale shows at the next one.
void InstancedFlockingFishLogic::WriteMatrix(eng::Vector3 position, glm::quat rotation) {
    _rotation = rotation;
    const eng::Vector3 scale =
        _fishScaleGetter && *_fishScaleGetter ? (*_fishScaleGetter)() : eng::Vector3(1.0f);
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    *_transformMatrix = m;
}

void InstancedFlockingFishLogic::TeleportToPosition(eng::Vector3 position) {
    // The quaternion takes w first, so this is the identity: a teleported fish loses its heading,
    // but its speed and any turn under way are left as they were.
    WriteMatrix(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Only stores the target; SetNextTarget acts on it later. With the default settings the scatter
// reaches 0.4 sideways but only 0.4 * 0.3 = 0.12 in height, which keeps the school flat.
void InstancedFlockingFishLogic::SetTarget(eng::Vector3 target, float lower, float upper,
                                           bool isRunningFromEnemy) {
    _isNextRunningFromEnemy = isRunningFromEnemy;
    const eng::Vector3 r = InsideUnitSphere(_random);
    const float precision = _swimConfig->TargetPositionPrecision;
    _nextTargetPosition = eng::Vector3(target.x + r.x * precision,
                                       target.y + r.y * precision * _swimConfig->VerticalPrecisionMul,
                                       target.z + r.z * precision);
    // A clamp with its bounds reversed is undefined, so the upper bound is raised to the lower if
    // needed: with 5 and 3 the height becomes 5.
    _nextTargetPosition.y = std::clamp(_nextTargetPosition.y, lower, std::max(lower, upper));
}

void InstancedFlockingFishLogic::SetNextTarget() {
    // The random part spreads the moments at which fish react, so the school doesn't turn as one.
    // By default a draw of 0.5 gives 0.5 + 0.5 * 0.3 = 0.65 seconds.
    _targetPingTimer = _swimConfig->TargetPingFrequency + Draw(_random) * _swimConfig->TargetPingPrecision;
    StartTurnTowards(_nextTargetPosition);
    SetAcceleration(_nextTargetPosition, _isNextRunningFromEnemy);
}

void InstancedFlockingFishLogic::StartTurnTowards(eng::Vector3 position) {
    // A turn under way is finished first; a newer target is steered to only at a later ping.
    if (_turning) return;
    _turning = true;
    eng::Vector3 d = position - Position();
    if (glm::dot(d, d) <= 0.0f) return;
    d = NormalizedOrZero(d);
    _turnTargetRotation = eng::LookRotation(d);
    // The correction is added to the Euler angles axis by axis, not composed as a second rotation,
    // so its values depend on the engine's Euler order.
    if (_forwardCorrection && _forwardCorrection->NeedCorrection())
        _turnTargetRotation = eng::Transform::FromEuler(PositiveEuler(_turnTargetRotation) +
                                                        _forwardCorrection->CorrectionAngle());
    // Start, goal and total angle stay fixed for the whole turn, and PerFrameProcess works out
    // each step from them, not from the previous frame's rotation.
    _turnStartRotation = Rotation();
    _turnAngleTotal = eng::Angle(_turnStartRotation, _turnTargetRotation);
    _turningTime = 0.0f;
    _turnTimeTotal = _swimConfig->TurningTimeTotal;
    // The sign tells the side: facing +Z with the target towards +X gives +1, which
    // SetBendAnimation maps to the right-turn side. A target straight ahead gives 0 and no bend.
    _turningSide = glm::cross(Forward(), d).y;
}

void InstancedFlockingFishLogic::SetAcceleration(eng::Vector3 position, bool isRunning) {
    if (isRunning) {
        // Flight skips the fade-in: speed and acceleration both jump to the run value at once.
        _acceleration = _finalAcceleration = _speed = _swimConfig->RunAcceleration;
        return;
    }
    const eng::Vector3 d = position - Position();
    const float squared = glm::dot(d, d);
    // Distances are compared squared, which saves a root: the defaults 2 and 0.5 become 4 and
    // 0.25. If the far target fails the test against the forward direction, the previous final
    // acceleration stays in force.
    if (squared > _swimConfig->TargetFar * _swimConfig->TargetFar) {
        if (glm::dot(d, Forward()) > FacingCosAng) _finalAcceleration = _swimConfig->FastAcceleration;
    } else if (squared > _swimConfig->TargetClose * _swimConfig->TargetClose) {
        _finalAcceleration = _swimConfig->NormalAcceleration;
    } else {
        _finalAcceleration = _swimConfig->SlowAcceleration;
    }
}

// Turns easing, angle and side into the 0 to 1 value SetTurn expects. With an easing of 0.94 and a
// limit of 90, a 45 degree turn to the right gives 0.5 + 0.47 * 0.5 = 0.735 and plays the turn,
// while 15 degrees gives about 0.58 and stays with the forward swim.
void InstancedFlockingFishLogic::SetBendAnimation(float t) {
    const float b = _swimConfig->BendEasing.Evaluate(t);
    // A limit of zero would divide by zero, so it counts as 90.
    const float maxBend = _swimConfig->MaxBendAtAngle != 0.0f ? _swimConfig->MaxBendAtAngle : 90.0f;
    const float bend = std::min(b * _turnAngleTotal / maxBend, 1.0f) * 0.5f;
    float value = 0.5f;
    if (_turningSide > 0.0f) value = 0.5f + bend;
    if (_turningSide < 0.0f) value = 0.5f - bend;
    if (_animator) _animator->SetTurn(value);
}

void InstancedFlockingFishLogic::SetAnimationSwimSpeed(float speed) {
    if (!_animator) return;
    const float multiplier = _swimConfig->AnimationSpeedMultiplier;
    // Up to half the normal acceleration the animation keeps its base rate, so a slow fish still
    // moves its body. Above that it follows the speed up to the limit: by default speed 2 plays at
    // 2 and speed 5 at 3.5.
    if (speed - 0.5f * _swimConfig->NormalAcceleration <= 0.0f) {
        _animator->SetSpeed(multiplier);
    } else {
        _animator->SetSpeed(std::min(multiplier * speed, _swimConfig->AnimationSpeedLimit));
    }
}

void InstancedFlockingFishLogic::PerFrameProcess(float deltaTime) {
    const float step = AccelFadeInSpeed * deltaTime;
    // Moves towards the final value by a fixed step from either side; min and max stop it from
    // overshooting.
    if (_acceleration < _finalAcceleration) {
        _acceleration = std::min(_acceleration + step, _finalAcceleration);
    } else {
        _acceleration = std::max(_acceleration - step, _finalAcceleration);
    }
    _speed += _acceleration * deltaTime;
    // Drag grows with speed, so the speed settles near acceleration / drag: by default about 1 / 2
    // = 0.5 in normal swimming.
    _speed -= _speed * _swimConfig->LiquidDrag * deltaTime;
    // A frame longer than 1 / drag, half a second by default, would make the drag exceed the speed
    // and send the fish backwards.
    if (_speed < 0.0f) _speed = 0.0f;

    // Read before the turn is applied, so this frame's movement still follows the old heading and
    // the new one counts from the next frame.
    const eng::Vector3 forward = Forward();
    const eng::Vector3 position = Position();
    glm::quat rotation = Rotation();
    if (_turning) {
        _turningTime += deltaTime;
        // A turn without duration counts as complete at once, which also avoids dividing by zero.
        const float t = _turnTimeTotal > 0.0f ? _turningTime / _turnTimeTotal : 1.0f;
        _currTurningAngle = _swimConfig->TurnEasing.Evaluate(t) * _turnAngleTotal;
        rotation = eng::RotateTowards(_turnStartRotation, _turnTargetRotation, _currTurningAngle);
        if (_turningTime >= _turnTimeTotal) {
            _turning = false;
            // Cleared before the bend is set, so the last frame of a turn yields exactly 0.5 and
            // returns to the forward swim. No later frame would do it, as the bend is updated only
            // while turning.
            _turningSide = 0.0f;
        }
        SetBendAnimation(t);
    }
    SetAnimationSwimSpeed(_speed);
    WriteMatrix(position + forward * _speed * deltaTime, rotation);

    _targetPingTimer -= deltaTime;
    // Comes after the matrix is written, so a new turn starts from this frame's position and
    // rotation.
    if (_targetPingTimer < 0.0f) SetNextTarget();
}

// Fish

void InstancedFlockingFish::Init(glm::mat4* transformMatrix,
                                 const std::function<eng::Vector3()>* fishScaleGetter,
                                 const FlockingFishForwardCorrectionSetting* forwardCorrection,
                                 InstancedGpuMeshAnimator* animator, const FishSwimSettings* swimConfig,
                                 int swimForward, int turnLeft, int turnRight, eng::Random* random) {
    _random = random;
    // The fish keeps its own copy of the matrix; the caller's may be a temporary, and null gives a
    // zero matrix.
    _matrix = transformMatrix ? *transformMatrix : glm::mat4(0.0f);
    // The logic holds the addresses of this fish's matrix and animator, so a fish must not be
    // moved or copied once initialised.
    _logic.Init(&_matrix, fishScaleGetter, forwardCorrection, &_animator, swimConfig, random);
    _animator.Init(animator, swimForward, turnLeft, turnRight);
}

void InstancedFlockingFish::TeleportToPosition(eng::Vector3 position) {
    // Two draws per axis are subtracted, which puts most fish near the centre: 0.8 and 0.3 shift a
    // fish by 3.5. Named locals fix the order of the draws.
    const float a1 = Draw(_random);
    const float a2 = Draw(_random);
    const float a3 = Draw(_random);
    const float b1 = Draw(_random);
    const float b2 = Draw(_random);
    const float b3 = Draw(_random);
    _logic.TeleportToPosition(position + 7.0f * eng::Vector3(a1 - b1, a2 - b2, a3 - b3));
}

// Container

InstancedFishesContainer::InstancedFishesContainer() {
    // The getter captures this container and the fish keep the getter's address, so the container
    // has to stay where it is.
    _scaleGetter = [this] { return GetFishScale(); };
}

void InstancedFishesContainer::VisitFields(eng::FieldVisitor& visitor) {
    InstancedGpuMeshAnimatorsContainer::VisitFields(visitor);
    visitor.Field("_defaultFishesCount", _defaultFishesCount);
    visitor.Field("_swimForwardAnimationIndex", _swimForwardAnimationIndex);
    visitor.Field("_turnLeftAnimationIndex", _turnLeftAnimationIndex);
    visitor.Field("_turnRightAnimationIndex", _turnRightAnimationIndex);
    visitor.Field("_firstFishDebugTransform", _firstFishDebugTransform);
    visitor.Field("_forwardCorrection", _forwardCorrection);
}

void InstancedFishesContainer::MakeArrays(int n) {
    for (auto& array : _arrays) array.assign(static_cast<std::size_t>(n), eng::Vector4(0.0f));
}

void InstancedFishesContainer::AddFish(int animatorIndex) {
    // Fish start from a zero matrix, collapsed at the origin, until a teleport or the first frame
    // writes a real one.
    glm::mat4 fresh(0.0f);
    InstancedFlockingFish& fish = _fishes.emplace_back();
    fish.Init(&fresh, &_scaleGetter, &_forwardCorrection, &AnimatorAt(animatorIndex), _swimConfig,
              _swimForwardAnimationIndex, _turnLeftAnimationIndex, _turnRightAnimationIndex, _random);
}

void InstancedFishesContainer::PostStartGame(const FishSwimSettings* swimConfig,
                                             float byQualityCountMultiplier) {
    // The cast drops the fraction, so 50 fish at 0.75 give 37, and a negative result becomes 0.
    const int n =
        std::max(static_cast<int>(static_cast<float>(_defaultFishesCount) * byQualityCountMultiplier), 0);
    _realFishesCount = n;
    // Settings and animators must be in place before the loop, because AddFish passes both to each
    // fish.
    _swimConfig = swimConfig;
    Init(n);
    MakeArrays(n);
    _fishes.clear();
    for (int i = 0; i < n; ++i) AddFish(i);
}

// Fish swim on even when not visible. They move first, then their matrices are copied, and the
// base class runs last so that it works with this frame's positions.
void InstancedFishesContainer::ProcessEntities(double time, float deltaTime, bool isVisible) {
    std::size_t i = 0;
    for (InstancedFlockingFish& fish : _fishes) {
        fish.PerFrameProcess(deltaTime);
        if (i < _transformMatrices.size()) _transformMatrices[i] = fish.TransformMatrix();
        ++i;
    }
    if (_firstFishDebugTransform && !_transformMatrices.empty())
        _firstFishDebugTransform->GetTransform().SetPosition(eng::Vector3(_transformMatrices[0][3]));
    InstancedGpuMeshAnimatorsContainer::ProcessEntities(time, deltaTime, isVisible);
}

void InstancedFishesContainer::UpdateMaterialPropertyBlock() {
    // Takes the shortest of the three lengths, so a mismatch between fish, animators and arrays
    // can't index past an end.
    const std::size_t n = std::min({_fishes.size(), _animators.size(), _arrays[0].size()});
    for (std::size_t i = 0; i < n; ++i) {
        const InstancedGpuMeshAnimator& animator = _animators[i];
        // The order of the seven slots is a contract with whatever reads the draw's vectors, as
        // FillDraw passes them on by index.
        _arrays[0][i] = animator.AnimTimeInfo();
        _arrays[1][i] = animator.AnimInfo();
        _arrays[2][i] = animator.AnimScalar();
        _arrays[3][i] = animator.CrossfadeData();
        _arrays[4][i] = animator.CrossfadeAnimTimeInfo();
        _arrays[5][i] = animator.CrossfadeAnimInfo();
        _arrays[6][i] = animator.CrossfadeAnimScalar();
    }
}

void InstancedFishesContainer::FillDraw(eng::RenderInstancedDraw& draw) {
    // Only pointers are lent: MakeArrays may move the storage, so a draw filled before a change of
    // count must not be used after it.
    for (int k = 0; k < 7; ++k) draw.vectors[k] = _arrays[k].data();
    draw.count = std::min(draw.count, static_cast<int>(_arrays[0].size()));
}

void InstancedFishesContainer::ChangeEntitiesCount(int count) {
    const int n = std::max(count, 0);
    // The base class goes first, because AddFish needs an animator to exist for each new index.
    InstancedGpuMeshAnimatorsContainer::ChangeEntitiesCount(n);
    const int m = static_cast<int>(_fishes.size());
    if (n == m) return;
    _realFishesCount = n;
    // This clears the animation data of the remaining fish too; it is filled again by the next
    // UpdateMaterialPropertyBlock.
    MakeArrays(n);
    if (n < m) {
        while (static_cast<int>(_fishes.size()) > n) _fishes.pop_back();
        return;
    }
    // Newcomers appear around the first fish, so they join the school where it is; an empty school
    // grows at the origin.
    const eng::Vector3 p = m > 0 ? eng::Vector3(_fishes.front().TransformMatrix()[3]) : eng::Vector3(0.0f);
    for (int k = 0; k < n - m; ++k) {
        // Indices carry on from the old count: growing from 30 to 37 adds fish 30 to 36.
        AddFish(m + k);
        InstancedFlockingFish& fish = _fishes.back();
        fish.TeleportToPosition(p);
        fish.ForceProcessNextTarget();
        AnimatorAt(m + k).PlayDefaultAnimation();
    }
    ++_propertyBlockGeneration;
}

eng::Vector3 InstancedFishesContainer::GetFirstFishPosition() const {
    // Reads the copied matrices, so the answer dates from the last ProcessEntities; with no
    // entities it is the origin.
    if (_transformMatrices.empty()) return eng::Vector3(0.0f);
    return eng::Vector3(_transformMatrices[0][3]);
}

void InstancedFishesContainer::SetFishedTargetPosition(eng::Vector3 target, float terrainHeight,
                                                       float waterSurfaceHeight, bool isRunningFromEnemy) {
    // The two heights serve as the lower and upper bounds of the clamp, and each fish draws its
    // own scatter round the target.
    for (InstancedFlockingFish& fish : _fishes)
        fish.SetTarget(target, terrainHeight, waterSurfaceHeight, isRunningFromEnemy);
}

void InstancedFishesContainer::TeleportFishesToPosition(eng::Vector3 position) {
    for (InstancedFlockingFish& fish : _fishes) fish.TeleportToPosition(position);
}

void InstancedFishesContainer::ForceProcessNextTarget() {
    for (InstancedFlockingFish& fish : _fishes) fish.ForceProcessNextTarget();
}

void InstancedFishesContainer::ChangeFishedCountByQuality(float multiplier) {
    // Scales the default count, not the current one, so repeated changes don't add up: 100 fish go
    // to 50 at 0.5 and back to 100 at 1.
    ChangeEntitiesCount(static_cast<int>(static_cast<float>(_defaultFishesCount) * multiplier));
}

// Trigger

void InstancedFlockingPlayerCollisionChecker::OnTriggerEnter(eng::Collider& other) {
    if (!other.CompareTag(PlayerTagName) && !other.CompareTag(BigFishTagName)) return;
    if (!_onPlayerCollisionAction) return;
    // Reports where the other object stands, not the point of contact.
    _onPlayerCollisionAction(other.Object().GetTransform().Position());
}

}  // namespace game
