#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Frustum;
class Random;
class SceneObject;
}  // namespace eng

namespace game {

class FishSwimSettings;
class Game;
class InstancedFishesContainer;
class InstancedFlockingPlayerCollisionChecker;

// What a flock sees of the game: the player, the sea's height band, the fish count of the quality level and
// the random source. The system fills it from the game; tests fill it with stand-ins.
struct FishFlockWorld {
    std::function<eng::Vector3()> playerPosition;
    std::function<float()> underWaterDistanceView;
    // The band at a point with a margin: at least terrain + margin, at most surface - margin, both surface -
    // 1 where the water is too shallow.
    std::function<void(eng::Vector3, float, float&, float&)> heightLimits;
    std::function<float()> fishesCountMultiplier;
    eng::Random* random = nullptr;

    eng::Vector3 PlayerPosition() const { return playerPosition ? playerPosition() : eng::Vector3(0.0f); }
    float ViewDistance() const { return underWaterDistanceView ? underWaterDistanceView() : 250.0f; }
    float CountMultiplier() const { return fishesCountMultiplier ? fishesCountMultiplier() : 1.0f; }
    void HeightLimits(eng::Vector3 point, float margin, float& low, float& high) const;
    float Value() const;
};

// A school: a wandering target its fish steer to, an end target the target drifts to, a flight from the
// player, the level of detail and the culling of its draw.
class FishFlock : public eng::Component {
    ENG_COMPONENT("FishFlock")

public:
    static constexpr float TerrainAdditionalHeight = 6.0f;
    static constexpr float RunningFromEnemyTime = 4.0f;
    static constexpr float FromEnemyRunDistance = 50.0f;
    static constexpr int PlayerDistanceCheckCooldown = 1;

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Takes the world it lives in (the system's) and its offset from the player.
    void PostInit(const FishFlockWorld* world);
    void PostStartGame();
    void SetVisibility(bool isVisible);
    void PerFrameProcess(double time, float deltaTime, const eng::Frustum& frustumPlanes, int flockIndex);
    void PerSecProcess();
    void OnGeneralQualityChanged();
    void OnPlayerCollision(eng::Vector3 position);
    bool IsVisible() const { return _isVisible; }

    eng::Event<eng::Vector3> RunAwayEvent;

    eng::Vector3 TargetPosition() const { return _targetPosition; }
    eng::Vector3 TargetEndPosition() const { return _targetEndPosition; }
    eng::Vector3 OriginPosition() const { return _originPosition; }
    bool IsRunningFromEnemy() const { return _isRunningFromEnemy; }
    float RunningFromEnemyTimer() const { return _isRunningFromEnemyTimer; }
    float ChangeTargetPositionTimer() const { return _changeTargetPositionTimer; }
    float Radius() const { return _radius; }
    bool WasOnScreen() const { return _wasOnScreen; }
    InstancedFishesContainer* Container() const { return _instancedFishesContainer; }
    void SetParts(eng::SceneObject* target, eng::SceneObject* targetEnd, FishSwimSettings* swimConfig,
                  InstancedFishesContainer* container, InstancedFlockingPlayerCollisionChecker* checker) {
        _target = target;
        _targetEnd = targetEnd;
        _swimConfig = swimConfig;
        _instancedFishesContainer = container;
        _playerCollisionChecker = checker;
    }
    void SetTargetPositionForTest(eng::Vector3 target) { _targetPosition = target; }

    // The band of heights at a point: a clamped height is raised to the lower or lowered to the upper bound.
    void GetBand(eng::Vector3 point, float& lower, float& upper) const;

private:
    void DriftTarget();
    void NewEndTarget(eng::Vector3 centre, float radius);
    void Respawn();
    void SendTargetToFishes();
    void CheckPlayerDistance();
    void MoveTo(eng::Vector3 position);

    float _changeTargetPositionCooldown = 12.0f;
    float _radius = 50.0f;
    float _smoothStepValue = 1.0f;
    float _lodDistanceCoeff = 0.75f;
    eng::Vector3 _frustumVisibilitySize{75.0f, 75.0f, 75.0f};
    eng::SceneObject* _target = nullptr;
    eng::SceneObject* _targetEnd = nullptr;
    FishSwimSettings* _swimConfig = nullptr;
    InstancedFishesContainer* _instancedFishesContainer = nullptr;
    InstancedFlockingPlayerCollisionChecker* _playerCollisionChecker = nullptr;

    const FishFlockWorld* _world = nullptr;
    eng::Vector3 _originPosition{0.0f};
    float _changeTargetPositionTimer = 0.0f;
    eng::Vector3 _targetPosition{0.0f};
    eng::Vector3 _targetEndPosition{0.0f};
    bool _isVisible = false;
    bool _isRunningFromEnemy = false;
    float _isRunningFromEnemyTimer = 0.0f;
    int _playerDistanceCheckTimer = 0;
    bool _wasOnScreen = false;
};

}  // namespace game
