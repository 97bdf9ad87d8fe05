/*
 * Places a 90 degree camera in a test world and checks where world points land in viewport units
 * and in pixels, then checks the conversions between the two on their own. A point goes from world
 * to viewport to screen, and its depth is carried through unchanged in the third component. The
 * last case leaves the camera and walks points down and back up a parent and child chain, which
 * rests on the same pose rules.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Vector2;
using eng::Vector3;

// Suits viewport units and world units; pixel results pass a wider tolerance, because the same
// relative error grows with a 1920 pixel width.
constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// `tw` must stay declared before `camera`: members are initialised in order, and AddCamera already
// creates its object in that world.
struct CameraProjectionTest : ::testing::Test {
    testing_support::TestWorld tw;
    eng::Camera& camera = AddCamera();

    eng::Camera& AddCamera() {
        eng::SceneObject& object = tw.world.CreateObject("Camera");
        eng::Camera& result = object.AddComponent<eng::Camera>();
        result.SetFieldOfView(90.0f);
        return result;
    }
    // Angles are in degrees, pitch about x first, then yaw about y.
    void Pose(Vector3 position, Vector3 euler) {
        camera.Object().GetTransform().SetPosition(position);
        camera.Object().GetTransform().SetEulerAngles(euler);
    }
};

// With a 90 degree vertical view a point one unit up at one unit ahead sits on the top edge; the horizontal
// half-width is the aspect ratio times that.
TEST_F(CameraProjectionTest, WorldPointsLandOnTheScreenInPixelsWithYUp) {
    const Vector2 screen(1920.0f, 1080.0f);
    const float aspect = screen.x / screen.y;
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;
        Vector3 world;
        Vector3 expected;
    };
    // Half way to the left: at depth 4 the half-width is aspect * 4, so x = -aspect * 2 is half of
    // it, a quarter of the screen from the left, 480 of 1920 pixels.
    const Case cases[] = {
        {"straight ahead is the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {960, 540, 10}},
        {"up on the top edge", {0, 0, 0}, {0, 0, 0}, {0, 5, 5}, {960, 1080, 5}},
        {"down on the bottom edge", {0, 0, 0}, {0, 0, 0}, {0, -2, 2}, {960, 0, 2}},
        {"right on the right edge", {0, 0, 0}, {0, 0, 0}, {aspect * 3, 0, 3}, {1920, 540, 3}},
        {"half way to the left edge", {0, 0, 0}, {0, 0, 0}, {-aspect * 2, 0, 4}, {480, 540, 4}},
        {"a camera moved along", {10, 20, 30}, {0, 0, 0}, {10, 20, 40}, {960, 540, 10}},
        // Turned right by 90 degrees the camera looks along +X.
        {"a camera turned right", {0, 0, 0}, {0, 90, 0}, {7, 0, 0}, {960, 540, 7}},
        {"turned right, left of it", {0, 0, 0}, {0, 90, 0}, {7, 0, aspect * 7}, {0, 540, 7}},
        // Pitched down by 90 degrees it looks straight down.
        {"looking down", {0, 0, 0}, {90, 0, 0}, {0, -6, 0}, {960, 540, 6}},
        {"behind has a negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -3}, {960, 540, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pose(c.position, c.euler);
        // The direct path to pixels and the path through the viewport must agree with the same
        // expected value; the last check runs the second step backwards.
        ExpectNear(camera.WorldToScreenPoint(c.world, screen), c.expected, 0.05f);
        const Vector3 viewport = camera.WorldToViewportPoint(c.world, aspect);
        ExpectNear(eng::Camera::ViewportToScreenPoint(viewport, screen), c.expected, 0.05f);
        ExpectNear(eng::Camera::ScreenToViewportPoint(c.expected, screen), viewport);
    }
}

TEST_F(CameraProjectionTest, ViewportAndScreenConvertBothWaysAndANoSizeScreenLeavesPointsAlone) {
    struct Case {
        Vector2 screen;
        Vector3 viewport;
        Vector3 pixels;
    };
    // With 1280 x 720, 0.25 and 0.75 become 320 and 540. If either side is zero both axes stay as
    // they are, so 0 x 720 keeps y at 0.75 instead of making it 540, and the way back has no
    // division by zero.
    const Case cases[] = {
        {{1920, 1080}, {0, 0, 1}, {0, 0, 1}},
        {{1920, 1080}, {1, 1, 2}, {1920, 1080, 2}},
        {{1280, 720}, {0.25f, 0.75f, -4}, {320, 540, -4}},
        {{1280, 720}, {1.5f, -0.5f, 3}, {1920, -360, 3}},  // off screen stays off screen
        {{0, 720}, {0.25f, 0.75f, 5}, {0.25f, 0.75f, 5}},
        {{1280, 0}, {0.25f, 0.75f, 5}, {0.25f, 0.75f, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.screen.x << "x" << c.screen.y << " " << c.viewport.x << ", " << c.viewport.y);
        ExpectNear(eng::Camera::ViewportToScreenPoint(c.viewport, c.screen), c.pixels);
        ExpectNear(eng::Camera::ScreenToViewportPoint(c.pixels, c.screen), c.viewport);
    }
}

TEST_F(CameraProjectionTest, InverseTransformPointUndoesTheParentChainWithItsScale) {
    eng::SceneObject& parent = tw.world.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    eng::SceneObject& child = tw.world.CreateObject("Child", &parent);
    // Parenting keeps the child's world pose; set its own pose after.
    child.GetTransform().SetLocalPosition({0, 1, 0});
    // The glm constructor takes w first, so this is the identity rotation. Together with the unit
    // scale it leaves the child with just what the parent passes down.
    child.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    child.GetTransform().SetLocalScale({1, 1, 1});
    struct Case {
        Vector3 world;
        Vector3 local;
    };
    // The child sits at (10, 2, 0) in the world, turned to look along +X, every unit two world units.
    const Case cases[] = {
        {{10, 2, 0}, {0, 0, 0}},
        {{14, 2, 0}, {0, 0, 2}},   // ahead of it
        {{10, 2, -4}, {2, 0, 0}},  // to its right
        {{10, 0, 0}, {0, -1, 0}},
    };
    // Example: (14, 2, 0) is 4 units along +X from the child. That is the child's forward axis,
    // and the parent's scale of 2 halves the distance, giving (0, 0, 2). TransformPoint must lead
    // back to the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.world.x << ", " << c.world.y << ", " << c.world.z);
        ExpectNear(child.GetTransform().InverseTransformPoint(c.world), c.local);
        ExpectNear(child.GetTransform().TransformPoint(c.local), c.world);
    }
    // A direction takes the rotation but not the scale: the result has length 1, where a point's
    // offset would have been halved.
    ExpectNear(child.GetTransform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

}  // namespace
