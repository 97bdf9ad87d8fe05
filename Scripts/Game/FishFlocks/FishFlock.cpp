/*
 * Steers one flock by moving a target that its instanced fish follow. A random end point is picked
 * around the flock object's position, the target drifts towards it once per PerSecProcess call,
 * and the result is sent to the fish container, which PerFrameProcess advances. A distance check
 * run from both brings the flock back around the player when it is left behind. PostInit must come
 * first, because it supplies the world that the rest reads, and PostStartGame then fills and
 * places the flock.
 */
#include "Scripts/Game/FishFlocks/FishFlock.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Game/FishFlocks/FishSwimSettings.h"
#include "Scripts/Game/FishFlocks/InstancedFlockingFish.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Rotation.h"
#include "engine/render/RenderView.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

// Drops the height and scales to length 1: (3, 9, 4) gives (0.6, 0, 0.8). A vector with almost no
// flat length gives zero instead of a division by nearly nothing.
eng::Vector3 FlatNormalized(eng::Vector3 v) {
    v.y = 0.0f;
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : eng::Vector3(0.0f);
}

}  // namespace

void FishFlockWorld::HeightLimits(eng::Vector3 point, float margin, float& low, float& high) const {
    if (heightLimits) {
        heightLimits(point, margin, low, high);
        return;
    }
    // Without a callback there is in effect no floor, and the ceiling lies the margin below height
    // 0: a margin of 2 gives -2.
    low = -1.0e6f;
    high = -margin;
}

// Without a random source each draw is 0, so NewEndTarget lands on the centre minus the radius on
// each axis, before the height clamp.
float FishFlockWorld::Value() const {
    return random ? random->Value() : 0.0f;
}

void FishFlock::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_changeTargetPositionCooldown", _changeTargetPositionCooldown);
    visitor.Field("_radius", _radius);
    visitor.Field("_smoothStepValue", _smoothStepValue);
    visitor.Field("_lodDistanceCoeff", _lodDistanceCoeff);
    visitor.Field("_frustumVisibilitySize", _frustumVisibilitySize);
    visitor.Field("_target", _target);
    visitor.Field("_targetEnd", _targetEnd);
    visitor.Field("_swimConfig", _swimConfig);
    visitor.Field("_instancedFishesContainer", _instancedFishesContainer);
    visitor.Field("_playerCollisionChecker", _playerCollisionChecker);
}

void FishFlock::GetBand(eng::Vector3 point, float& lower, float& upper) const {
    _world->HeightLimits(point, TerrainAdditionalHeight, lower, upper);
}

void FishFlock::PostInit(const FishFlockWorld* world) {
    _world = world;
    // Later used as an offset from the player in x and z but as an absolute height in y: origin
    // (30, -8, 10) with the player at (100, 0, 50) gives (130, -8, 60).
    _originPosition = Object().GetTransform().Position();
    _isVisible = false;
    Object().SetActive(false);
}

void FishFlock::PostStartGame() {
    if (!_world || !_instancedFishesContainer) return;
    _instancedFishesContainer->SetRandom(_world->random);
    _instancedFishesContainer->PostStartGame(_swimConfig, _world->CountMultiplier());
    // The callback holds a bare this, so it must not be called once the flock is gone.
    if (_playerCollisionChecker)
        _playerCollisionChecker->SetCollisionAction(
            [this](eng::Vector3 position) { OnPlayerCollision(position); });
    const eng::Vector3 player = _world->PlayerPosition();
    MoveTo(eng::Vector3(player.x + _originPosition.x, _originPosition.y, player.z + _originPosition.z));
    Respawn();
}

// Moves only the centre that end points are picked around; the target and the fish stay put until
// Respawn.
void FishFlock::MoveTo(eng::Vector3 position) {
    Object().GetTransform().SetPosition(position);
}

void FishFlock::SendTargetToFishes() {
    if (!_instancedFishesContainer) return;
    float lower = 0.0f;
    float upper = 0.0f;
    GetBand(_targetPosition, lower, upper);
    _instancedFishesContainer->SetFishedTargetPosition(_targetPosition, lower, upper, _isRunningFromEnemy);
}

