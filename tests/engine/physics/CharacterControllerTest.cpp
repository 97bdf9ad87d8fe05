/*
 * Orders a walking capsule to move and compares where it ends, what it reports as touched and
 * whether it counts as grounded. The main fixture gives a floor and one walker resting a skin's
 * width above it. The walker's position carries over from move to move, so the order of calls
 * within a test matters. Tests that vary a step or a ramp build a new scene per case instead, and
 * the heightfield tests have no flat floor. Expected positions are the obstacle's face less the
 * walker's radius or half height, less the skin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using eng::CollisionFlags;
using eng::HasFlag;

// The gap the controller keeps between its surface and whatever stops it. The expected positions
// subtract it, so it has to agree with the controller's own gap to within the 2e-3 tolerances.
constexpr float kSkin = 0.01f;

// A walker (radius 0.5, height 2, centred on its object) standing on a floor whose top is at y = 0.
struct CharacterControllerTest : PhysicsFixture {
    eng::CharacterController* walker = nullptr;

    // The floor's top is at 0 and half the walker's height is 1, so a centre at 1 + kSkin starts
    // it at rest, neither falling nor overlapping.
    CharacterControllerTest() {
        Floor();
        walker = &Place("Walker", {0, 1 + kSkin, 0}).AddComponent<eng::CharacterController>();
    }
    Vector3 Position() const { return walker->Object().GetTransform().Position(); }
    // Holds while the capsule is centred on its object. After SetCenter the feet are elsewhere, so
    // the test that calls it reads Position instead.
    float Feet() const { return Position().y - 1.0f; }
    // Walks in small steps, as frames would.
    CollisionFlags Walk(Vector3 total, int steps) {
        // Overwritten by each step, so the caller gets the flags of the last small move and not a
        // union of them all.
        CollisionFlags flags = CollisionFlags::None;
        for (int i = 0; i < steps; ++i) flags = walker->Move(total / static_cast<float>(steps));
        return flags;
    }
};

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Box("Wall", {2, 1, 0}, {1, 4, 40});  // its face at x = 1.5
    // Unhindered this would end at x = 3. The wall stops the centre at 1.5 - 0.5 - 0.01 = 0.99,
    // while the full 2 along z must survive the slide.
    const CollisionFlags flags = walker->Move({3, 0, 2});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(walker->IsGrounded());
    EXPECT_NEAR(Position().x, 1.5f - 0.5f - kSkin, 2e-3f);
    EXPECT_NEAR(Position().z, 2.0f, 2e-3f);  // the part along the wall is kept
    EXPECT_NEAR(Feet(), kSkin, 2e-3f);

    // Pressing on into the wall in frames slides the same way and never enters it.
    Walk({4, 0, -6}, 30);
    EXPECT_NEAR(Position().x, 1.5f - 0.5f - kSkin, 2e-3f);
    // From z = 2, thirty steps of -0.2 add up to -6 and end at -4, so no step may lose sideways
    // travel to the contact.
    EXPECT_NEAR(Position().z, -4.0f, 2e-3f);
}

TEST_F(CharacterControllerTest, SlidesIntoTheCornerOfTwoWallsAndStaysThere) {
    Box("East", {2, 1, 0}, {1, 4, 40});
    Box("North", {0, 1, 3}, {40, 4, 1});  // its face at z = 2.5
    Walk({5, 0, 5}, 20);
    EXPECT_NEAR(Position().x, 1.0f - kSkin, 2e-3f);
    EXPECT_NEAR(Position().z, 2.0f - kSkin, 2e-3f);
    const Vector3 before = Position();
    // Both directions are now blocked. A solver that slid from one wall into the other and back
    // would show up here as a drift.
    walker->Move({1, 0, 1});
    EXPECT_NEAR(glm::length(Position() - before), 0.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, StopsOnABoxBelowAndUnderACeiling) {
    Box("Crate", {6, 0.5f, 0}, {2, 1, 2});  // its top at y = 1
    walker->Object().GetTransform().SetPosition({6, 6, 0});
    CollisionFlags flags = walker->Move({0, -20, 0});
    // Compared for equality, so a stray Sides flag from the crate's edges would fail too.
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_TRUE(walker->IsGrounded());
    EXPECT_NEAR(Position().y, 2.0f + kSkin, 2e-3f);

    // Added after the landing, since the walker was dropped from y = 6 and would have met it on
    // the way. The centre must stop at 5 - 1 - 0.01 = 3.99.
    Box("Ceiling", {6, 5.5f, 0}, {4, 1, 4});  // its underside at y = 5
    flags = walker->Move({0, 10, 0});
    EXPECT_EQ(flags, CollisionFlags::Above);
    EXPECT_FALSE(walker->IsGrounded());
    EXPECT_NEAR(Position().y, 4.0f - kSkin, 2e-3f);
}

TEST_F(CharacterControllerTest, NeverTunnelsThroughThinThingsAtLargeSteps) {
    struct Case {
        const char* name;
        Vector3 motion;
    };
    // 0.05 thick against a step of 1000: testing the end position alone would miss it, so the
    // whole path has to be swept.
    Box("Sheet", {0, 1, 5}, {10, 4, 0.05f});
    Sphere("Ball", {-20, 1, 0}, 0.3f);
    const Case cases[] = {
        {"into the sheet", {0, 0, 1000}},
        {"into the sheet at a slant", {300, 0, 1000}},
        {"into the ball", {-1000, 0, 0}},
        {"down through the floor", {0, -1000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so the walker is put back at the start before each.
        walker->Object().GetTransform().SetPosition({0, 1 + kSkin, 0});
        walker->Move(c.motion);
        const Vector3 p = Position();
        // The three bounds are checked for every case. The sheet's near face is at z = 4.975,
        // which leaves the centre at most 4.475. The slanted move meets it near x = 1.34, and the
        // rest of its motion must run along the sheet rather than through it.
        EXPECT_LT(p.z, 5.0f - 0.025f - 0.5f + 1e-3f);
        EXPECT_GT(p.x, -20.0f + 0.3f + 0.5f - 1e-3f);
        EXPECT_GT(Feet(), -1e-3f);
        std::vector<eng::Collider*> touching;
        // The probe is slightly smaller than the walker's 0.5 radius and lies inside it, so it
        // finds the walker itself. A second name would mean that the walker has sunk into
        // something.
        physics.OverlapSphere(p, 0.49f, eng::Layers::AllMask, touching);
        EXPECT_EQ(Names(touching), std::vector<std::string>{"Walker"});
    }
}

TEST_F(CharacterControllerTest, ClimbsStepsWithinTheStepOffsetOnly) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.8f, false}, {1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepHeight);
        PhysicsScene scene;
        scene.Floor();
        // Centred at half its height so that it stands on the floor with its top at stepHeight.
        // Its near face is at 7 - 5 = 2.
        scene.Box("Step", {7, c.stepHeight * 0.5f, 0}, {10, c.stepHeight, 10});  // from x = 2 on
        auto& controller = scene.Place("Walker", {0, 1 + kSkin, 0}).AddComponent<eng::CharacterController>();
        const eng::Transform& transform = controller.Object().GetTransform();
        for (int i = 0; i < 40; ++i) controller.Move({0.1f, 0, 0});
        if (c.climbs) {
            // Forty moves of 0.1 make 4, so climbing must cost no forward travel.
            EXPECT_NEAR(transform.Position().x, 4.0f, 2e-3f);
            EXPECT_NEAR(transform.Position().y - 1.0f, c.stepHeight + kSkin, 2e-3f);
            EXPECT_TRUE(controller.IsGrounded());
        } else {
            // Grazing the edge on the way down may slip it back a hair.
            EXPECT_NEAR(transform.Position().x, 1.5f - kSkin, 1e-2f);
            EXPECT_NEAR(transform.Position().y - 1.0f, kSkin, 5e-3f);
            // Flags() still holds the result of the last Move, which was pressing against the
            // step's face.
            EXPECT_TRUE(HasFlag(controller.Flags(), CollisionFlags::Sides));
        }
    }
}

TEST_F(CharacterControllerTest, WalksUpGentleRampsButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20, true}, {40, true}, {60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        PhysicsScene scene;
        scene.Floor();
        // A long slab turned about Z, rising towards +X from x = 2.
        const float angle = glm::radians(c.degrees);
        // Places the slab so that the lower edge of its top face lies exactly at (2, 0): half the
        // length, 10, along the slope, then half the thickness, 0.5, down along the slope's
        // normal. At 20 degrees the centre is about (11.57, 2.95).
        const Vector3 center(2 + 10 * std::cos(angle) + 0.5f * std::sin(angle),
                             10 * std::sin(angle) - 0.5f * std::cos(angle), 0);
        scene.Box("Ramp", center, {20, 1, 10}, 0, {0, 0, c.degrees});
        auto& controller = scene.Place("Walker", {0, 1 + kSkin, 0}).AddComponent<eng::CharacterController>();
        const eng::Transform& transform = controller.Object().GetTransform();
        // Sixty moves of 0.1 aim for x = 6, four units past the foot. On the 20 degree ramp that
        // is a rise of about 4 * 0.364 = 1.46, which leaves some slack over the 1.0 asked for
        // below.
        for (int i = 0; i < 60; ++i) controller.Move({0.1f, 0, 0});
        if (c.climbs)
            EXPECT_GT(transform.Position().y - 1.0f, 1.0f);
        else
            EXPECT_LT(transform.Position().y - 1.0f, 0.35f);
    }
}

// Has no flat floor, so the heightfield is the sole ground and falling through it cannot go
// unnoticed.
struct CharacterControllerTerrainTest : PhysicsFixture {};

TEST_F(CharacterControllerTerrainTest, WalkersStayOnTheHeightfield) {
    // Gently rolling ground, about 7 degrees at most.
    auto& ground = Terrain("Ground", {-20, 0, -20}, 41, 1.0f, [](int x, int z) {
        // x and z are sample indices, not world places: with the origin at -20 and cells of 1,
        // index 20 lies at world 0.
        return 0.6f * std::sin(0.2f * x) + 0.4f * std::cos(0.15f * z);
    });
    auto& walker = Place("Walker", {0, 10, 0}).AddComponent<eng::CharacterController>();
    const eng::Transform& transform = walker.Object().GetTransform();
    EXPECT_EQ(walker.Move({0, -50, 0}), CollisionFlags::Below);
    auto feet = [&] { return transform.Position() - Vector3(0, 1, 0); };
    EXPECT_NEAR(feet().y, ground.SampleHeight(0, 0), 0.05f);
    for (int i = 0; i < 150; ++i) {
        // The downward 0.05 keeps the walker on the ground when it goes downhill. A move covers
        // about 0.122 sideways, over which this ground falls by less than 0.02.
        walker.Move({0.1f, -0.05f, 0.07f});
        const Vector3 p = feet();
        ASSERT_GE(p.y, ground.SampleHeight(p.x, p.z) - 1e-3f) << "move " << i;
        ASSERT_TRUE(walker.IsGrounded()) << "move " << i;
    }
    EXPECT_NEAR(transform.Position().x, 15.0f, 0.05f);
    EXPECT_NEAR(transform.Position().z, 10.5f, 0.05f);
}

TEST_F(CharacterControllerTerrainTest, WalkersDoNotClimbSteepHeightfields) {
    // Rising 2 units per unit towards +X: far past the 45 degree limit.
    auto& ground =
        Terrain("Cliff", {-10, 0, -10}, 21, 1.0f, [](int x, int) { return x < 10 ? 0.0f : 2.0f * (x - 10); });
    auto& walker = Place("Walker", {-2, 1 + kSkin, 0}).AddComponent<eng::CharacterController>();
    const eng::Transform& transform = walker.Object().GetTransform();
    // Unhindered this would reach x = 2, where the cliff is 4 high. The drift along z adds up to
    // 0.8, of which the last check wants at least 0.7.
    for (int i = 0; i < 40; ++i) walker.Move({0.1f, 0, 0.02f});
    EXPECT_LT(transform.Position().y - 1.0f, ground.SampleHeight(-1.0f, 0) + 0.1f);
    EXPECT_GT(transform.Position().z, 0.7f);  // sideways along the foot of the cliff it still goes
}

TEST_F(CharacterControllerTest, ReportsVelocityAndDoesNothingWhileDisabled) {
    // Sets the frame time that the velocity is measured against: 0.1 moved in 0.02 gives 5.
    tw.Frames(1, 0.02f);
    walker->Move({0.1f, 0, 0});
    EXPECT_NEAR(walker->Velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(walker->Velocity().y, 0.0f, 1e-3f);
    const Vector3 before = Position();
    walker->SetEnabled(false);
    EXPECT_EQ(walker->Move({5, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Position(), before);
    // Switched on again first, so that the refusal below comes from the bad motion and not from
    // being disabled.
    walker->SetEnabled(true);
    eng::LogCapture log;
    EXPECT_EQ(walker->Move({NAN, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Position(), before);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  "CharacterController on 'Walker': the motion is not a number; it stays in place."});
}

TEST_F(CharacterControllerTest, AWalkerLeftInsideABoxIsPushedOut) {
    Box("Crate", {0.8f, 1, 0}, {1, 2, 2});  // reaches x = 0.3, into the walker
    // A move of zero length must still resolve overlaps. The shortest way out is towards -x, to
    // 0.3 - 0.5 - 0.01 = -0.21.
    walker->Move({0, 0, 0});
    EXPECT_NEAR(Position().x, 0.3f - 0.5f - kSkin, 2e-3f);
    std::vector<eng::Collider*> touching;
    physics.OverlapSphere(Position(), 0.49f, eng::Layers::AllMask, touching);
    EXPECT_EQ(Names(touching), std::vector<std::string>{"Walker"});
}

TEST_F(CharacterControllerTest, MovesTheObjectAndKeepsItsColliderCurrent) {
    // Puts the object's origin at the capsule's feet, so the object now starts at y = kSkin
    // instead of 1 + kSkin.
    walker->SetCenter({0, 1, 0});
    walker->Object().GetTransform().SetPosition({0, kSkin, 0});
    walker->Move({0, 0, 3});
    EXPECT_NEAR(Position().z, 3.0f, 1e-4f);
    eng::RaycastHit hit;
    // No frame or SyncTransforms comes between the move and this ray, so Move itself has to bring
    // the collider up to date. The capsule's near side is at z = 3 - 0.5, which is 7.5 from the
    // ray's start.
    ASSERT_TRUE(physics.Raycast({0, 1, -5}, {0, 0, 1}, 20.0f, eng::LayerMask({eng::Layers::Default}), hit));
    EXPECT_EQ(Name(hit.collider), "Walker");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
