#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"

namespace eng {

// An axis-aligned box in world space.
struct Aabb {
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    static Aabb Around(Vector3 a, Vector3 b) { return {glm::min(a, b), glm::max(a, b)}; }
    Aabb Expanded(float margin) const { return {min - Vector3(margin), max + Vector3(margin)}; }
    Aabb Union(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
               min.z <= other.max.z && max.z >= other.min.z;
    }
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    // Whether the segment origin + direction * [0, length] touches the box.
    bool SegmentHits(Vector3 origin, Vector3 direction, float length) const;
};

// Spheres and capsules are "round": a segment swept by a radius (a sphere's segment has no length).
// A heightfield keeps its bounds in center and halfExtents; its surface lives on its collider.
enum class ShapeKind : std::uint8_t { Round, Box, Heightfield };

// A collider's shape in world space, as the queries see it.
struct WorldShape {
    ShapeKind kind = ShapeKind::Round;
    Vector3 a{0.0f};
    Vector3 b{0.0f};
    float radius = 0.0f;
    Vector3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 halfExtents{0.0f};

    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 a, Vector3 b, float radius);
    static WorldShape Box(Vector3 center, glm::quat rotation, Vector3 halfExtents);
    static WorldShape HeightfieldBounds(const Aabb& bounds);

    Aabb Bounds() const;
};

}  // namespace eng
