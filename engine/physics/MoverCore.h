#pragma once

#include <cstdint>

#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"

// Collide-and-slide for the two movers. Internal to the physics library.
namespace eng::mover {

// How far movers stay from what they touch, so that the next sweep starts clear.
constexpr float kSkin = 0.01f;
constexpr int kSlideIterations = 4;

// An upright capsule (a sphere when halfSegment is 0) and what it collides with.
struct Body {
    Vector3 center{0.0f};
    float halfSegment = 0.0f;
    float radius = 0.5f;
    std::uint32_t layerMask = 0xffffffffu;
    const SceneObject* self = nullptr;

    // Centres of the two caps.
    Vector3 LowerCap() const { return center - Vector3(0.0f, halfSegment, 0.0f); }
    Vector3 UpperCap() const { return center + Vector3(0.0f, halfSegment, 0.0f); }
};

// What a move touched, in order: the contact normals and the faces touched (see SweepHit).
struct Contacts {
    static constexpr int kMax = 8;
    Vector3 normals[kMax];
    Vector3 surfaces[kMax];
    int count = 0;
    void Add(Vector3 normal, Vector3 surface) {
        if (count == kMax) return;
        normals[count] = normal;
        surfaces[count++] = surface;
    }
};

CollisionFlags Classify(Vector3 normal);

// Sweeps and slides along what it meets. With walkableCos above -1, surfaces steeper than that count as
// walls: the motion slides along them without climbing.
CollisionFlags Slide(const PhysicsWorld& physics, Body& body, Vector3 motion, float walkableCos,
                     Contacts* contacts);
// Straight up or down until something is landed on or bumped into; edges only grazed are slipped past.
CollisionFlags Vertical(const PhysicsWorld& physics, Body& body, float distance, Contacts* contacts);
void Depenetrate(const PhysicsWorld& physics, Body& body);
// Lifts the body onto the heightfields under it; true when it stands on one.
bool StandOnTerrain(const PhysicsWorld& physics, Body& body, Vector3& normal);

}  // namespace eng::mover
