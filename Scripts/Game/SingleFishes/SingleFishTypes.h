#pragma once

#include <functional>

#include "engine/content/EnumRange.h"
#include "engine/core/Math.h"

namespace eng {
class AudioClip;
class Random;
}  // namespace eng

namespace game {

// The numbers are content data.
enum class FishLivingState : int { Initial = 0, Live = 1, Dead = 2, CooldownForRespawn = 3, Stun = 4 };
enum class FishBehaviourType : int { Peaceful = 0, Passive = 1, Aggressive = 2, Fearful = 3 };
enum class FishHuntSubStateType : int { MoveToEnemy = 0, RotateToAttack = 1, Attacking = 2, SailAwayFromPlayer = 3 };

// What a fish sees of the game: the player, the sea's height band, the sounds and the random source.
// The system fills it from the game; tests fill it with stand-ins.
struct SingleFishWorld {
    std::function<eng::Vector3()> enemyPosition;
    std::function<void(float)> doDamageToEnemy;
    std::function<float()> stealth;
    std::function<bool()> isUnderWaterGameplay;
    std::function<void(eng::AudioClip*, eng::Vector3)> playNearAudible;
    std::function<void(eng::AudioClip*, eng::Vector3)> playFarAudible;
    std::function<float(eng::Vector3)> terrainHeight;
    std::function<float()> waterSurfaceHeight;
    eng::Random* random = nullptr;

    eng::Vector3 EnemyPosition() const { return enemyPosition ? enemyPosition() : eng::Vector3(0.0f); }
    float TerrainHeight(eng::Vector3 point) const { return terrainHeight ? terrainHeight(point) : -1.0e6f; }
    float WaterSurfaceHeight() const { return waterSurfaceHeight ? waterSurfaceHeight() : 0.0f; }
    // The band a point's height may take: at least terrain + margin, at most surface - margin; both
    // surface - 1 when the water is too shallow for the two.
    void GetHeightLimits(eng::Vector3 point, float margin, float& low, float& high) const;
    float ClampHeight(eng::Vector3 point, float margin) const;
    float RandomRange(float min, float max) const;
    float RandomValue() const { return RandomRange(0.0f, 1.0f); }
};

}  // namespace game

ENG_ENUM_RANGE(game::FishLivingState, Initial, Stun);
ENG_ENUM_RANGE(game::FishBehaviourType, Peaceful, Fearful);
ENG_ENUM_RANGE(game::FishHuntSubStateType, MoveToEnemy, SailAwayFromPlayer);
