/*
 * Declares the idle, hunt and flight behaviours of a fish and the base they share. The base holds
 * what Init hands in and offers protected helpers for aiming, distance tests, sounds and
 * switching, so a derived state is left with its own decisions. The states point at one another
 * without owning each other, which is why they are declared ahead. A switch to a state whose
 * pointer is null is ignored.
 */
#pragma once

#include <functional>

#include "Scripts/Game/SingleFishes/SingleFishTypes.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
}

namespace game {

class SingleFish;
class SingleFishBehaviourParameters;
class HuntFishState;
class RunAwayFishState;
class IdleSwimFishState;

// One behaviour of a living fish; the fish's logic runs the active one.
class FishState : public eng::Component {
public:
    using ChangeStateAction = std::function<void(FishState*, FishState*)>;

    // Runs on each entry, also when a state is entered again, so leftovers from its last run must
    // be reset here.
    virtual void OnActivate() = 0;
    virtual void PerFrameProcess(float deltaTime) = 0;
    // Driven by the fish's once-a-second step, for decisions that needn't be made each frame.
    virtual void PerSecProcess() = 0;
    virtual void Init(const SingleFishWorld* world, SingleFish* fish, const SingleFishBehaviourParameters* parameters,
                      ChangeStateAction changeStateAction);

    // The point after the height clamp, which can differ from the one asked for.
    eng::Vector3 EndPointPosition() const { return _endPointPosition; }

protected:
    void SetSpeedAndEndPosition(float speed, float rotationSpeed, eng::Vector3 endPosition, float turningTimeTotal,
                                bool forceMaxSpeedAcceleration);
    bool IsAtEndPoint() const;
    float GetSqrDistanceToEnemy() const;
    float GetSqrDistanceToHome() const;
    void ProcessRotationToEndPoint(float deltaTime);
    void ProcessMovingToEndPoint(float deltaTime);
    void PlayerNearAudibleFishSound(eng::AudioClip* clip) const;
    void PlayerFarAudibleFishSound(eng::AudioClip* clip) const;
    // The notice test: the player is within the hunt range, made shorter by stealth.
    bool NoticesEnemy() const;
    void ChangeTo(FishState* target);

    SingleFish* _fish = nullptr;
    const SingleFishBehaviourParameters* _parameters = nullptr;
    const SingleFishWorld* _world = nullptr;
    eng::Vector3 _endPointPosition{0.0f};
    ChangeStateAction _changeStateAction;
};

class IdleSwimFishState : public FishState {
    ENG_COMPONENT("IdleSwimFishState")
    HuntFishState* _huntFishState = nullptr;
    RunAwayFishState* _runAwayFishState = nullptr;
    float _currentTargetSpeed = 0.0f;
    eng::Vector3 _endPoint{0.0f};
    // Seconds until a fearful fish may flee; it can end slightly below zero.
    float _lockingRunAwayTimer = 0.0f;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnActivate() override;
    void PerFrameProcess(float deltaTime) override;
    void PerSecProcess() override;

    void SetOtherStates(HuntFishState* hunt, RunAwayFishState* runAway) {
        _huntFishState = hunt;
        _runAwayFishState = runAway;
    }
    float LockingRunAwayTimer() const { return _lockingRunAwayTimer; }

private:
    void MoveToNextRandomPoint();
};

class HuntFishState : public FishState {
    ENG_COMPONENT("HuntFishState")
    IdleSwimFishState* _idleSwimFishState = nullptr;
    RunAwayFishState* _runAwayFishState = nullptr;
    // Meaningful only while the hunt is the active state; OnActivate sets it back to the chase.
    FishHuntSubStateType _subState = FishHuntSubStateType::MoveToEnemy;
    float _attackingTime = 0.0f;
    float _currentTargetSpeed = 0.0f;
    eng::Vector3 _sailAwayPosition{0.0f};
    // While above zero, the fish turns toward the sail-away point without moving.
    float _sailAwayNotMovingTimer = 0.0f;
    // Seconds left before the sail-away is given up for a new chase.
    float _sailAwayCapTimer = 0.0f;
    // Stays true after the damage until the next attack begins.
    bool _madeDamage = false;

public:
    static constexpr float SailAwayCapTime = 5.0f;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnActivate() override;
    void PerFrameProcess(float deltaTime) override;
    void PerSecProcess() override;

    void SetOtherStates(IdleSwimFishState* idle, RunAwayFishState* runAway) {
        _idleSwimFishState = idle;
        _runAwayFishState = runAway;
    }
    FishHuntSubStateType SubState() const { return _subState; }
    bool MadeDamage() const { return _madeDamage; }
    eng::Vector3 SailAwayPosition() const { return _sailAwayPosition; }

private:
    void StartMovingToEnemy();
    void StartRotatingToAttack();
    void StartAttacking();
    void StartSailingAway();
};

class RunAwayFishState : public FishState {
    ENG_COMPONENT("RunAwayFishState")
    IdleSwimFishState* _idleSwimFishState = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void OnActivate() override;
    void PerFrameProcess(float deltaTime) override;
    // Empty, as arrival at the end point is the state's one reason to stop fleeing.
    void PerSecProcess() override {}

    void SetIdleState(IdleSwimFishState* idle) { _idleSwimFishState = idle; }
};

}  // namespace game
