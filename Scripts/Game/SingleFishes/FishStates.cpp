/*
 * Steers a fish as it swims round its home, hunts the player or flees. A state aims the shared
 * moving logic through SetSpeedAndEndPosition, then turns and moves it frame by frame, while
 * PerSecProcess holds the slower tests of range and health. A switch goes through ChangeTo to the
 * action given in Init, and the target's OnActivate sets new aims. Init must come first, because
 * the helpers use the world, fish and parameters without testing them.
 */
#include "Scripts/Game/SingleFishes/FishStates.h"

#include <algorithm>

#include "Scripts/Game/SingleFishes/SingleFish.h"
#include "Scripts/Game/SingleFishes/SingleFishBehaviourParameters.h"
#include "Scripts/Game/SingleFishes/SingleFishMovingLogic.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Rotation.h"

namespace game {

namespace {

float SqrDistance(eng::Vector3 a, eng::Vector3 b) {
    const eng::Vector3 d = a - b;
    return glm::dot(d, d);
}

// A vector of length 0.00001 or less gives zero, since dividing by a zero length would spread NaN
// into the fish's target.
eng::Vector3 UnitOrZero(eng::Vector3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : eng::Vector3(0.0f);
}

// A direction with some sideways scatter on the level plane, as the sail-away and flight points take.
eng::Vector3 Scattered(eng::Vector3 direction, const SingleFishWorld& world) {
    // Half the difference of two draws can push either way. Direction (1, 0, 0) with draws 0.2,
    // 0.6, 0.9, 0.5 becomes (0.8, 0, 0.2), then about (0.97, 0, 0.24) at unit length.
    const float a1 = world.RandomValue();
    const float b1 = world.RandomValue();
    const float a2 = world.RandomValue();
    const float b2 = world.RandomValue();
    direction.x += (a1 - b1) / 2.0f;
    direction.z += (a2 - b2) / 2.0f;
    return UnitOrZero(direction);
}

}  // namespace

void FishState::Init(const SingleFishWorld* world, SingleFish* fish, const SingleFishBehaviourParameters* parameters,
                     ChangeStateAction changeStateAction) {
    _world = world;
    _fish = fish;
    _parameters = parameters;
    _changeStateAction = std::move(changeStateAction);
}

void FishState::SetSpeedAndEndPosition(float speed, float rotationSpeed, eng::Vector3 endPosition,
                                       float turningTimeTotal, bool forceMaxSpeedAcceleration) {
    // The height is clamped before the point is stored and handed on, so IsAtEndPoint tests the
    // same point the movement steers for. Against a raw point inside the ground, arrival might
    // never be reported.
    endPosition.y = _world->ClampHeight(endPosition, _parameters->MinDistanceToTerrain);
    _endPointPosition = endPosition;
    _fish->MovingLogic().SetSpeedAndEndPosition(speed, rotationSpeed, endPosition, turningTimeTotal,
                                                forceMaxSpeedAcceleration);
}

bool FishState::IsAtEndPoint() const {
    const float reach = _parameters->MinDistanceToEndPoint;
    return SqrDistance(_fish->GetSelfPosition(), _endPointPosition) <= reach * reach;
}

float FishState::GetSqrDistanceToEnemy() const {
    return SqrDistance(_fish->GetSelfPosition(), _world->EnemyPosition());
}

float FishState::GetSqrDistanceToHome() const {
    return SqrDistance(_fish->GetSelfPosition(), _fish->GetHomePosition());
}

void FishState::ProcessRotationToEndPoint(float deltaTime) {
    _fish->MovingLogic().ProcessRotationToEndPoint(deltaTime);
}

void FishState::ProcessMovingToEndPoint(float deltaTime) {
    _fish->MovingLogic().ProcessMovingToEndPoint(deltaTime);
}

void FishState::PlayerNearAudibleFishSound(eng::AudioClip* clip) const {
    if (!clip || !_world->isUnderWaterGameplay || !_world->isUnderWaterGameplay()) return;
    if (_world->playNearAudible) _world->playNearAudible(clip, _fish->GetSelfPosition());
}

void FishState::PlayerFarAudibleFishSound(eng::AudioClip* clip) const {
    if (!clip || !_world->isUnderWaterGameplay || !_world->isUnderWaterGameplay()) return;
    if (_world->playFarAudible) _world->playFarAudible(clip, _fish->GetSelfPosition());
}

bool FishState::NoticesEnemy() const {
    // Stealth shortens the distance at which the player is noticed.
    const float stealth = std::clamp(_world->stealth ? _world->stealth() : 0.0f, 0.0f, 1.0f);
    // Stealth scales the squared range, so the distance shrinks with the root: range 10 and
    // stealth 0.75 give 100 * 0.25 = 25, and the player is noticed within 5. At full stealth the
    // limit is 0.
    const float range = _parameters->HuntRange;
    return GetSqrDistanceToEnemy() <= range * range * (1.0f - stealth);
}

// The target's OnActivate has already run when this returns and may have re-aimed the shared
// moving logic. Frame steps must return straight after, or they would move the fish on the new
// state's aim. A null target leaves the present state running.
void FishState::ChangeTo(FishState* target) {
    if (target && _changeStateAction) _changeStateAction(this, target);
}

// Idle

void IdleSwimFishState::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_huntFishState", _huntFishState);
    visitor.Field("_runAwayFishState", _runAwayFishState);
}

