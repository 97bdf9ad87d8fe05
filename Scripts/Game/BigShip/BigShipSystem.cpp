/*
 * Moves one scene object step by step between two fixed points, measuring its distance to the
 * player after each step and stopping near the wanted one. Init must run first, since it stores
 * the player system and both end positions. PostStartGame then makes the long approach, and
 * RefreshShipPosition the later corrections through the same loop.
 */
#include "Scripts/Game/BigShip/BigShipSystem.h"

#include <cmath>

#include "Scripts/Game.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {

eng::Vector3 MoveTowards(eng::Vector3 from, eng::Vector3 to, float step) {
    const eng::Vector3 delta = to - from;
    const float distance = glm::length(delta);
    // Landing exactly on the goal avoids overshoot, and the zero test keeps the division below off
    // a zero length.
    if (distance <= step || distance == 0.0f) return to;
    return from + delta / distance * step;
}

}  // namespace

void BigShipSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_isActive", _isActive);
    visitor.Field("_shipTransform", _shipTransform);
    visitor.Field("_startPoint", _startPoint);
    visitor.Field("_endPoint", _endPoint);
    visitor.Field("_targetDistanceFromPlayerToShip", _targetDistanceFromPlayerToShip);
    visitor.Field("_moveShipSpeed", _moveShipSpeed);
    visitor.Field("_moveIterations", _moveIterations);
}

void BigShipSystem::Init(Game& game) {
    _playerCharacterSystem = game.GetPlayerCharacterSystem();
    if (_isActive && (!_shipTransform || !_startPoint || !_endPoint)) {
        eng::Log::Error("BigShipSystem. The ship or an end of its line is not set; the ship stays where it is");
        _isActive = false;
    }
    if (_startPoint) _startPosition = _startPoint->GetTransform().Position();
    if (_endPoint) _endPosition = _endPoint->GetTransform().Position();
}

void BigShipSystem::PostStartGame() {
    if (!_isActive) return;
    // Long steps first, fine ones after: with the default 10 iterations, up to 20 steps of 100
    // units, then up to 50 at the ship's own speed.
    IterateMoving(2 * _moveIterations, StartUpStepLength);
    IterateMoving(5 * _moveIterations, _moveShipSpeed);
}

void BigShipSystem::RefreshShipPosition() {
    if (_isActive) IterateMoving(_moveIterations, _moveShipSpeed);
}

void BigShipSystem::IterateMoving(int steps, float speed) {
    if (!_shipTransform || !_playerCharacterSystem) return;
    const float target = _targetDistanceFromPlayerToShip;
    _sqrTargetDistanceFromPlayerToShip = target;
    const eng::Vector3 player = _playerCharacterSystem->PlayerPosition();
    eng::Vector3 position = _shipTransform->GetTransform().Position();
    const float d0 = glm::length(position - player);
    _sqrDistanceFromPlayerToShip = d0;
    // Within one step of the target the ship rests; otherwise it could swing back and forth.
    if (std::abs(d0 - target) < speed) return;
    const bool tooNear = d0 < target;
    // The end point is the way out and the start point the way in, which relies on the end lying
    // farther from the player.
    const eng::Vector3 goal = tooNear ? _endPosition : _startPosition;
    for (int i = 0; i < steps; ++i) {
        position = MoveTowards(position, goal, speed);
        const float d = glm::length(position - player);
        _sqrDistanceFromPlayerToShip = d;
        if (tooNear ? d > target : d < target + speed) break;
    }
    if (steps >= 1) _shipTransform->GetTransform().SetPosition(position);
}

}  // namespace game
