/*
 * Checks which colliders a sphere or a box touches, first against one collider of each shape with
 * queries just inside and just outside contact, then by layer mask and trigger choice. Further
 * tests cover how results are delivered, in a vector that is refilled or in a buffer of fixed
 * size. A randomised scene compares the broad phase with a plain loop over all colliders. Names
 * turns results into lists that can be compared whatever order the query found them in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Geometry.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// One of each shape, spread along X so that each query below touches only what it names.
struct OverlapShapesTest : PhysicsFixture {
    // Box sizes are full edge lengths, so the first box reaches from -1 to 1. The heightfield
    // spans x = 36 to 44 and climbs 0.25 per unit from y = -3, which puts it at -2 where x = 40.
    OverlapShapesTest() {
        Box("Box", {0, 0, 0}, {2, 2, 2});
        Box("TurnedBox", {10, 0, 0}, {2, 2, 2}, 0, {0, 45, 0});
        Sphere("Sphere", {20, 0, 0}, 1.0f);
        Capsule("Capsule", {30, 0, 0}, 0.5f, 4.0f);
        Terrain("Floor", {36, -3, -4}, 9, 1.0f, [](int x, int z) { return 0.25f * x; });
    }
    std::vector<eng::Collider*> results;
};

TEST_F(OverlapShapesTest, SpheresTouchEachShape) {
    struct Case {
        Vector3 center;
        float radius;
        std::vector<std::string> expected;
    };
    // A box of half width 1 turned by 45 degrees reaches this far along X, so its corner edge is
    // at 10 + root2.
    const float root2 = std::sqrt(2.0f);
    // Cases come in pairs around the moment of contact. From (2.6, 2.6) to the box's edge at (1,
    // 1) is 1.6 * root2, about 2.26, so a radius of 1 misses and 2.3 reaches. A test against
    // bounds grown by the radius would be too generous at such a corner.
    const Case cases[] = {
        {{0, 0, 1.9f}, 1.0f, {"Box"}},
        {{2.6f, 2.6f, 0}, 1.0f, {}},  // beyond the box's corner edge
        {{2.6f, 2.6f, 0}, 2.3f, {"Box"}},
        {{10 + root2 + 0.9f, 0, 0}, 1.0f, {"TurnedBox"}},  // at its corner
        {{10 + root2 + 1.1f, 0, 0}, 1.0f, {}},
        {{20, 0, 2.4f}, 1.5f, {"Sphere"}},
        {{20, 0, 2.6f}, 1.5f, {}},
        {{30, 2.9f, 0}, 1.0f, {"Capsule"}},  // over its top cap
        {{30, 3.1f, 0}, 1.0f, {}},
        {{31.4f, 0.5f, 0}, 1.0f, {"Capsule"}},  // beside its body
        {{40, -1.5f, 0}, 0.6f, {"Floor"}},      // the floor is at -2 there
        {{40, -1.3f, 0}, 0.6f, {}},
        {{40, -6, 0}, 0.5f, {"Floor"}},  // under the floor counts as touching it
        {{15, 0, 0}, 6.0f, {"Sphere", "TurnedBox"}},
        {{15, 0, 0}, 15.0f, {"Box", "Capsule", "Sphere", "TurnedBox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.center.x << ", " << c.center.y << ", " << c.center.z << " r " << c.radius);
        const int count = physics.OverlapSphere(c.center, c.radius, eng::Layers::AllMask, results);
        EXPECT_EQ(count, static_cast<int>(results.size()));
        // The expected lists are in alphabetical order, not in order along X or of creation. New
        // cases have to follow that.
        EXPECT_EQ(Names(results), c.expected);
    }
}

TEST_F(OverlapShapesTest, BoxesTouchEachShapeAndTurnWithTheirRotation) {
    // glm's quaternion constructor takes w first, so this is no rotation.
    const glm::quat none(1, 0, 0, 0);
    const glm::quat turned = eng::Transform::FromEuler({0, 45, 0});
    const float root2 = std::sqrt(2.0f);
    struct Case {
        const char* name;
        Vector3 center;
        Vector3 half;
        glm::quat rotation;
        std::vector<std::string> expected;
    };
    // The thin box turned by -45 degrees points its long axis at the origin. Its centre is about
    // 3.54 away, so its end comes to 3.54 - 2.3 = 1.24, inside the corner at 1.41. The two turned
    // boxes meet edge to edge at 1.41 + 0.71, shifted by 0.05 either way. The tilted slab's low
    // end is near x = 41.3, y = -2.05, where the ground is at about -1.68; held level, its
    // underside at -1.4 clears the ground along its whole length.
    const Case cases[] = {
        {"face to face", {1.9f, 0, 0}, {1, 1, 1}, none, {"Box"}},
        {"apart", {2.1f, 0, 0}, {1, 1, 1}, none, {}},
        // Beyond the box's corner a long thin box misses it upright and reaches it turned towards it.
        {"upright beyond the corner", {2.5f, 2.5f, 0}, {0.4f, 2.3f, 0.4f}, none, {}},
        {"turned to the corner",
         {2.5f, 2.5f, 0},
         {0.4f, 2.3f, 0.4f},
         eng::Transform::FromEuler({0, 0, -45}),
         {"Box"}},
        {"edge to turned edge",
         {10 + root2 + 0.5f * root2 - 0.05f, 0, 0},
         {0.5f, 0.5f, 0.5f},
         turned,
         {"TurnedBox"}},
        {"edge to turned edge apart",
         {10 + root2 + 0.5f * root2 + 0.05f, 0, 0},
         {0.5f, 0.5f, 0.5f},
         turned,
         {}},
        {"sphere", {21.9f, 0, 0}, {1, 1, 1}, none, {"Sphere"}},
        {"sphere beside the corner", {21.6f, 1.6f, 0}, {1, 1, 1}, none, {"Sphere"}},
        {"sphere beyond the corner", {21.8f, 1.8f, 0}, {1, 1, 1}, none, {}},
        {"capsule", {30, 2.9f, 0}, {1, 1, 1}, none, {"Capsule"}},
        {"capsule apart", {30, 3.1f, 0}, {1, 1, 1}, none, {}},
        {"floor", {40, -1.6f, 0}, {0.5f, 0.5f, 0.5f}, none, {"Floor"}},
        {"above the floor", {40, -1.2f, 0}, {0.5f, 0.5f, 0.5f}, none, {}},
        // A thin slab over the slope misses it level and dips its low end under the surface when tilted.
        {"level over the floor", {40, -1.3f, 0}, {1.5f, 0.1f, 0.1f}, none, {}},
        {"tilted into the floor",
         {40, -1.3f, 0},
         {1.5f, 0.1f, 0.1f},
         eng::Transform::FromEuler({0, 0, -30}),
         {"Floor"}},
        {"deep under the floor", {40, -20, 0}, {0.5f, 0.5f, 0.5f}, none, {"Floor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes half extents, unlike the fixture's Box, which takes full sizes.
        physics.OverlapBox(c.center, c.half, c.rotation, eng::Layers::AllMask, results);
        EXPECT_EQ(Names(results), c.expected);
    }
}

// Starts with an empty scene, so the counts below include nothing but what the test itself places.
struct OverlapTest : PhysicsFixture {};

TEST_F(OverlapTest, OverlapsFilterByMaskAndTakeTriggersUnlessTold) {
    using eng::Layers;
    Sphere("Fish", {0, 0, 0}, 1.0f, Layers::Fish);
    // Shares the fish layer with a solid collider, so the mask cannot tell the two apart and the
    // trigger argument alone decides.
    Sphere("Flock", {0.5f, 0, 0}, 1.0f, Layers::Fish).SetIsTrigger(true);
    Box("Rock", {-0.5f, 0, 0}, {1, 1, 1}, Layers::Terrain);
    std::vector<eng::Collider*> results;
    const std::uint32_t fish = eng::LayerMask({Layers::Fish});
    physics.OverlapSphere({0, 0, 0}, 2.0f, fish, results);
    EXPECT_EQ(Names(results), (std::vector<std::string>{"Fish", "Flock"}));
    physics.OverlapSphere({0, 0, 0}, 2.0f, fish, results, false);
    EXPECT_EQ(Names(results), (std::vector<std::string>{"Fish"}));
    physics.OverlapBox({0, 0, 0}, {2, 2, 2}, glm::quat(1, 0, 0, 0), Layers::AllMask, results, false);
    EXPECT_EQ(Names(results), (std::vector<std::string>{"Fish", "Rock"}));
    // A mask of 0 matches no layer. The vector still holds two finds from the query before, so
    // this also checks that a query without finds clears it.
    physics.OverlapBox({0, 0, 0}, {2, 2, 2}, glm::quat(1, 0, 0, 0), 0, results);
    EXPECT_TRUE(results.empty());
}

TEST_F(OverlapTest, OverlapsRefillTheCallersBufferInPlace) {
    for (int i = 0; i < 30; ++i) Sphere("S" + std::to_string(i), {i * 0.5f, 0, 0}, 0.4f);
    std::vector<eng::Collider*> results;
    // More room than the 30 finds need, so a change of address or capacity below would mean that a
    // query replaced the buffer instead of reusing it.
    results.reserve(64);
    const auto* storage = results.data();
    EXPECT_EQ(physics.OverlapSphere({7, 0, 0}, 20.0f, eng::Layers::AllMask, results), 30);
    // Centres are 0.5 apart and contact reaches 0.5 + 0.4 = 0.9, which takes in those at 0 and 0.5
    // but not the one at 1.0.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 0.5f, eng::Layers::AllMask, results), 2);
    EXPECT_EQ(physics.OverlapSphere({100, 0, 0}, 0.5f, eng::Layers::AllMask, results), 0);
    EXPECT_EQ(results.data(), storage);
    EXPECT_EQ(results.capacity(), 64u);
}

// Many colliders over a wide area, some wide ones among them: the broad phase must find the same set as
// testing every collider.
TEST_F(OverlapTest, BroadPhaseAgreesWithTestingEveryCollider) {
    std::vector<eng::Collider*> all;
    for (int i = 0; i < 400; ++i) {
        const Vector3 position(tw.random.Range(-200.0f, 200.0f), tw.random.Range(-5.0f, 5.0f),
                               tw.random.Range(-200.0f, 200.0f));
        const std::string name = "C" + std::to_string(i);
        // Tested first, so indices such as 51 and 201 become spheres although they also match the
        // wide case. Five wide boxes remain: 1, 101, 151, 251 and 301.
        if (i % 3 == 0)
            all.push_back(&Sphere(name, position, tw.random.Range(0.2f, 3.0f)));
        else if (i % 50 == 1)
            all.push_back(&Box(name, position, {tw.random.Range(60.0f, 120.0f), 1, 2}));
        else
            all.push_back(&Box(name, position, {tw.random.Range(0.5f, 6.0f), 1, tw.random.Range(0.5f, 6.0f)},
                               0, {0, tw.random.Range(0.0f, 90.0f), 0}));
    }
    // Move and scale some so that the sorted order has to be repaired and some change between narrow and
    // wide.
    for (int i = 0; i < 400; i += 7) {
        all[i]->Object().GetTransform().SetPosition({tw.random.Range(-200.0f, 200.0f), 0.0f, 0.0f});
        // Stretches narrow colliders up to twentyfold, enough to make wide ones of some.
        if (i % 2 == 0) all[i]->Object().GetTransform().SetLocalScale({20, 1, 1});
    }
    // Does the reverse: boxes 60 to 120 long shrink to between 6 and 12.
    for (int i = 1; i < 400; i += 50) all[i]->Object().GetTransform().SetLocalScale({0.1f, 1, 1});
    // Hands over the pending moves at once. The expected side reads the transforms directly, so
    // without this the two could describe different moments.
    physics.SyncTransforms();
    std::vector<eng::Collider*> results;
    for (int q = 0; q < 60; ++q) {
        const Vector3 center(tw.random.Range(-220.0f, 220.0f), 0.0f, tw.random.Range(-220.0f, 220.0f));
        const float radius = tw.random.Range(1.0f, 40.0f);
        physics.OverlapSphere(center, radius, eng::Layers::AllMask, results);
        std::vector<eng::Collider*> expected;
        for (eng::Collider* collider : all) {
            // Computed afresh from the collider, so the comparison does not lean on anything the
            // broad phase has stored.
            const eng::WorldShape shape = collider->ComputeWorldShape();
            Vector3 onQuery, onShape;
            if (shape.kind == eng::ShapeKind::Round) {
                // Passing the centre twice makes a segment of no length, that is a point. Round
                // shapes are a segment a to b with a radius, so contact is the distance to that
                // segment against the sum of both radii.
                eng::geometry::ClosestSegmentSegment(center, center, shape.a, shape.b, onQuery, onShape);
                if (glm::length(onQuery - onShape) <= radius + shape.radius) expected.push_back(collider);
            } else if (eng::geometry::ClosestSegmentBox(center, center, shape.center, shape.rotation,
                                                        shape.halfExtents, onQuery, onShape) <= radius) {
                expected.push_back(collider);
            }
        }
        EXPECT_EQ(Names(results), Names(expected)) << "query " << q;
    }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

struct OverlapNonAllocTest : PhysicsFixture {};

// The radar's query: a fixed buffer, a mask, triggers included or not.
TEST_F(OverlapNonAllocTest, AFixedBufferTakesAtMostItsSizeByMaskAndTriggerMode) {
    using eng::Layers;
    // The marks lie from x = 0 to 5.9, well within 10 of the query's centre at 3. With the solid
    // sphere that makes 61 finds on the radar layer.
    for (int i = 0; i < 60; ++i)
        Sphere("Mark" + std::to_string(i), {static_cast<float>(i) * 0.1f, 0, 0}, 0.5f, Layers::Radar)
            .SetIsTrigger(true);
    Sphere("Solid", {1, 0, 0}, 0.5f, Layers::Radar);
    Sphere("Rock", {2, 0, 0}, 0.5f, Layers::Default);
    const std::uint32_t radar = eng::LayerMask({Layers::Radar});
    struct Case {
        const char* name;
        std::size_t capacity;
        std::uint32_t mask;
        bool triggers;
        int expected;
    };
    // The first case has 61 finds for 50 places and must stop at 50 rather than write past the
    // end. With triggers left out the solid sphere is the one find.
    const Case cases[] = {
        {"more than fit: the buffer's size", 50, radar, true, 50},
        {"room for all", 80, radar, true, 61},
        {"triggers left out", 50, radar, false, 1},
        {"another layer", 50, eng::LayerMask({Layers::Default}), true, 1},
        {"no room", 0, radar, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with null so that a place the query wrote can be told from one it left alone.
        std::vector<eng::Collider*> buffer(c.capacity, nullptr);
        const int count = physics.OverlapSphereNonAlloc({3, 0, 0}, 10.0f, c.mask, buffer, c.triggers);
        EXPECT_EQ(count, c.expected);
        for (int i = 0; i < count; ++i) {
            ASSERT_NE(buffer[static_cast<std::size_t>(i)], nullptr);
            EXPECT_TRUE(eng::MaskHasLayer(c.mask, buffer[static_cast<std::size_t>(i)]->Layer()));
        }
        // Places past the count must stay as the caller left them, so callers have to go by the
        // count and not by the buffer's size.
        for (std::size_t i = static_cast<std::size_t>(count); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], nullptr);
    }
    // The same finds as the growing query, in its order.
    std::vector<eng::Collider*> all;
    physics.OverlapSphere({3, 0, 0}, 10.0f, radar, all);
    std::vector<eng::Collider*> buffer(50, nullptr);
    physics.OverlapSphereNonAlloc({3, 0, 0}, 10.0f, radar, buffer);
    // Compares 50 entries. The full list holds 61, so reading that many from it stays within its
    // end, and a short buffer must hold the first finds rather than an arbitrary choice.
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), all.begin()));
}

}  // namespace
}  // namespace physics_test