void FishFlock::SetVisibility(bool isVisible) {
    _isVisible = isVisible;
    Object().SetActive(isVisible);
    if (!isVisible || !_instancedFishesContainer) return;
    // Sent first, so that the forced step below works with the current target.
    SendTargetToFishes();
    _instancedFishesContainer->ForceProcessNextTarget();
}

void FishFlock::NewEndTarget(eng::Vector3 centre, float radius) {
    eng::Vector3 end;
    // Each axis is drawn separately, so the points fill a box and not a sphere: centre 50, radius
    // 10 and a draw of 0.25 give 45.
    end.x = centre.x - radius + 2.0f * radius * _world->Value();
    end.y = centre.y - radius + 2.0f * radius * _world->Value();
    end.z = centre.z - radius + 2.0f * radius * _world->Value();
    float lower = 0.0f;
    float upper = 0.0f;
    // The band where the target is now, not where the new point lies.
    GetBand(_targetPosition, lower, upper);
    // Where the water is too shallow the band can turn over, and std::clamp needs its low bound
    // first; with lower -1 and upper -3 the height becomes -1.
    end.y = std::clamp(end.y, lower, std::max(lower, upper));
    _targetEndPosition = end;
    if (_targetEnd) _targetEnd->GetTransform().SetPosition(end);
}

void FishFlock::DriftTarget() {
    const float s = _smoothStepValue;
    // With a _smoothStepValue of 2, about half the steps are 4 long and the rest fall between 1
    // and 3.
    const float r1 = _world->Value() * s * 0.5f;
    const float r2 = _world->Value() * s * 0.5f;
    const float u = _world->Value();
    const float step = u < 0.5f ? 2.0f * s : s - r1 + r2;
    float lower = 0.0f;
    float upper = 0.0f;
    GetBand(_targetPosition, lower, upper);
    const eng::Vector3 toEnd = _targetEndPosition - _targetPosition;
    const float distance = glm::length(toEnd);
    // Landing on the end point within one step prevents overshooting, and keeps the division below
    // away from a zero distance.
    if (distance <= step || distance <= 0.0f) {
        _targetPosition = _targetEndPosition;
    } else {
        _targetPosition += toEnd / distance * step;
    }
    // The band was read where the target stood before this step.
    _targetPosition.y = std::clamp(_targetPosition.y, lower, std::max(lower, upper));
    if (_target) {
        eng::Transform& marker = _target->GetTransform();
        marker.SetPosition(_targetPosition);
        const eng::Vector3 look = _targetEndPosition - _targetPosition;
        // At the end point there is no direction to look in, so the marker keeps its last
        // rotation.
        if (glm::dot(look, look) > 0.0f) marker.SetRotation(eng::LookRotation(look));
    }
}

// Starts the flock afresh around its object, with target and end point on the same spot. Callers
// that move the flock do so first, as the object's position is the centre.
void FishFlock::Respawn() {
    NewEndTarget(Object().GetTransform().Position(), _radius);
    _targetPosition = _targetEndPosition;
    if (_target) _target->GetTransform().SetPosition(_targetPosition);
    if (!_instancedFishesContainer) return;
    _instancedFishesContainer->TeleportFishesToPosition(_targetPosition);
    _instancedFishesContainer->PlayDefaultAnimation();
}

void FishFlock::PerSecProcess() {
    if (!_world) return;
    _changeTargetPositionTimer -= 1.0f;
    if (_changeTargetPositionTimer <= 0.0f) {
        // A cooldown of 10 gives a new end point after 10 to 15 calls, one call standing for a
        // second.
        _changeTargetPositionTimer = _changeTargetPositionCooldown + 5.0f * _world->Value();
        NewEndTarget(Object().GetTransform().Position(), _radius);
    }
    DriftTarget();
    SendTargetToFishes();
    // Checked after the send, so the fish hear that the flight is over with the next second's
    // target.
    if (_isRunningFromEnemy) {
        _isRunningFromEnemyTimer -= 1.0f;
        if (_isRunningFromEnemyTimer <= 0.0f) _isRunningFromEnemy = false;
    }
    CheckPlayerDistance();
}

