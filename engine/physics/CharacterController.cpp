/*
 * Moves an upright capsule through the physics world, one Move call at a time. Move pushes the
 * capsule out of overlaps, tries a step up, across and down, falls back to a plain slide if that
 * fails, settles on terrain and pushes out again. The mover functions work on a local body, and
 * the transform is written once, at the end. Flags, grounded state and velocity describe the last
 * completed Move; its early returns leave them unchanged.
 */
#include "engine/physics/CharacterController.h"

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

void CharacterController::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Field("_radius", _radius);
    visitor.Field("_height", _height);
    visitor.Field("_center", _center);
    visitor.Field("_stepOffset", _stepOffset);
    visitor.Field("_slopeLimit", _slopeLimit);
}

void CharacterController::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CharacterController::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

WorldShape CharacterController::ComputeWorldShape() const {
    const Pose pose = WorldPose();
    // With radius 0.5, height 2 and scale 1, the half segment is 2 * 0.5 - 0.5 = 0.5. A height
    // below the diameter gives 0, which makes the capsule a sphere.
    const float radius = std::max(_radius, 0.0f) * std::max(pose.scale.x, pose.scale.z);
    const float halfSegment = std::max(0.0f, std::abs(_height) * pose.scale.y * 0.5f - radius);
    const Vector3 center = pose.Point(_center);
    // Always upright, whatever the object's rotation.
    const Vector3 up(0.0f, halfSegment, 0.0f);
    return WorldShape::Capsule(center - up, center + up, radius);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!IsActiveAndEnabled()) return CollisionFlags::None;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Error(fmt::format("CharacterController on '{}': the motion is not a number; it stays in place.",
                               Object().Path()));
        return CollisionFlags::None;
    }
    PhysicsWorld& physics = GetWorld().Service<PhysicsWorld>();
    Transform& transform = Object().GetTransform();
    const WorldShape shape = ComputeWorldShape();
    mover::Body body;
    body.center = (shape.a + shape.b) * 0.5f;
    body.halfSegment = (shape.b.y - shape.a.y) * 0.5f;
    body.radius = shape.radius;
    body.layerMask = _collisionMask;
    body.self = &Object();
    const Vector3 start = body.center;
    // The offset from the capsule's center to the object's origin, taken before the body moves so
    // that adding it back at the end carries the object along unchanged.
    const Vector3 pivot = transform.Position() - start;
    // The y of a unit normal is the cosine of its slope: at a limit of 45 degrees, a surface with
    // a y below about 0.707 is too steep.
    const float walkableCos = std::cos(glm::radians(std::clamp(_slopeLimit, 0.0f, 90.0f)));

    mover::Depenetrate(physics, body);
    // Climbing is measured from here, after the push-out, while the velocity is measured from
    // start and so includes it.
    const Vector3 from = body.center;
    const Vector3 lateral(motion.x, 0.0f, motion.z);
    CollisionFlags flags = CollisionFlags::None;
    bool stepped = false;
    if (glm::length(lateral) > 1e-6f && _stepOffset > 0.0f) {
        // Up by the step offset, across, then down again: a step lower than the offset is climbed.
        const float rise = std::max(motion.y, 0.0f);
        const float fall = std::max(-motion.y, 0.0f);
        CollisionFlags stepFlags = mover::Vertical(physics, body, _stepOffset + rise, nullptr);
        // Bumping into a ceiling counts only when the caller asked to rise.
        if (rise <= 0.0f) stepFlags = CollisionFlags::None;
        const float lifted = body.center.y - from.y;
        stepFlags |= mover::Slide(physics, body, lateral, walkableCos, nullptr);
        // Takes back the lift really gained, less the rise asked for, and adds the fall. With an
        // offset of 0.3 and motion.y of -0.1 the drop is 0.4; if a ceiling stops the lift at 0.1,
        // it is 0.2.
        const float drop = std::max(lifted - rise, 0.0f) + fall;
        mover::Contacts down;
        stepFlags |= mover::Vertical(physics, body, -drop, &down);
        const Vector3* landing = nullptr;
        for (int i = 0; i < down.count; ++i)
            if (mover::Classify(down.normals[i]) == CollisionFlags::Below) landing = &down.surfaces[i];
        // Landing higher on a surface too steep to walk would be climbing it.
        if (landing && landing->y < walkableCos && body.center.y > from.y + 1e-4f) {
            // The attempt's flags are dropped and stepped stays false, so the plain slide below
            // starts again from the same place.
            body.center = from;
        } else {
            flags = stepFlags;
            stepped = true;
        }
    }
    if (!stepped) {
        flags |= mover::Slide(physics, body, lateral, walkableCos, nullptr);
        flags |= mover::Vertical(physics, body, motion.y, nullptr);
    }

    float resting;
    Vector3 terrainNormal;
    if (physics.RestingHeight(body.LowerCap(), body.radius, body.layerMask, body.self, resting,
                              terrainNormal)) {
        // Terrain too steep to walk holds back the uphill part of the move.
        if (resting > body.LowerCap().y + 1e-4f && terrainNormal.y < walkableCos) {
            const Vector3 downhill(terrainNormal.x, 0.0f, terrainNormal.z);
            if (glm::length(downhill) > 1e-6f) {
                const Vector3 uphill = -glm::normalize(downhill);
                // Only progress against the slope is taken back, and only horizontally; movement
                // across or down the slope stays.
                const float climbed = glm::dot(body.center - from, uphill);
                if (climbed > 0.0f) body.center -= uphill * climbed;
            }
        }
        if (mover::StandOnTerrain(physics, body, terrainNormal)) flags |= CollisionFlags::Below;
    }
    mover::Depenetrate(physics, body);

    transform.SetPosition(body.center + pivot);
    // Brings the collider up to date now, so that a query later in the same frame finds it at its
    // new place.
    physics.SyncObject(Object());
    const float deltaTime = GetWorld().GetClock().DeltaTime();
    _velocity = deltaTime > 0.0f ? (body.center - start) / deltaTime : Vector3(0.0f);
    _flags = flags;
    _isGrounded = HasFlag(flags, CollisionFlags::Below);
    return flags;
}

}  // namespace eng
