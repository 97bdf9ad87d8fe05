#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;
class PlayerCharacterSystem;

// Keeps the big ship on the horizon: slides it along a fixed line until it stands about the wanted distance
// from the player.
class BigShipSystem : public eng::Component {
    ENG_COMPONENT("BigShipSystem")
    bool _isActive = false;
    eng::SceneObject* _shipTransform = nullptr;
    eng::SceneObject* _startPoint = nullptr;
    eng::SceneObject* _endPoint = nullptr;
    float _targetDistanceFromPlayerToShip = 1000.0f;
    float _moveShipSpeed = 1.0f;
    int _moveIterations = 10;
    // Plain distances, though named as squares.
    float _sqrDistanceFromPlayerToShip = 0.0f;
    float _sqrTargetDistanceFromPlayerToShip = 0.0f;

    eng::Vector3 _startPosition{0.0f};
    eng::Vector3 _endPosition{0.0f};
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;

public:
    static constexpr float StartUpStepLength = 100.0f;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PostStartGame();
    void RefreshShipPosition();
    void IterateMoving(int steps, float speed);

    float LastMeasuredDistance() const { return _sqrDistanceFromPlayerToShip; }
};

}  // namespace game
