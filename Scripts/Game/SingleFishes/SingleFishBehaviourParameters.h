/*
 * Holds the numbers and sounds that tune a fish kind, with defaults that stand until VisitFields
 * fills in others. The moving logic keeps a pointer to this component and reads it at each step,
 * so a changed value works without another Init.
 */
#pragma once

#include "Scripts/Game/SingleFishes/SingleFishTypes.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
}

namespace game {

// One fish kind's tuning, shared by every fish of the kind.
class SingleFishBehaviourParameters : public eng::Component {
    ENG_COMPONENT("SingleFishBehaviourParameters")

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    FishBehaviourType BehaviourType = FishBehaviourType::Peaceful;
    float RespawnCooldownSeconds = 120.0f;
    float DeathStateSeconds = 60.0f;
    float StunSeconds = 30.0f;
    float HuntRange = 0.0f;
    float MaxDistanceFromHome = 0.0f;
    eng::AudioClip* StartHuntSound = nullptr;
    float MinNextMovePointDistance = 20.0f;
    float MaxNextMovePointDistance = 150.0f;
    eng::AudioClip* IdleSound = nullptr;
    float IdleSoundChance = 0.15f;
    float AttackRange = 0.0f;
    float AttackDamage = 20.0f;
    float AttackAnimationTime = 2.0f;
    float AttackDoDamageTime = 1.0f;
    float AttackViewAngle = 45.0f;
    float AfterAttackSailAwayDistance = 0.0f;
    float AttackAnimationSpeed = 0.6f;
    eng::AudioClip* AttackSound = nullptr;
    float MinHealthToRunAway = 20.0f;
    float MinDistanceFromHomeToRunAway = 10.0f;
    float RunAwayDistance = 20.0f;
    float LockingEnablingRunAwayTime = 1.0f;
    eng::AudioClip* RunAwaySound = nullptr;
    float MinMoveSpeed = 0.0f;
    float MaxMoveSpeed = 0.0f;
    float HuntMoveSpeed = 0.0f;
    float DefaultRotationSpeed = 50.0f;
    float HuntRotationSpeed = 50.0f;
    float MinDistanceToEndPoint = 1.0f;
    float DistanceBetweenWaypoints = 10.0f;
    // Share of the speed lost per second. Speed settles near acceleration / LiquidDrag: 6 / 2
    // gives 3, even if the maximum speed is 6.
    float LiquidDrag = 2.0f;
    float TargetFar = 4.0f;
    float TargetClose = 1.0f;
    float TurningTimeTotal = 1.0f;
    float MinDistanceToTerrain = 5.0f;
    float MinTurnAngleToRotate = 5.0f;
    // Divides the speed to get the animation speed: moving at 2.5 with 5 here plays at 0.5.
    float MovingSpeedForOneAnimationSpeed = 5.0f;
};

}  // namespace game