void FishFlock::PerFrameProcess(double time, float deltaTime, const eng::Frustum& frustumPlanes,
                                int /*flockIndex*/) {
    if (!_world || !_instancedFishesContainer) return;
    // A flock of no fish (a small base count at Low) has nothing to show.
    const bool onScreen = _isVisible && _instancedFishesContainer->Count() > 0 &&
                          frustumPlanes.IntersectsBox(_instancedFishesContainer->GetFirstFishPosition(),
                                                      _frustumVisibilitySize);
    _wasOnScreen = onScreen;
    // Called off screen too; the flag tells the container whether the flock can be seen.
    _instancedFishesContainer->PerFrameProcess(time, deltaTime, onScreen);
    CheckPlayerDistance();
}

void FishFlock::CheckPlayerDistance() {
    // Counts calls, not seconds, since the per-second and the per-frame process both come through
    // here.
    --_playerDistanceCheckTimer;
    if (_playerDistanceCheckTimer > 0) return;
    _playerDistanceCheckTimer = PlayerDistanceCheckCooldown;
    const float view = _world->ViewDistance();
    const eng::Vector3 p = _world->PlayerPosition();
    const eng::Vector3 t = _targetPosition;
    const eng::Vector3 o(p.x - t.x, 0.0f, p.z - t.z);
    const float d2 = glm::dot(o, o);
    const float r = view + _radius;
    if (d2 > r * r) {
        // Just past the edge the flock is put on the player's other side, further out it goes back
        // to its origin offset. With view 60 and radius 10 the edge is 70 and this strip ends near
        // 70.2: a target at x 0 with the player at x 70.1 moves to x 140.1.
        if (d2 < r * r + (_radius * 0.5f) * (_radius * 0.5f)) {
            const eng::Vector3 n = FlatNormalized(o);
            MoveTo(eng::Vector3(p.x + r * n.x, t.y, p.z + r * n.z));
        } else {
            MoveTo(eng::Vector3(p.x + _originPosition.x, _originPosition.y, p.z + _originPosition.z));
        }
        Respawn();
    }
    const float lodDistance = view * _lodDistanceCoeff;
    if (_instancedFishesContainer) _instancedFishesContainer->SetUseLod(d2 > lodDistance * lodDistance);
}

void FishFlock::OnPlayerCollision(eng::Vector3 position) {
    if (!_world) return;
    const eng::Vector3 t = _targetPosition;
    const eng::Vector3 a = FlatNormalized(eng::Vector3(t.x - position.x, 0.0f, t.z - position.z));
    const float u1 = _world->Value();
    const float u2 = _world->Value();
    const float u3 = _world->Value();
    const float u4 = _world->Value();
    // Each axis is shifted by a random amount between -1 and 1, so the flight leads roughly, not
    // exactly, away from the contact.
    const eng::Vector3 f = FlatNormalized(eng::Vector3(a.x + u1 - u2, 0.0f, a.z + u3 - u4));
    // A run distance of 9 would put the centre 9 away and scatter the end point by up to 3 on each
    // axis.
    NewEndTarget(t + FromEnemyRunDistance * f, FromEnemyRunDistance / 3.0f);
    _targetPosition = _targetEndPosition;
    if (_target) _target->GetTransform().SetPosition(_targetPosition);
    // Set before the send below, which passes this flag on to the fish.
    _isRunningFromEnemy = true;
    _isRunningFromEnemyTimer = RunningFromEnemyTime;
    SendTargetToFishes();
    if (_instancedFishesContainer) _instancedFishesContainer->ForceProcessNextTarget();
    RunAwayEvent.Raise(position);
}

void FishFlock::OnGeneralQualityChanged() {
    if (!_world || !_instancedFishesContainer) return;
    // Read before the change, since afterwards growth from zero could not be told from ordinary
    // growth.
    const int before = _instancedFishesContainer->FishCount();
    _instancedFishesContainer->ChangeFishedCountByQuality(_world->CountMultiplier());
    // Grown from none, the new fish have no first fish to gather round: they start at the flock's target.
    if (before == 0 && _instancedFishesContainer->FishCount() > 0)
        _instancedFishesContainer->TeleportFishesToPosition(_targetPosition);
}

}  // namespace game
