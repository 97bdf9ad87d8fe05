/*
 * Checks that cached world transforms stay equal to values recomputed from the local ones after
 * moves, reparenting and destruction. A small hierarchy is built and read once to fill its caches,
 * then changed, then compared with a matrix composed without any cache. Filling the caches first
 * is essential: a value that was never cached cannot be stale, and a missed invalidation would
 * pass unseen.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/ObjectHandle.h"
#include "engine/scene/World.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Vector3;

// The world matrix composed from the local values up the chain, with no cache in between.
glm::mat4 Composed(const eng::SceneObject& object) {
    // The factors apply from right to left: a point is scaled, then rotated, then moved.
    const eng::Transform& t = object.GetTransform();
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
    // The parent's matrix goes on the left, as it applies after the local one. The recursion ends
    // at a root, whose local matrix is its world matrix.
    return object.Parent() ? Composed(*object.Parent()) * local : local;
}

// Matrix, position and direction are each checked, since a change could leave one of them stale
// while the others are right.
void ExpectCurrent(const eng::SceneObject& object) {
    SCOPED_TRACE(object.Path());
    const glm::mat4 expected = Composed(object);
    const glm::mat4 actual = object.GetTransform().LocalToWorld();
    // glm indexes the column first, so column 3 holds the translation used below.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-4f) << c << "," << r;
    const Vector3 position = object.GetTransform().Position();
    EXPECT_NEAR(position.x, expected[3][0], 1e-4f);
    EXPECT_NEAR(position.y, expected[3][1], 1e-4f);
    EXPECT_NEAR(position.z, expected[3][2], 1e-4f);
    // The world rotation turns +Z as the matrix does (scale aside).
    const Vector3 forward = object.GetTransform().Forward();
    // Column 2 is where the matrix sends +Z. Its length carries the scale, 2 for an object under
    // the doubled mid, so it is normalised before the comparison.
    const Vector3 matrixForward = glm::normalize(Vector3(expected[2]));
    EXPECT_NEAR(forward.x, matrixForward.x, 1e-4f);
    EXPECT_NEAR(forward.y, matrixForward.y, 1e-4f);
    EXPECT_NEAR(forward.z, matrixForward.z, 1e-4f);
}

// A chain root > mid > leaf and a second root, every world value read once so that all of it is cached
// before the change under test.
struct Chain {
    // The world comes first and each parent before its child, because members are initialised in
    // this order and each line uses the ones above.
    testing_support::TestWorld tw;
    eng::SceneObject& root = tw.world.CreateObject("Root");
    eng::SceneObject& mid = tw.world.CreateObject("Mid", &root);
    eng::SceneObject& leaf = tw.world.CreateObject("Leaf", &mid);
    eng::SceneObject& other = tw.world.CreateObject("Other");

    // The turn and the scale make the order of composition matter. The leaf's (1, 0, 0) doubles to
    // (2, 0, 0), moves to (2, 0, 4) in the root's space, turns 30 degrees about Y and ends near
    // (4.73, 2, 5.46) in the world.
    Chain() {
        root.GetTransform().SetLocalPosition({1, 2, 3});
        root.GetTransform().SetEulerAngles({0, 30, 0});
        mid.GetTransform().SetLocalPosition({0, 0, 4});
        mid.GetTransform().SetLocalScale({2, 2, 2});
        leaf.GetTransform().SetLocalPosition({1, 0, 0});
        other.GetTransform().SetLocalPosition({-5, 0, 0});
        other.GetTransform().SetEulerAngles({45, 0, 0});
        Warm();
    }
    // Called for the caching alone; the results are dropped. Matrix and rotation are read
    // separately so that both are filled.
    void Warm() {
        for (eng::SceneObject* object : {&root, &mid, &leaf, &other}) {
            object->GetTransform().LocalToWorld();
            object->GetTransform().Rotation();
        }
    }
};

TEST(TransformCacheTest, WorldValuesFollowEveryChangeAboveThem) {
    struct Case {
        const char* name;
        // Whether the leaf's world position should change: true for a change to one of its current
        // ancestors, false for a plain reparent or a move of a former parent.
        bool leafMoves;
        std::function<void(Chain&)> change;
    };
    const std::vector<Case> cases = {
        {"root moved", true, [](Chain& c) { c.root.GetTransform().SetPosition({7, 0, -2}); }},
        {"root turned", true, [](Chain& c) { c.root.GetTransform().SetRotation(eng::Transform::FromEuler({10, 80, 5})); }},
        {"root scaled", true, [](Chain& c) { c.root.GetTransform().SetLocalScale({3, 1, 0.5f}); }},
        {"mid moved locally", true, [](Chain& c) { c.mid.GetTransform().SetLocalPosition({2, 2, 2}); }},
        {"mid turned locally", true,
         [](Chain& c) { c.mid.GetTransform().SetLocalRotation(eng::Transform::FromEuler({0, 0, 90})); }},
        {"mid moved to another root", false, [](Chain& c) { c.mid.SetParent(&c.other); }},
        {"mid made a root", false, [](Chain& c) { c.mid.SetParent(nullptr); }},
        {"leaf moved under the other root", false, [](Chain& c) { c.leaf.SetParent(&c.other); }},
        {"new parent moved after the reparent", true,
         [](Chain& c) {
             c.leaf.SetParent(&c.other);
             // Caches the leaf under its new parent, so the move below must clear it through the
             // new link.
             c.Warm();
             c.other.GetTransform().SetPosition({0, 9, 0});
         }},
        {"old parent moved after the reparent", false,
         [](Chain& c) {
             c.leaf.SetParent(&c.other);
             // The leaf is cached again here, and the move of its former parent must leave its
             // position alone.
             c.Warm();
             c.mid.GetTransform().SetPosition({0, 9, 0});
         }},
        {"two moves, read between them", true,
         [](Chain& c) {
             c.root.GetTransform().SetPosition({3, 3, 3});
             // Fills the leaf's cache between the moves, so the second move has to clear it again.
             c.leaf.GetTransform().Position();
             c.root.GetTransform().SetPosition({4, 4, 4});
         }},
        {"a parent made between root and leaf", true,
         [](Chain& c) {
             auto& between = c.tw.world.CreateObject("Between", &c.root);
             between.GetTransform().SetLocalPosition({0, 5, 0});
             c.mid.SetParent(&between);
             c.Warm();
             // Between stands at world height 7 and the leaf at 2, five below it. Stretching Y by
             // 4 makes that twenty, so the leaf drops to -13.
             between.GetTransform().SetLocalScale({1, 4, 1});
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Chain chain;
        const Vector3 leafBefore = chain.leaf.GetTransform().Position();
        test.change(chain);
        // The objects that were not changed are checked too, so a change that disturbs another
        // branch is caught.
        for (eng::SceneObject* object : {&chain.root, &chain.mid, &chain.leaf, &chain.other}) ExpectCurrent(*object);
        // A reparent keeps the world pose; a move above the leaf carries it along.
        const float moved = glm::length(chain.leaf.GetTransform().Position() - leafBefore);
        if (test.leafMoves)
            EXPECT_GT(moved, 1e-3f);
        else
            EXPECT_LT(moved, 1e-3f);
    }
}

TEST(TransformCacheTest, ReparentKeepsTheWorldPoseAndChildrenFollowTheNewParent) {
    Chain chain;
    // Kept as a copy, so the changes below cannot alter it.
    const glm::mat4 before = chain.leaf.GetTransform().LocalToWorld();
    chain.mid.SetParent(&chain.other);
    const glm::mat4 after = chain.leaf.GetTransform().LocalToWorld();
    // The tolerance is wider than in ExpectCurrent, as keeping the pose means working out new
    // local values, which adds rounding.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(after[c][r], before[c][r], 1e-3f);
    chain.other.GetTransform().SetPosition({0, 100, 0});
    // Other goes from height 0 to 100 with its turn unchanged, so everything under it rises by
    // exactly that much.
    EXPECT_NEAR(chain.leaf.GetTransform().Position().y - before[3][1], 100.0f, 1e-3f);
    // The old parent no longer carries it.
    chain.root.GetTransform().SetPosition({50, 0, 0});
    ExpectCurrent(chain.leaf);
    // Still 100 and not more: moving the root adds nothing to a leaf that has left it.
    EXPECT_NEAR(chain.leaf.GetTransform().Position().y - before[3][1], 100.0f, 1e-3f);
}

TEST(TransformCacheTest, AMoveClearsTheCacheOfTheWholeSubtreeOnly) {
    Chain chain;
    // Clearing must go down from mid and no further: its parent and the separate root keep their
    // cached values.
    chain.mid.GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(chain.root.GetTransform().WorldCached());
    EXPECT_FALSE(chain.mid.GetTransform().WorldCached());
    EXPECT_FALSE(chain.leaf.GetTransform().WorldCached());
    EXPECT_TRUE(chain.other.GetTransform().WorldCached());
    // Reading the leaf's matrix caches its parents on the way.
    chain.leaf.GetTransform().LocalToWorld();
    EXPECT_TRUE(chain.mid.GetTransform().WorldCached());
    EXPECT_TRUE(chain.leaf.GetTransform().WorldCached());
}

TEST(TransformCacheTest, ChildrenOfADestroyedParentGoWithItAndSiblingsStayCurrent) {
    Chain chain;
    auto& sibling = chain.tw.world.CreateObject("Sibling", &chain.root);
    sibling.GetTransform().SetLocalPosition({0, 0, -3});
    // Taken while the leaf is alive; the reference in the chain must not be used once the leaf is
    // freed, but the handle can still be asked.
    eng::ObjectHandle leafHandle(&chain.leaf);
    chain.tw.Frames(1);
    chain.tw.world.Destroy(&chain.mid);
    // Destroy only marks the object; this frame carries the destruction out, and the leaf goes
    // with its parent.
    chain.tw.Frames(1);
    EXPECT_EQ(leafHandle.Get(), nullptr);
    EXPECT_EQ(chain.tw.world.Find("Root/Mid"), nullptr);
    // The move has to pass through the root's remaining children, with mid already unlinked, and
    // still reach the sibling.
    chain.root.GetTransform().SetPosition({-8, 1, 1});
    ExpectCurrent(sibling);
    ExpectCurrent(chain.root);
}

}  // namespace
