/*
 * Each frame this code eases a stored velocity towards the last request, clamps it, sweeps a
 * sphere through the physics world and writes the resulting position back to the object. Move only
 * records the request; Update keeps following it until another replaces it. Contacts from the
 * slide and the terrain test then cut the velocity, so the next frame starts from what the
 * surroundings allowed.
 */
#include "engine/physics/SwimMovement.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/physics/MoverCore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Lands exactly on target once it is within maxStep, so the easing does not overshoot; the
// tiny-length test also keeps the division away from zero. From (0, 0, 0) towards (5, 0, 0) with a
// step of 0.4 the result is (0.4, 0, 0).
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep) {
    const Vector3 change = target - current;
    const float length = glm::length(change);
    if (length <= maxStep || length < 1e-7f) return target;
    return current + change * (maxStep / length);
}

}  // namespace

void SwimMovement::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_maxFallSpeed", _maxFallSpeed);
    visitor.Field("_maxLateralSpeed", _maxLateralSpeed);
    visitor.Field("_maxRiseSpeed", _maxRiseSpeed);
    visitor.Field("_acceleration", _acceleration);
    visitor.Field("_braking", _braking);
    visitor.Field("_radius", _radius);
}

// A rejected request leaves the previous one in force. A negative speed limit counts as 0, which
// makes Update brake towards rest.
void SwimMovement::Move(Vector3 desiredVelocity, float maxDesiredSpeed, bool lateralOnly) {
    if (!Finite(desiredVelocity) || !std::isfinite(maxDesiredSpeed)) {
        Log::Error(fmt::format("SwimMovement on '{}': the requested velocity is not a number; it is ignored.",
                               Object().Path()));
        return;
    }
    _desiredVelocity = desiredVelocity;
    _maxDesiredSpeed = std::max(maxDesiredSpeed, 0.0f);
    _lateralOnly = lateralOnly;
}

void SwimMovement::SetMaxFallSpeed(float speed) {
    _maxFallSpeed = std::max(speed, 0.0f);
}

void SwimMovement::SetMaxLateralSpeed(float speed) {
    _maxLateralSpeed = std::max(speed, 0.0f);
}

void SwimMovement::SetMaxRiseSpeed(float speed) {
    _maxRiseSpeed = std::max(speed, 0.0f);
}

void SwimMovement::SetVelocity(Vector3 velocity) {
    if (Finite(velocity)) _velocity = velocity;
}

// x and z share one limit and are scaled together, so the heading is kept. With all limits at 5,
// (6, -8, 8) has a lateral speed of 10 and becomes (3, -5, 4). The limits are floored at 0 here
// too, because VisitFields reaches the fields without going through the setters.
Vector3 SwimMovement::ClampToLimits(Vector3 velocity) const {
    const float lateral = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    const float maxLateral = std::max(_maxLateralSpeed, 0.0f);
    if (lateral > maxLateral) {
        const float scale = lateral > 0.0f ? maxLateral / lateral : 0.0f;
        velocity.x *= scale;
        velocity.z *= scale;
    }
    velocity.y = std::clamp(velocity.y, -std::max(_maxFallSpeed, 0.0f), std::max(_maxRiseSpeed, 0.0f));
    return velocity;
}

void SwimMovement::Update(float deltaTime) {
    // The negated test turns away NaN as well as zero and negative steps.
    if (!(deltaTime > 0.0f)) return;
    Vector3 desired = _desiredVelocity;
    const float speed = glm::length(desired);
    if (speed > _maxDesiredSpeed) desired *= speed > 0.0f ? _maxDesiredSpeed / speed : 0.0f;
    desired = ClampToLimits(desired);
    if (_lateralOnly) desired.y = _velocity.y;
    // In lateral-only mode a diver that is still rising or sinking counts as resting when no
    // sideways motion is asked for, so braking applies.
    const bool resting = _lateralOnly ? glm::length(Vector3(desired.x, 0.0f, desired.z)) < 1e-4f
                                      : glm::length(desired) < 1e-4f;
    const float rate = std::max(resting ? _braking : _acceleration, 0.0f);
    _velocity = ClampToLimits(MoveTowards(_velocity, desired, rate * deltaTime));

    PhysicsWorld& physics = GetWorld().Service<PhysicsWorld>();
    Transform& transform = Object().GetTransform();
    // The mover works on this local body; the object's transform is not written until the move is
    // complete.
    mover::Body body;
    body.center = transform.Position();
    body.radius = std::max(_radius, 0.0f);
    body.layerMask = _collisionMask;
    body.self = &Object();
    mover::Depenetrate(physics, body);
    mover::Contacts contacts;
    CollisionFlags flags = mover::Slide(physics, body, _velocity * deltaTime, -1.0f, &contacts);
    Vector3 terrainNormal;
    if (mover::StandOnTerrain(physics, body, terrainNormal)) {
        flags |= CollisionFlags::Below;
        contacts.Add(terrainNormal, terrainNormal);
    }
    mover::Depenetrate(physics, body);
    // What stopped the diver takes that part of its velocity.
    for (int i = 0; i < contacts.count; ++i) {
        // Just the part heading into the surface is removed, so motion along it survives. Velocity
        // (3, -2, 0) against normal (0, 1, 0) gives -2 here and leaves (3, 0, 0).
        const float into = glm::dot(_velocity, contacts.normals[i]);
        if (into < 0.0f) _velocity -= contacts.normals[i] * into;
    }
    _flags = flags;
    transform.SetPosition(body.center);
    physics.SyncObject(Object());
}

}  // namespace eng
