/*
 * Passes a fish kind's tuning values to the content visitor and implements the helpers of
 * SingleFishWorld. The height helpers build on each other: GetHeightLimits makes a band between
 * terrain and water surface, and ClampHeight fits a point's y into it. RandomRange draws from the
 * world's random source.
 */
#include "Scripts/Game/SingleFishes/SingleFishBehaviourParameters.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"

namespace game {

// A visitor reaches only the members passed to it here, so a new tuning member needs its own line.
void SingleFishBehaviourParameters::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("BehaviourType", BehaviourType);
    visitor.Field("RespawnCooldownSeconds", RespawnCooldownSeconds);
    visitor.Field("DeathStateSeconds", DeathStateSeconds);
    visitor.Field("StunSeconds", StunSeconds);
    visitor.Field("HuntRange", HuntRange);
    visitor.Field("MaxDistanceFromHome", MaxDistanceFromHome);
    visitor.Field("StartHuntSound", StartHuntSound);
    visitor.Field("MinNextMovePointDistance", MinNextMovePointDistance);
    visitor.Field("MaxNextMovePointDistance", MaxNextMovePointDistance);
    visitor.Field("IdleSound", IdleSound);
    visitor.Field("IdleSoundChance", IdleSoundChance);
    visitor.Field("AttackRange", AttackRange);
    visitor.Field("AttackDamage", AttackDamage);
    visitor.Field("AttackAnimationTime", AttackAnimationTime);
    visitor.Field("AttackDoDamageTime", AttackDoDamageTime);
    visitor.Field("AttackViewAngle", AttackViewAngle);
    visitor.Field("AfterAttackSailAwayDistance", AfterAttackSailAwayDistance);
    visitor.Field("AttackAnimationSpeed", AttackAnimationSpeed);
    visitor.Field("AttackSound", AttackSound);
    visitor.Field("MinHealthToRunAway", MinHealthToRunAway);
    visitor.Field("MinDistanceFromHomeToRunAway", MinDistanceFromHomeToRunAway);
    visitor.Field("RunAwayDistance", RunAwayDistance);
    visitor.Field("LockingEnablingRunAwayTime", LockingEnablingRunAwayTime);
    visitor.Field("RunAwaySound", RunAwaySound);
    visitor.Field("MinMoveSpeed", MinMoveSpeed);
    visitor.Field("MaxMoveSpeed", MaxMoveSpeed);
    visitor.Field("HuntMoveSpeed", HuntMoveSpeed);
    visitor.Field("DefaultRotationSpeed", DefaultRotationSpeed);
    visitor.Field("HuntRotationSpeed", HuntRotationSpeed);
    visitor.Field("MinDistanceToEndPoint", MinDistanceToEndPoint);
    visitor.Field("DistanceBetweenWaypoints", DistanceBetweenWaypoints);
    visitor.Field("LiquidDrag", LiquidDrag);
    visitor.Field("TargetFar", TargetFar);
    visitor.Field("TargetClose", TargetClose);
    visitor.Field("TurningTimeTotal", TurningTimeTotal);
    visitor.Field("MinDistanceToTerrain", MinDistanceToTerrain);
    visitor.Field("MinTurnAngleToRotate", MinTurnAngleToRotate);
    visitor.Field("MovingSpeedForOneAnimationSpeed", MovingSpeedForOneAnimationSpeed);
}

void SingleFishWorld::GetHeightLimits(eng::Vector3 point, float margin, float& low, float& high) const {
    const float surface = WaterSurfaceHeight();
    low = TerrainHeight(point) + margin;
    high = surface - margin;
    // In shallow water the margins cross: terrain -8, surface 0 and margin 6 give low -2 and high
    // -6, so both become -1. This keeps low from exceeding high, which std::clamp in ClampHeight
    // requires.
    if (high < low) {
        low = surface - 1.0f;
        high = low;
    }
}

// Returns only the height; the caller writes it back into its point. With terrain -50, surface 0
// and margin 6 the band is -44 to -6, so a y of -3 comes back as -6.
float SingleFishWorld::ClampHeight(eng::Vector3 point, float margin) const {
    float low = 0.0f;
    float high = 0.0f;
    GetHeightLimits(point, margin, low, high);
    return std::clamp(point.y, low, high);
}

// Without a random source each draw gives min, so RandomValue is then 0.
float SingleFishWorld::RandomRange(float min, float max) const {
    return random ? random->Range(min, max) : min;
}

}  // namespace game
