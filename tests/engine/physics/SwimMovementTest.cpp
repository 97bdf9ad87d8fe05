/*
 * Drives a swimming body through frames and checks its velocity and position. A request made once
 * with Move stays in force over later frames: the velocity eases towards it within the speed
 * limits, and the body moves by the new velocity. Walls and the sea floor take away the speed into
 * them and leave the glide along them. Velocity can also be set or reset directly between frames,
 * after which the easing goes on from the new value.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A diver in open water; frames of 0.1 s so that the easing is easy to follow.
struct SwimMovementTest : PhysicsFixture {
    eng::SwimMovement* swim = nullptr;

    // The base classes are built first, so the world already exists when the diver is placed.
    SwimMovementTest() { swim = &Place("Diver", {0, -10, 0}).AddComponent<eng::SwimMovement>(); }
    void Frames(int count) { tw.Frames(count, 0.1f); }
    Vector3 Position() const { return swim->Object().GetTransform().Position(); }
};

TEST_F(SwimMovementTest, EasesTowardsTheRequestedVelocityAndBrakesToRest) {
    swim->Move({5, 0, 0}, 5.0f, false);
    // Speeding up adds 2 per frame and stops at the target: 2, 4, then 5 and not 6. The move uses
    // the speed after that step, so x becomes 0.2, 0.6, 1.1 and 1.6.
    const float expected[] = {2, 4, 5, 5};
    float x = 0.0f;
    for (float speed : expected) {
        Frames(1);
        x += speed * 0.1f;
        EXPECT_NEAR(swim->Velocity().x, speed, 1e-4f);
        EXPECT_NEAR(Position().x, x, 1e-4f);
    }
    swim->Move({0, 0, 0}, 5.0f, false);
    Frames(1);
    EXPECT_NEAR(swim->Velocity().x, 4.0f, 1e-4f);  // braking is slower than speeding up
    Frames(4);
    EXPECT_NEAR(swim->Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Position().y, -10.0f, 1e-5f);  // and nothing pulls the diver down
}

TEST_F(SwimMovementTest, EachLimitClampsTheVelocity) {
    struct Case {
        const char* name;
        Vector3 desired;
        float maxDesiredSpeed;
        float maxLateral, maxRise, maxFall;
        Vector3 expected;
    };
    // Lateral speed is limited by its length, not per axis: (6, 8) has length 10, so a limit of 5
    // halves it to (3, 4). Rise and fall have limits of their own, so in the case with both, x
    // drops to 1 while y stays 4.
    const Case cases[] = {
        {"lateral", {10, 0, 0}, 10, 3, 5, 5, {3, 0, 0}},
        {"lateral on a diagonal", {6, 0, 8}, 20, 5, 5, 5, {3, 0, 4}},
        {"rise", {0, 10, 0}, 10, 5, 2, 5, {0, 2, 0}},
        {"fall", {0, -10, 0}, 10, 5, 5, 4, {0, -4, 0}},
        {"the caller's maximum", {6, 0, 8}, 5, 9, 9, 9, {3, 0, 4}},
        {"lateral and rise apart", {3, 4, 0}, 10, 1, 5, 5, {1, 4, 0}},
        {"a zero maximum", {3, 4, 0}, 0, 5, 5, 5, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        auto& swim = scene.Place("Diver", {0, -10, 0}).AddComponent<eng::SwimMovement>();
        swim.SetMaxLateralSpeed(c.maxLateral);
        swim.SetMaxRiseSpeed(c.maxRise);
        swim.SetMaxFallSpeed(c.maxFall);
        swim.Move(c.desired, c.maxDesiredSpeed, false);
        // Twenty frames outlast the easing, so what remains is the effect of the limits.
        scene.tw.Frames(20, 0.1f);
        ExpectNear(swim.Velocity(), c.expected);
    }
}

TEST_F(SwimMovementTest, LateralOnlyLeavesTheVerticalVelocityAlone) {
    swim->SetVelocity({0, 2, 0});
    // With the last argument true the requested y of 3 is ignored and the 2 set above stays.
    swim->Move({4, 3, 0}, 5.0f, true);
    Frames(1);
    ExpectNear(swim->Velocity(), {2, 2, 0});
    Frames(5);
    ExpectNear(swim->Velocity(), {4, 2, 0});
    // Lowering a limit brings the velocity under it at once.
    swim->SetMaxRiseSpeed(1.0f);
    Frames(1);
    ExpectNear(swim->Velocity(), {4, 1, 0});
}

TEST_F(SwimMovementTest, AVelocityResetStartsTheEasingAgain) {
    swim->Move({0, 0, 5}, 5.0f, false);
    Frames(10);
    // The request goes to zero first, or the next frame would ease towards z = 5 again and move
    // the diver.
    swim->Move({0, 0, 0}, 0.0f, false);
    swim->SetVelocity(Vector3(0.0f));
    const Vector3 stopped = Position();
    Frames(1);
    ExpectNear(Position(), stopped);
    swim->Move({0, 0, 5}, 5.0f, false);
    // The reset clears the velocity but keeps the request just made, so one frame gives a speed of
    // 2 and a move of 0.2.
    swim->ResetVelocity();
    Frames(1);
    ExpectNear(swim->Velocity(), {0, 0, 2});
    ExpectNear(Position(), stopped + Vector3(0, 0, 0.2f));
}

TEST_F(SwimMovementTest, SwimsAlongWallsAndLosesTheSpeedIntoThem) {
    Box("Wall", {3, -10, 0}, {1, 10, 40});  // its face at x = 2.5
    swim->SetVelocity({5, 0, 3});
    swim->Move({5, 0, 3}, 10.0f, false);
    // The speed of (5, 3) is about 5.83, so a limit of 10 leaves it whole until the wall acts.
    swim->SetMaxLateralSpeed(10.0f);
    Frames(10);
    // The centre comes to rest 0.51 short of the face, at x = 1.99.
    EXPECT_NEAR(Position().x, 2.5f - 0.5f - 0.01f, 2e-3f);
    EXPECT_GT(Position().z, 2.5f);
    EXPECT_NEAR(swim->Velocity().x, 0.0f, 1e-3f);
    EXPECT_TRUE(eng::HasFlag(swim->Flags(), eng::CollisionFlags::Sides));
}

TEST_F(SwimMovementTest, StaysAboveTheSeaFloor) {
    auto& floor = Terrain("SeaFloor", {-20, -14, -20}, 41, 1.0f,
                          [](int x, int z) { return 0.5f * std::sin(0.3f * x) * std::cos(0.2f * z); });
    swim->SetMaxFallSpeed(20.0f);
    swim->Move({1, -20, 0.5f}, 30.0f, false);
    // Checked after every frame, since a fall of up to 20 covers as much as 2 units in one and
    // could dip below the floor in between.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const Vector3 p = Position();
        ASSERT_GE(p.y - 0.5f, floor.SampleHeight(p.x, p.z) - 0.05f) << "frame " << i;
    }
    EXPECT_TRUE(eng::HasFlag(swim->Flags(), eng::CollisionFlags::Below));
    EXPECT_GT(swim->Velocity().y, -0.5f);  // the floor took the fall out of it
    EXPECT_GT(Position().x, 1.0f);         // and it still glides along
}

TEST_F(SwimMovementTest, IgnoresItsOwnCollidersAndBadRequests) {
    // The capsule surrounds the diver's own position, so treating it as an obstacle would upset
    // the free glide expected below.
    swim->Object().AddComponent<eng::CapsuleCollider>();
    eng::LogCapture log;
    swim->Move({NAN, 0, 0}, 5.0f, false);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  "SwimMovement on 'Diver': the requested velocity is not a number; it is ignored."});
    // The rejected request leaves no trace: easing runs 2, 4, 5 as usual, which adds up to 1.1 in
    // three frames.
    swim->Move({0, 0, 5}, 5.0f, false);
    Frames(3);
    EXPECT_NEAR(Position().z, 0.2f + 0.4f + 0.5f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
