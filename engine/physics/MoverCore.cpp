/*
 * Moves a capsule by repeated sweeps: each goes up to the first contact, and what is left of the
 * motion is bent along the surface met. Slide does this in any direction, Vertical until it meets
 * ground or a ceiling. Depenetrate and StandOnTerrain correct the position directly, the latter
 * for heightfields, which SweepRound skips. Of the body, they change only its center.
 */
#include "engine/physics/MoverCore.h"

#include <cmath>

namespace eng::mover {

// A normal.y of 0.1 belongs to a face about 84 degrees steep, so Below does not mean walkable;
// Slide judges that by walkableCos.
CollisionFlags Classify(Vector3 normal) {
    if (normal.y >= 0.1f) return CollisionFlags::Below;
    if (normal.y <= -0.1f) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

CollisionFlags Slide(const PhysicsWorld& physics, Body& body, Vector3 motion, float walkableCos,
                     Contacts* contacts) {
    CollisionFlags flags = CollisionFlags::None;
    Vector3 remaining = motion;
    Vector3 previous(0.0f);
    bool hasPrevious = false;
    for (int i = 0; i < kSlideIterations; ++i) {
        if (glm::length(remaining) < 1e-6f) break;
        PhysicsWorld::SweepHit hit;
        if (!physics.SweepRound(body.LowerCap(), body.UpperCap(), body.radius, remaining, kSkin,
                                body.layerMask, body.self, hit)) {
            body.center += remaining;
            break;
        }
        body.center += remaining * hit.fraction;
        flags |= Classify(hit.normal);
        if (contacts) contacts->Add(hit.normal, hit.surfaceNormal);
        Vector3 plane = hit.normal;
        // Too steep to walk on: without the normal's upward part the slide gains no height from
        // the face. With walkableCos 0.7, (0.8, 0.6, 0) becomes (1, 0, 0).
        if (plane.y > 0.0f && plane.y < walkableCos) {
            const Vector3 flat(plane.x, 0.0f, plane.z);
            if (glm::length(flat) > 1e-4f) plane = glm::normalize(flat);
        }
        remaining *= 1.0f - hit.fraction;
        remaining -= plane * glm::dot(remaining, plane);
        // Into a crease between two surfaces: go along it.
        if (hasPrevious && glm::dot(remaining, previous) < 0.0f) {
            // Only the part along the line shared by both planes enters neither of them. Nearly
            // parallel planes have no such line, so the motion ends.
            const Vector3 crease = glm::cross(previous, plane);
            const float length = glm::length(crease);
            remaining =
                length > 1e-4f ? crease / length * glm::dot(remaining, crease / length) : Vector3(0.0f);
        }
        previous = plane;
        hasPrevious = true;
    }
    return flags;
}

CollisionFlags Vertical(const PhysicsWorld& physics, Body& body, float distance, Contacts* contacts) {
    CollisionFlags flags = CollisionFlags::None;
    Vector3 remaining(0.0f, distance, 0.0f);
    for (int i = 0; i < kSlideIterations; ++i) {
        if (glm::length(remaining) < 1e-6f) break;
        PhysicsWorld::SweepHit hit;
        if (!physics.SweepRound(body.LowerCap(), body.UpperCap(), body.radius, remaining, kSkin,
                                body.layerMask, body.self, hit)) {
            body.center += remaining;
            break;
        }
        body.center += remaining * hit.fraction;
        const CollisionFlags touched = Classify(hit.normal);
        flags |= touched;
        if (contacts) contacts->Add(hit.normal, hit.surfaceNormal);
        if (touched != CollisionFlags::Sides) break;
        remaining *= 1.0f - hit.fraction;
        remaining -= hit.normal * glm::dot(remaining, hit.normal);
    }
    return flags;
}

void Depenetrate(const PhysicsWorld& physics, Body& body) {
    body.center += physics.ResolvePenetration(body.LowerCap(), body.UpperCap(), body.radius, kSkin,
                                              body.layerMask, body.self);
}

bool StandOnTerrain(const PhysicsWorld& physics, Body& body, Vector3& normal) {
    const Vector3 bottom = body.LowerCap();
    float resting;
    if (!physics.RestingHeight(bottom, body.radius, body.layerMask, body.self, resting, normal)) return false;
    // resting is a height for the centre of the lower cap, not for its lowest point. A body up to
    // kSkin above it still counts as standing but is not moved.
    if (bottom.y < resting) {
        body.center.y += resting - bottom.y;
        return true;
    }
    return bottom.y <= resting + kSkin;
}

}  // namespace eng::mover
