/*
 * Builds small physics worlds for the tests: a scene owns a fresh world, and its helpers create an
 * object, pose it, then add and size one collider. The functions that turn colliders into names
 * let a test compare results as text, with a null collider showing up as a word of its own. The
 * scene is a plain struct, so a test can inherit it through the fixture or make a new one per case
 * in a loop.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SwimMovement.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

using eng::Vector3;

// A world with helpers that place one collider per object; poses are set before the collider joins.
struct PhysicsScene {
    testing_support::TestWorld tw;
    // Bound from tw, so it must stay declared after it: members are initialised in declaration
    // order.
    eng::PhysicsWorld& physics = tw.world.Service<eng::PhysicsWorld>();

    eng::SceneObject& Place(const std::string& name, Vector3 position, Vector3 euler = Vector3(0.0f),
                            Vector3 scale = Vector3(1.0f)) {
        eng::SceneObject& object = tw.world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        object.GetTransform().SetLocalScale(scale);
        return object;
    }
    eng::BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0,
                          Vector3 euler = Vector3(0.0f)) {
        auto& box = Place(name, position, euler).AddComponent<eng::BoxCollider>();
        box.SetSize(size);
        box.SetLayer(layer);
        return box;
    }
    eng::SphereCollider& Sphere(const std::string& name, Vector3 position, float radius, int layer = 0) {
        auto& sphere = Place(name, position).AddComponent<eng::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetLayer(layer);
        return sphere;
    }
    // The height includes both round ends: radius 0.5 and height 3 leave a straight part 2 long.
    eng::CapsuleCollider& Capsule(const std::string& name, Vector3 position, float radius, float height,
                                  Vector3 euler = Vector3(0.0f)) {
        auto& capsule = Place(name, position, euler).AddComponent<eng::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        return capsule;
    }
    // A grid whose heights come from fn(column, row).
    template <class Fn>
    eng::HeightfieldCollider& Terrain(const std::string& name, Vector3 position, int resolution,
                                      float cellSize, Fn&& fn) {
        auto& field = Place(name, position).AddComponent<eng::HeightfieldCollider>();
        std::vector<float> heights;
        // Row by row with x fastest, so (x, z) lands at index z * resolution + x; with resolution
        // 5, (1, 2) is entry 11.
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x) heights.push_back(fn(x, z));
        field.SetCellSize(cellSize);
        field.SetHeights(resolution, std::move(heights));
        return field;
    }
    // A floor whose top face is at y = 0.
    eng::BoxCollider& Floor() {
        return Box("Floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(60.0f, 1.0f, 60.0f));
    }
};

inline std::string Name(const eng::Collider* collider) {
    return collider ? collider->Object().Name() : "nothing";
}

// Sorted, so a comparison does not depend on the order in which the colliders were found;
// duplicates stay.
inline std::vector<std::string> Names(const std::vector<eng::Collider*>& colliders) {
    std::vector<std::string> names;
    for (const eng::Collider* collider : colliders) names.push_back(Name(collider));
    std::sort(names.begin(), names.end());
    return names;
}

struct PhysicsFixture : ::testing::Test, PhysicsScene {};

}  // namespace physics_test
