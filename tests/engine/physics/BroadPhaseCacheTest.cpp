#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Geometry.h"
#include "tests/engine/physics/PhysicsFixture.h"

// The broad phase keeps each collider's shape and place until its object (or a parent) moves; these are the
// ways such a cache goes stale.
namespace physics_test {
namespace {

struct BroadPhaseCacheTest : PhysicsFixture {
    std::vector<std::string> Touching(Vector3 center, float radius) {
        std::vector<eng::Collider*> results;
        physics.OverlapSphere(center, radius, eng::Layers::AllMask, results);
        return Names(results);
    }
    std::string FirstAlongZ(Vector3 from) {
        eng::RaycastHit hit;
        physics.Raycast(from, {0, 0, 1}, 1000.0f, eng::Layers::AllMask, hit);
        return Name(hit.collider);
    }
};

// Many small moves over many frames, each repairing the sorted order in place, with queries between them.
TEST_F(BroadPhaseCacheTest, IncrementalMovesAgreeWithTestingEveryCollider) {
    std::vector<eng::Collider*> all;
    std::vector<eng::SceneObject*> groups;
    for (int g = 0; g < 6; ++g) groups.push_back(&Place("G" + std::to_string(g), Vector3(0.0f)));
    for (int i = 0; i < 300; ++i) {
        const Vector3 position(tw.random.Range(-100.0f, 100.0f), tw.random.Range(-3.0f, 3.0f),
                               tw.random.Range(-100.0f, 100.0f));
        const std::string name = "C" + std::to_string(i);
        eng::Collider* collider = i % 2 ? static_cast<eng::Collider*>(&Sphere(name, position, tw.random.Range(0.2f, 3.0f)))
                                        : &Box(name, position, {tw.random.Range(0.5f, 5.0f), 1, 2});
        // Some under a parent, so that a parent's move carries them.
        if (i % 5 == 0) collider->Object().SetParent(groups[static_cast<std::size_t>(i / 5) % groups.size()]);
        all.push_back(collider);
    }
    std::vector<eng::Collider*> results;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 12; ++k) {
            auto& transform = all[static_cast<std::size_t>(tw.random.Range(0, 300))]->Object().GetTransform();
            // Mostly small steps, as a swimmer makes; now and then a jump across the scene; a few wide.
            const Vector3 step(tw.random.Range(-2.0f, 2.0f), 0.0f, tw.random.Range(-2.0f, 2.0f));
            transform.SetPosition(k == 0 ? Vector3(tw.random.Range(-100.0f, 100.0f), 0.0f, 0.0f)
                                         : transform.Position() + step);
            if (k == 1) transform.SetLocalScale({round % 2 ? 30.0f : 1.0f, 1.0f, 1.0f});
        }
        groups[static_cast<std::size_t>(round) % groups.size()]->GetTransform().SetPosition(
            {tw.random.Range(-10.0f, 10.0f), 0.0f, tw.random.Range(-10.0f, 10.0f)});
        // Moves are read at the next frame or when asked.
        if (round % 2)
            tw.Frames(1);
        else
            physics.SyncTransforms();
        for (int q = 0; q < 5; ++q) {
            const Vector3 center(tw.random.Range(-110.0f, 110.0f), 0.0f, tw.random.Range(-110.0f, 110.0f));
            const float radius = tw.random.Range(1.0f, 30.0f);
            physics.OverlapSphere(center, radius, eng::Layers::AllMask, results);
            std::vector<eng::Collider*> expected;
            for (eng::Collider* collider : all) {
                const eng::WorldShape shape = collider->ComputeWorldShape();
                Vector3 onQuery, onShape;
                if (shape.kind == eng::ShapeKind::Round) {
                    eng::geometry::ClosestSegmentSegment(center, center, shape.a, shape.b, onQuery, onShape);
                    if (glm::length(onQuery - onShape) <= radius + shape.radius) expected.push_back(collider);
                } else if (eng::geometry::ClosestSegmentBox(center, center, shape.center, shape.rotation,
                                                            shape.halfExtents, onQuery, onShape) <= radius) {
                    expected.push_back(collider);
                }
            }
            ASSERT_EQ(Names(results), Names(expected)) << "query " << q;
        }
    }
}

TEST_F(BroadPhaseCacheTest, AColliderMovedWhileSwitchedOffIsFoundWhereItNowIs) {
    struct Case {
        const char* name;
        bool byObject;
        bool moveParent;
    };
    const Case cases[] = {
        {"collider disabled, own move", false, false},
        {"collider disabled, parent moved", false, true},
        {"object deactivated, own move", true, false},
        {"object deactivated, parent moved", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        auto& parent = scene.Place("Parent", {0, 0, 0});
        auto& box = scene.Box("Box", {0, 0, 10}, {1, 1, 1});
        box.Object().SetParent(&parent);
        scene.tw.Frames(1);
        eng::RaycastHit hit;
        ASSERT_TRUE(scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, eng::Layers::AllMask, hit));
        if (c.byObject)
            box.Object().SetActive(false);
        else
            box.SetEnabled(false);
        scene.tw.Frames(1);
        if (c.moveParent)
            parent.GetTransform().SetPosition({0, 0, 20});
        else
            box.Object().GetTransform().SetPosition({0, 0, 30});
        scene.tw.Frames(1);
        EXPECT_FALSE(scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, eng::Layers::AllMask, hit));
        if (c.byObject)
            box.Object().SetActive(true);
        else
            box.SetEnabled(true);
        ASSERT_TRUE(scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, eng::Layers::AllMask, hit));
        EXPECT_NEAR(hit.distance, 29.5f, 1e-4f);
        std::vector<eng::Collider*> results;
        scene.physics.OverlapSphere({0, 0, 10}, 1.0f, eng::Layers::AllMask, results);
        EXPECT_TRUE(results.empty()) << "still found where it was";
    }
}

// An object that moved and then went before the physics read the move: nothing of it is left to find, and
// the others it moved with are current.
TEST_F(BroadPhaseCacheTest, DestroyedObjectsLeaveNothingBehindEvenWithAMovePending) {
    auto& parent = Place("Parent", {0, 0, 0});
    auto& doomed = Box("Doomed", {0, 0, 10}, {1, 1, 1});
    auto& kept = Box("Kept", {5, 0, 10}, {1, 1, 1});
    doomed.Object().SetParent(&parent);
    kept.Object().SetParent(&parent);
    tw.Frames(1);
    parent.GetTransform().SetPosition({0, 0, 5});
    doomed.Object().GetTransform().SetPosition({0, 0, 40});
    tw.world.DestroyImmediate(&doomed.Object());
    EXPECT_EQ(FirstAlongZ({0, 0, 0}), "nothing");
    EXPECT_EQ(FirstAlongZ({5, 0, 0}), "Kept");
    EXPECT_EQ(Touching({5, 0, 15}, 0.2f), std::vector<std::string>{"Kept"});
    EXPECT_EQ(physics.ColliderCount(), 1);
    // The same through a parent destroyed at the end of a frame.
    parent.GetTransform().SetPosition({0, 0, 0});
    tw.world.Destroy(&parent);
    tw.Frames(1);
    EXPECT_EQ(FirstAlongZ({5, 0, 0}), "nothing");
    EXPECT_EQ(physics.ColliderCount(), 0);
}

}  // namespace
}  // namespace physics_test