void IdleSwimFishState::OnActivate() {
    // Restarted on each entry, so a fish just back from a flight can't flee again until this time
    // has run out.
    _lockingRunAwayTimer = _parameters->LockingEnablingRunAwayTime;
    MoveToNextRandomPoint();
}

void IdleSwimFishState::MoveToNextRandomPoint() {
    _currentTargetSpeed = _world->RandomRange(_parameters->MinMoveSpeed, _parameters->MaxMoveSpeed);
    _endPoint = _fish->GetRandomPositionToMove();
    SetSpeedAndEndPosition(_currentTargetSpeed, _parameters->DefaultRotationSpeed, _endPoint,
                           _parameters->TurningTimeTotal, false);
    if (_world->RandomValue() <= _parameters->IdleSoundChance) PlayerFarAudibleFishSound(_parameters->IdleSound);
}

void IdleSwimFishState::PerFrameProcess(float deltaTime) {
    if (IsAtEndPoint()) {
        MoveToNextRandomPoint();
        return;
    }
    ProcessRotationToEndPoint(deltaTime);
    ProcessMovingToEndPoint(deltaTime);
    if (_lockingRunAwayTimer > 0.0f) _lockingRunAwayTimer -= deltaTime;
}

// Peaceful fish ignore the player. Passive and aggressive ones both start a hunt here and part
// ways only when the sail-away point is reached after an attack. A fearful one flees once its lock
// has run down.
void IdleSwimFishState::PerSecProcess() {
    const FishBehaviourType type = _parameters->BehaviourType;
    if (type == FishBehaviourType::Peaceful || !NoticesEnemy()) return;
    if (type == FishBehaviourType::Passive || type == FishBehaviourType::Aggressive) {
        ChangeTo(_huntFishState);
    } else if (type == FishBehaviourType::Fearful && _lockingRunAwayTimer <= 0.0f) {
        ChangeTo(_runAwayFishState);
    }
}

// Hunt

void HuntFishState::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_idleSwimFishState", _idleSwimFishState);
    visitor.Field("_runAwayFishState", _runAwayFishState);
}

// Starting with the chase also clears the step left from an earlier hunt, which may have been cut
// off mid-attack.
void HuntFishState::OnActivate() {
    StartMovingToEnemy();
    PlayerFarAudibleFishSound(_parameters->StartHuntSound);
}

