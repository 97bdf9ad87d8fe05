/*
 * Checks rays against a world of colliders: the distance, point, normal and collider reported,
 * which colliders a ray skips, and how shapes keep up with moved objects. Tables of cases hold
 * values worked out by hand from the geometry, while the bumpy heightfield is compared with a slow
 * march along the ray. Tables that build their own objects make a new scene per case, so nothing
 * is left over from the one before. After moving a collider, a test either syncs the transforms or
 * runs a frame before it casts again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Heights that bilinear interpolation reproduces exactly, so expected values can be written down.
float Saddle(float x, float z) {
    return 0.5f * x - 0.25f * z + 0.1f * x * z;
}

struct RaycastTest : PhysicsFixture {};

// Each case builds one target and states the hit worked out by hand; a zero normal in the table
// means that the normal is not compared.
TEST_F(RaycastTest, HitsEachShapeAtItsSurface) {
    const float root2 = std::sqrt(2.0f);
    struct Case {
        const char* name;
        std::function<void(PhysicsScene&)> build;
        Vector3 origin;
        Vector3 direction;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"box face",
         [](PhysicsScene& s) {
             s.Box("Target", {0, 0, 10}, {2, 2, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         9.0f,
         {0, 0, -1}},
        {"box from above",
         [](PhysicsScene& s) {
             s.Box("Target", {3, 0, 0}, {2, 4, 2});
         },
         {3.5f, 9, 0.5f},
         {0, -1, 0},
         7.0f,
         {0, 1, 0}},
        {"box turned 45 degrees",
         [](PhysicsScene& s) {
             // The near edge stands root2 in front of the centre, at z = 8.586. The ray passes 0.5
             // to its side, where the 45 degree face has receded by the same 0.5, so it hits at
             // 9.086.
             s.Box("Target", {0, 0, 10}, {2, 2, 2}, 0, {0, 45, 0});
         },
         {0.5f, 0, 0},
         {0, 0, 1},
         10.0f - root2 + 0.5f,
         {0.5f * root2, 0, -0.5f * root2}},
        {"scaled box",
         [](PhysicsScene& s) {
             // Scaling z by 4 makes the half depth 2, so the near face moves from 9.5 to 8.
             s.Box("Target", {0, 0, 10}, {1, 1, 1}).Object().GetTransform().SetLocalScale({1, 1, 4});
         },
         {0, 0, 0},
         {0, 0, 1},
         8.0f,
         {0, 0, -1}},
        {"sphere",
         [](PhysicsScene& s) {
             // The direction has length 2, yet the distance stays in world units: 10 - 1.5 = 8.5,
             // not half of that.
             s.Sphere("Target", {0, 0, 10}, 1.5f);
         },
         {0, 0, 0},
         {0, 0, 2},
         8.5f,
         {0, 0, -1}},
        {"scaled sphere",
         [](PhysicsScene& s) {
             // The expected radius is 2: the x scale counts even though the ray runs along z,
             // where the scale is 1. That gives 10 - 2 = 8.
             s.Sphere("Target", {0, 0, 10}, 1.0f).Object().GetTransform().SetLocalScale({2, 1, 1});
         },
         {0, 0, 0},
         {0, 0, 1},
         8.0f,
         {0, 0, -1}},
        {"capsule body",
         [](PhysicsScene& s) {
             s.Capsule("Target", {0, 0, 10}, 0.5f, 3.0f);
         },
         {0, 0.8f, 0},
         {0, 0, 1},
         9.5f,
         {0, 0, -1}},
        {"capsule cap",
         [](PhysicsScene& s) {
             // The upper cap is centred at y = 1, so the ray at 1.2 meets it 0.2 above its centre.
             // The surface there is sqrt(0.25 - 0.04) = 0.458 in front of the axis, and the
             // normal's y is 0.2 / 0.5 = 0.4.
             s.Capsule("Target", {0, 0, 10}, 0.5f, 3.0f);
         },
         {0, 1.2f, 0},
         {0, 0, 1},
         10.0f - std::sqrt(0.25f - 0.04f),
         {0, 0.4f, -std::sqrt(1.0f - 0.16f)}},
        {"capsule on its side",
         [](PhysicsScene& s) {
             // The axis now lies along x with a straight part from -1 to 1, so x = 0.9 still meets
             // the body and not a cap.
             s.Capsule("Target", {0, 0, 10}, 0.5f, 3.0f, {0, 0, 90});
         },
         {0.9f, 0, 0},
         {0, 0, 1},
         9.5f,
         {0, 0, -1}},
        {"capsule end on",
         [](PhysicsScene& s) {
             // The axis lies along the ray, so half the full height counts: 10 - 1.5 = 8.5.
             s.Capsule("Target", {0, 0, 10}, 0.5f, 3.0f, {90, 0, 0});
         },
         {0, 0, 0},
         {0, 0, 1},
         8.5f,
         {0, 0, -1}},
        {"heightfield straight down",
         [](PhysicsScene& s) {
             // World (13, 24.5) is grid (1.5, 2.25) from the corner at (10, 20) with cells of 2.
             // The saddle is 0.525 there, so the surface is at y = -1.475 and the ray from y = 5
             // travels 6.475.
             s.Terrain("Target", {10, -2, 20}, 5, 2.0f, [](int x, int z) { return Saddle(x, z); });
         },
         {13, 5, 24.5f},
         {0, -1, 0},
         7.0f - Saddle(1.5f, 2.25f),
         Vector3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The root at z 10, the middle at the origin (it keeps its world pose), the box at z 20.
        PhysicsScene scene;
        c.build(scene);
        // A second collider well away from the rays, so a cast also has something to reject.
        scene.Box("Elsewhere", {40, 0, 40}, {1, 1, 1});
        scene.physics.SyncTransforms();  // some cases scale after the collider joined
        eng::RaycastHit hit;
        ASSERT_TRUE(scene.physics.Raycast(c.origin, c.direction, 100.0f, eng::Layers::AllMask, hit));
        EXPECT_EQ(Name(hit.collider), "Target");
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance);
        if (c.normal != Vector3(0.0f)) ExpectNear(hit.normal, c.normal);
    }
}

TEST_F(RaycastTest, FindsTheNearestOfTheMaskAndSkipsTriggersUnlessAsked) {
    using eng::Layers;
    // The near faces on the ray are at 2.5 for Zone, 4.5 for Plain, 9.5 for Door and 14.5 for
    // Rock. Aside lies off the line at x = 4, so it must not be found although it comes first in
    // z.
    Box("Plain", {0, 0, 5}, {1, 1, 1}, Layers::Default);
    Box("Door", {0, 0, 10}, {1, 1, 1}, Layers::Interactable);
    Box("Rock", {0, 0, 15}, {1, 1, 1}, Layers::Terrain);
    Sphere("Zone", {0, 0, 3}, 0.5f, Layers::Interactable).SetIsTrigger(true);
    Box("Aside", {4, 0, 1}, {1, 1, 1}, Layers::Interactable);
    struct Case {
        std::uint32_t mask;
        float maxDistance;
        bool hitTriggers;
        const char* expected;
    };
    // A range of 9.4 falls short of Door's face and 9.5 just reaches it, so the range includes its
    // end. An empty mask matches nothing, even with triggers allowed.
    const Case cases[] = {
        {Layers::AllMask, 100, false, "Plain"},
        {Layers::AllMask, 100, true, "Zone"},
        {eng::LayerMask({Layers::Interactable}), 100, false, "Door"},
        {eng::LayerMask({Layers::Interactable}), 100, true, "Zone"},
        {eng::LayerMask({Layers::Terrain}), 100, false, "Rock"},
        {eng::LayerMask({Layers::Terrain, Layers::Interactable}), 100, false, "Door"},
        {eng::LayerMask({Layers::Player, Layers::Fish}), 100, true, "nothing"},
        {0, 100, true, "nothing"},
        {eng::LayerMask({Layers::Interactable}), 9.4f, false, "nothing"},
        {eng::LayerMask({Layers::Interactable}), 9.5f, false, "Door"},
        {eng::LayerMask({Layers::Interactable}), 4.0f, true, "Zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << c.mask << " " << c.maxDistance << " " << c.hitTriggers);
        eng::RaycastHit hit;
        const bool found = physics.Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, hit, c.hitTriggers);
        EXPECT_EQ(found, std::string(c.expected) != "nothing");
        EXPECT_EQ(Name(hit.collider), c.expected);
    }
}

TEST_F(RaycastTest, IgnoresInactiveDisabledAndDestroyedColliders) {
    auto& front = Box("Front", {0, 0, 5}, {1, 1, 1});
    auto& parent = Place("Parent", {0, 0, 0});
    auto& middle = Place("Middle", {0, 0, 8});
    middle.SetParent(&parent);
    middle.AddComponent<eng::SphereCollider>();
    Box("Back", {0, 0, 12}, {1, 1, 1});
    // Uses a new hit per call, so a miss reads as "nothing" and not as the previous result.
    auto first = [&] {
        eng::RaycastHit hit;
        physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, eng::Layers::AllMask, hit);
        return Name(hit.collider);
    };
    EXPECT_EQ(first(), "Front");
    front.SetEnabled(false);
    EXPECT_EQ(first(), "Middle");
    // Switching off the parent also takes its child's collider out of the ray's way.
    parent.SetActive(false);
    EXPECT_EQ(first(), "Back");
    front.SetEnabled(true);
    EXPECT_EQ(first(), "Front");
    // Front has to go as well, or it would hide Middle coming back with its parent.
    front.Object().SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(first(), "Middle");
    tw.world.Destroy(&middle);
    // Destruction is carried out during the frame, so one must run before the checks below.
    tw.Frames(1);
    EXPECT_EQ(first(), "Back");
    // Middle is gone and Front's object is inactive, which leaves Back: colliders of inactive
    // objects are not counted.
    EXPECT_EQ(physics.ColliderCount(), 1);
}

TEST_F(RaycastTest, RaysStartingInsideAColliderPassThroughIt) {
    Box("Around", {0, 0, 0}, {4, 4, 4});
    Sphere("Ahead", {0, 0, 6}, 1.0f);
    eng::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, eng::Layers::AllMask, hit));
    EXPECT_EQ(Name(hit.collider), "Ahead");
    // A zero direction cannot be normalised, so it counts as a miss.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, eng::Layers::AllMask, hit));
    // The same hit held Ahead a moment ago, so a failed cast must clear it.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 0.0f, eng::Layers::AllMask, hit));
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, INFINITY, eng::Layers::AllMask, hit));
}

TEST_F(RaycastTest, MovedCollidersAreFoundAfterASync) {
    auto& box = Box("Box", {0, 0, 5}, {1, 1, 1});
    box.Object().GetTransform().SetPosition({0, 0, 20});
    // No frame runs between the move and the cast, so the new pose has to be read in by hand.
    physics.SyncTransforms();
    eng::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, eng::Layers::AllMask, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    // A new frame reads the poses again without being asked.
    box.Object().GetTransform().SetPosition({0, 0, 30});
    tw.Frames(1);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, eng::Layers::AllMask, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-4f);
}

// A collider that never moves keeps the shape it was placed with; every way its world pose can change (its
// own transform, an ancestor's, a new parent) puts it where it now is.
TEST_F(RaycastTest, ACollidersShapeFollowsEveryChangeOfItsWorldPose) {
    struct Case {
        const char* name;
        std::function<void(eng::SceneObject& root, eng::SceneObject& middle, eng::SceneObject& box,
                           eng::SceneObject& elsewhere)>
            move;
        float distance;
    };
    // The box has half size 0.5 and starts at z 20, 10 ahead of the root. Moving the root from 10
    // to 30 carries it to 40, hence 39.5. Doubling the middle's scale also puts it at 40 but with
    // half size 1, hence 39. Turning the root half round brings it to z 0, around the ray's
    // origin, where the ray passes through it. Under the new parent it keeps z 20 and then moves
    // by 15, hence 34.5.
    const Case cases[] = {
        {"own position", [](auto&, auto&, auto& box, auto&) { box.GetTransform().SetLocalPosition({0, 0, 10}); },
         9.5f},
        {"root position", [](auto& root, auto&, auto&, auto&) { root.GetTransform().SetPosition({0, 0, 30}); },
         39.5f},
        {"middle scale", [](auto&, auto& middle, auto&, auto&) { middle.GetTransform().SetLocalScale(Vector3(2.0f)); },
         39.0f},
        {"root turned half round",
         [](auto& root, auto&, auto&, auto&) { root.GetTransform().SetEulerAngles({0, 180, 0}); }, 0.0f},
        {"new parent, then moved",
         [](auto&, auto&, auto& box, auto& elsewhere) {
             box.SetParent(&elsewhere);
             elsewhere.GetTransform().SetPosition({0, 0, 15});
         },
         34.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The root at z 10, the middle at the origin (it keeps its world pose), the box at z 20.
        PhysicsScene scene;
        eng::SceneObject& root = scene.Place("Root", {0, 0, 10});
        eng::SceneObject& middle = scene.tw.world.CreateObject("Middle", &root);
        eng::SceneObject& elsewhere = scene.Place("Elsewhere", {0, 0, 0});
        auto& box = scene.Box("Box", {0, 0, 20}, {1, 1, 1});
        // The box keeps its world pose on joining the new parent, which is why the first cast
        // still expects 19.5.
        box.Object().SetParent(&middle);
        scene.tw.Frames(1);
        eng::RaycastHit hit;
        ASSERT_TRUE(scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, eng::Layers::AllMask, hit));
        EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
        c.move(root, middle, box.Object(), elsewhere);
        scene.tw.Frames(1);
        const bool found = scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, eng::Layers::AllMask, hit);
        // A distance of 0 in the table stands for an expected miss.
        EXPECT_EQ(found, c.distance > 0.0f);
        if (found) EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
}

TEST_F(RaycastTest, SamplesTheHeightfieldBilinearlyAndClampsAtTheEdges) {
    auto& field = Terrain("Floor", {10, -2, 20}, 5, 2.0f, [](int x, int z) { return Saddle(x, z); });
    struct Case {
        float gridX, gridZ;
        float expectedGridX, expectedGridZ;
    };
    // The expected position is the given one clamped to 0..4 on both axes: (-3, 2) reads the
    // height at (0, 2), and (7, 7) the one at (4, 4).
    const Case cases[] = {
        {0, 0, 0, 0}, {4, 4, 4, 4},  {1.5f, 2.25f, 1.5f, 2.25f}, {3.9f, 0.1f, 3.9f, 0.1f}, {-3, 2, 0, 2},
        {7, 7, 4, 4}, {2, -1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gridX << ", " << c.gridZ);
        const float x = 10.0f + 2.0f * c.gridX;
        const float z = 20.0f + 2.0f * c.gridZ;
        EXPECT_NEAR(field.SampleHeight(x, z), -2.0f + Saddle(c.expectedGridX, c.expectedGridZ), 1e-5f);
    }
    // The slope of the saddle along x and z at grid (1, 3), per world unit.
    const float slopeX = (0.5f + 0.1f * 3.0f) / 2.0f;
    // Dividing by the cell size of 2 turns slopes per cell into slopes per world unit: 0.8 / 2 =
    // 0.4 along x and -0.15 / 2 = -0.075 along z. The normal is then (-0.4, 1, 0.075) scaled to
    // length 1.
    const float slopeZ = (-0.25f + 0.1f * 1.0f) / 2.0f;
    ExpectNear(field.SampleNormal(12.0f, 26.0f), glm::normalize(Vector3(-slopeX, 1.0f, -slopeZ)));
    // Five samples 2 apart make four cells, so x runs from 10 to 18, and the far corner still
    // counts as inside.
    EXPECT_TRUE(field.Contains(18.0f, 28.0f));
    EXPECT_FALSE(field.Contains(18.1f, 28.0f));
}

TEST_F(RaycastTest, HeightfieldRaysHitTheFirstCrossingOfTheSurfaceFromAbove) {
    auto bumps = [](int x, int z) { return 1.5f * std::sin(0.9f * x) * std::cos(0.7f * z) + 0.2f * (x % 3); };
    auto& field = Terrain("Floor", {-8, 0, -8}, 17, 1.0f, bumps);
    int hits = 0;
    for (int i = 0; i < 40; ++i) {
        const float angle = 0.37f * i;
        // The bumps reach at most 1.5 + 0.4 = 1.9 and the origins start at y = 3, so every ray
        // begins above the surface.
        const Vector3 origin(-6.0f + 0.3f * i, 3.0f + 0.05f * i, -7.0f + 0.2f * (i % 7));
        const Vector3 direction =
            glm::normalize(Vector3(std::cos(angle), -0.35f - 0.02f * i, std::sin(angle)));
        SCOPED_TRACE(i);
        // The first point of a fine march that is under the surface.
        float marched = -1.0f;
        for (float t = 0.0f; t <= 30.0f; t += 0.0005f) {
            const Vector3 p = origin + direction * t;
            // Contains is needed because SampleHeight clamps outside the grid and would extend the
            // surface past its edges.
            if (field.Contains(p.x, p.z) && p.y <= field.SampleHeight(p.x, p.z)) {
                marched = t;
                break;
            }
        }
        eng::RaycastHit hit;
        const bool found = physics.Raycast(origin, direction, 30.0f, eng::Layers::AllMask, hit);
        // Misses must agree too: a ray that leaves the grid without crossing the surface may not
        // report a hit.
        ASSERT_EQ(found, marched >= 0.0f);
        if (!found) continue;
        ++hits;
        // The march can overshoot the crossing by about one step of 0.0005, so the tolerance spans
        // four steps.
        EXPECT_NEAR(hit.distance, marched, 2e-3f);
        EXPECT_NEAR(hit.point.y, field.SampleHeight(hit.point.x, hit.point.z), 1e-3f);
        EXPECT_GT(hit.normal.y, 0.0f);
    }
    // Keeps the test from passing with few real comparisons, should most rays miss.
    EXPECT_GE(hits, 15);
    // From under the floor looking up there is nothing to hit.
    eng::RaycastHit hit;
    EXPECT_FALSE(physics.Raycast({0, -5, 0}, {0, 1, 0}, 30.0f, eng::Layers::AllMask, hit));
    // The grid spans -8 to 8, so a ray straight down at x = 30 passes beside it.
    EXPECT_FALSE(physics.Raycast({30, 5, 0}, {0, -1, 0}, 30.0f, eng::Layers::AllMask, hit));
}

}  // namespace
}  // namespace physics_test