void HuntFishState::StartMovingToEnemy() {
    _subState = FishHuntSubStateType::MoveToEnemy;
    _currentTargetSpeed = _parameters->HuntMoveSpeed;
    SetSpeedAndEndPosition(_parameters->HuntMoveSpeed, _parameters->HuntRotationSpeed, _world->EnemyPosition(),
                           _parameters->TurningTimeTotal, true);
}

void HuntFishState::StartRotatingToAttack() {
    _subState = FishHuntSubStateType::RotateToAttack;
    SetSpeedAndEndPosition(0.0f, _parameters->HuntRotationSpeed, _world->EnemyPosition(),
                           _parameters->TurningTimeTotal, true);
}

void HuntFishState::StartAttacking() {
    _subState = FishHuntSubStateType::Attacking;
    // Both fields must be reset here: an old _madeDamage would make the next attack harmless, and
    // an old time would end it at once.
    _attackingTime = 0.0f;
    _madeDamage = false;
    _fish->PlayAttackAnimation();
    SetSpeedAndEndPosition(0.0f, _parameters->HuntRotationSpeed, _world->EnemyPosition(),
                           _parameters->TurningTimeTotal, true);
    PlayerNearAudibleFishSound(_parameters->AttackSound);
}

void HuntFishState::StartSailingAway() {
    _subState = FishHuntSubStateType::SailAwayFromPlayer;
    _currentTargetSpeed = _parameters->MaxMoveSpeed;
    // By now the fish faces the player within AttackViewAngle, so its right or left leads past
    // rather than through them. A draw above 0.5 takes the right, otherwise the left.
    const float u = _world->RandomValue();
    const eng::Vector3 right = _fish->GetRight();
    const eng::Vector3 side = u > 0.5f ? right : -right;
    const eng::Vector3 direction = Scattered(side, *_world);
    _sailAwayPosition = _fish->GetSelfPosition() + direction * _parameters->AfterAttackSailAwayDistance;
    SetSpeedAndEndPosition(_parameters->MaxMoveSpeed, _parameters->HuntRotationSpeed, _sailAwayPosition,
                           _parameters->TurningTimeTotal, true);
    // Limits the step in case the point can't be reached; without it the fish could keep pushing
    // toward it.
    _sailAwayCapTimer = SailAwayCapTime;
    // The fish turns on the spot for a quarter of the turning time before it moves: 2 seconds give
    // 0.5.
    _sailAwayNotMovingTimer = _parameters->TurningTimeTotal * 0.25f;
}

void HuntFishState::PerFrameProcess(float deltaTime) {
    switch (_subState) {
        case FishHuntSubStateType::MoveToEnemy: {
            // The home limit is tested before the attack range and only in the chase, so an attack
            // already begun isn't cut short by it.
            const float maxFromHome = _parameters->MaxDistanceFromHome;
            if (GetSqrDistanceToHome() >= maxFromHome * maxFromHome) {
                ChangeTo(_idleSwimFishState);
                return;
            }
            const float attackRange = _parameters->AttackRange;
            if (GetSqrDistanceToEnemy() <= attackRange * attackRange) {
                StartRotatingToAttack();
                return;
            }
            SetSpeedAndEndPosition(_currentTargetSpeed, _parameters->HuntRotationSpeed, _world->EnemyPosition(),
                                   _parameters->TurningTimeTotal, false);
            ProcessRotationToEndPoint(deltaTime);
            ProcessMovingToEndPoint(deltaTime);
            return;
        }
        case FishHuntSubStateType::RotateToAttack: {
            const eng::Vector3 toEnemy = _world->EnemyPosition() - _fish->GetSelfPosition();
            // Turning goes on while the player is outside the view angle, with no return to the
            // chase if they swim off; PerSecProcess ends the hunt beyond HuntRange.
            if (eng::Angle(_fish->GetForward(), toEnemy) <= _parameters->AttackViewAngle) {
                StartAttacking();
                return;
            }
            SetSpeedAndEndPosition(_currentTargetSpeed, _parameters->HuntRotationSpeed, _world->EnemyPosition(),
                                   _parameters->TurningTimeTotal, true);
            ProcessRotationToEndPoint(deltaTime);
            return;
        }
        case FishHuntSubStateType::Attacking: {
            _attackingTime += deltaTime;
            // The end is tested before the damage, so AttackDoDamageTime must lie below
            // AttackAnimationTime. With 0.5 and 1.0 and frames of 0.25, damage falls on the second
            // frame and the sail-away starts on the fourth.
            if (_attackingTime >= _parameters->AttackAnimationTime) {
                StartSailingAway();
                return;
            }
            if (!_madeDamage && _attackingTime >= _parameters->AttackDoDamageTime) {
                _madeDamage = true;
                _fish->DoDamageToEnemy(_parameters->AttackDamage);
            }
            return;
        }
        case FishHuntSubStateType::SailAwayFromPlayer: {
            if (IsAtEndPoint()) {
                const FishBehaviourType type = _parameters->BehaviourType;
                const float range = _parameters->HuntRange;
                // Stealth plays no part here: the plain HuntRange decides whether the hunt goes
                // on.
                const bool keepsHunting =
                    (type == FishBehaviourType::Aggressive || type == FishBehaviourType::Fearful) &&
                    GetSqrDistanceToEnemy() <= range * range;
                if (keepsHunting) {
                    StartMovingToEnemy();
                } else {
                    ChangeTo(_idleSwimFishState);
                }
                return;
            }
            // Counts during the turning pause too. When it runs out, the chase starts again
            // whatever the behaviour type.
            _sailAwayCapTimer -= deltaTime;
            if (_sailAwayCapTimer <= 0.0f) {
                StartMovingToEnemy();
                return;
            }
            ProcessRotationToEndPoint(deltaTime);
            if (_sailAwayNotMovingTimer > 0.0f) {
                _sailAwayNotMovingTimer -= deltaTime;
            } else {
                ProcessMovingToEndPoint(deltaTime);
            }
            return;
        }
    }
}

void HuntFishState::PerSecProcess() {
    // Applies in any step of the hunt, so it can break off an attack. Flight needs both low health
    // and enough distance from home, and it returns so that the range test can't replace it with
    // idling.
    if (_fish->Health() < _parameters->MinHealthToRunAway &&
        GetSqrDistanceToHome() > _parameters->MinDistanceFromHomeToRunAway * _parameters->MinDistanceFromHomeToRunAway) {
        ChangeTo(_runAwayFishState);
        return;
    }
    const float range = _parameters->HuntRange;
    if (GetSqrDistanceToEnemy() > range * range) ChangeTo(_idleSwimFishState);
}

// Run away

void RunAwayFishState::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_idleSwimFishState", _idleSwimFishState);
}

void RunAwayFishState::OnActivate() {
    const eng::Vector3 position = _fish->GetSelfPosition();
    // If fish and player share a spot this is zero, and the scatter alone picks the direction.
    const eng::Vector3 away = UnitOrZero(position - _world->EnemyPosition());
    const eng::Vector3 direction = Scattered(away, *_world);
    const eng::Vector3 point = position + direction * _parameters->RunAwayDistance;
    SetSpeedAndEndPosition(_parameters->HuntMoveSpeed, _parameters->HuntRotationSpeed, point,
                           _parameters->TurningTimeTotal, true);
    PlayerNearAudibleFishSound(_parameters->RunAwaySound);
}

void RunAwayFishState::PerFrameProcess(float deltaTime) {
    if (IsAtEndPoint()) {
        ChangeTo(_idleSwimFishState);
        return;
    }
    ProcessRotationToEndPoint(deltaTime);
    ProcessMovingToEndPoint(deltaTime);
}

}  // namespace game
