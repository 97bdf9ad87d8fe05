/*
 * Checks PlacePointer, the calculation that turns a target's projected screen point, its facing
 * value and its camera-space direction into a pointer position, two flags and an arrow angle. The
 * tests build their inputs through At, which fixes the screen size and border, and compare the
 * result with numbers worked out by hand. Coordinates are pixels with y growing upward. Areas to
 * keep out of are not part of At; the last test adds them to the finished input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Scripts/Game/LocationPointers/LocationPointer.h"

namespace {

using game::PlacePointer;
using game::PointerPlacementInput;

constexpr float W = 1920.0f;
constexpr float H = 1080.0f;
constexpr float Border = 100.0f;  // the quest pointer's

// The screen z stays 10 even for the target behind the camera, so the rows tell ahead from behind
// through dot alone: 1 against -1.
PointerPlacementInput At(float x, float y, float dot, eng::Vector3 local) {
    PointerPlacementInput input;
    input.screen = eng::Vector3(x, y, 10.0f);
    input.dot = dot;
    input.local = local;
    input.width = W;
    input.height = H;
    input.border = Border;
    return input;
}

TEST(LocationPointerPlacement, Cases) {
    struct Case {
        const char* what;
        PointerPlacementInput input;
        bool onScreen;
        bool focused;
        float x, y;
    };
    // A target to the right in camera space projects onto the right edge's middle.
    const eng::Vector3 right(5.0f, 0.0f, 5.0f);
    const float edgeX = W;  // (L.x + m) / 2m = 1 of the width
    // The same formula for the height: with m = 5 and L.y = 0, (0 + 5) / 10 is one half, so 540.
    const float edgeY = H / 2.0f;
    // The border line itself counts as outside, hence x = 100 is off screen. In the halfway row
    // the height moves from 300 toward 540 by half: 300 + 240 * 0.5 = 420.
    const Case cases[] = {
        {"exactly on the border line is off screen", At(Border, 500.0f, 1.0f, right), false, false, Border, 500.0f},
        {"inside the band sits on the target", At(600.0f, 400.0f, 1.0f, right), true, false, 600.0f, 400.0f},
        {"the centre zone focuses", At(W / 2.0f, H / 2.0f, 1.0f, right), true, true, W / 2.0f, H / 2.0f},
        {"100 px beyond the right edge is pinned at W - b at its own height", At(W + 100.0f, 300.0f, 1.0f, right),
         false, false, W - Border, 300.0f},
        {"1400 px beyond is halfway to the edge projection", At(W + 1400.0f, 300.0f, 1.0f, right), false, false,
         W - Border, 300.0f + (edgeY - 300.0f) * 0.5f},
        {"2400 px beyond is at the edge projection", At(W + 2400.0f, 300.0f, 1.0f, right), false, false, W - Border,
         edgeY},
        {"straight behind goes to the edge projection at once", At(900.0f, 500.0f, -1.0f, right), false, false,
         W - Border, edgeY},
    };
    (void)edgeX;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const game::PointerPlacement placed = PlacePointer(c.input);
        EXPECT_EQ(placed.isOnScreen, c.onScreen);
        EXPECT_EQ(placed.isFocused, c.focused);
        EXPECT_NEAR(placed.position.x, c.x, 1e-2f);
        EXPECT_NEAR(placed.position.y, c.y, 1e-2f);
    }
}

// The angle is in degrees, measured from the pinned position to the target: (1820, 540) to (2020,
// 540) gives 0, and (960, 980) to (960, 1180) gives 90.
TEST(LocationPointerPlacement, TheArrowTurnsTowardTheTarget) {
    // Pinned at the right edge with the target further right: the arrow points along the angle vector.
    EXPECT_NEAR(PlacePointer(At(W + 100.0f, 540.0f, 1.0f, {5, 0, 5})).arrowAngle, 0.0f, 1e-3f);
    // Pinned at the top with the target above: a quarter turn counter-clockwise.
    EXPECT_NEAR(PlacePointer(At(960.0f, H + 100.0f, 1.0f, {0, 5, 5})).arrowAngle, 90.0f, 1e-3f);
}

TEST(LocationPointerPlacement, PointersKeepOutOfTheDisplaysMetersAndButtons) {
    struct Case {
        const char* what;
        PointerPlacementInput input;
        std::vector<eng::UiRect> areas;
        float x, y;
        float arrowAngle;
    };
    // Each rectangle is its lower left corner, then its upper right one.
    const eng::UiRect topRight{{1500, 900}, {1920, 1080}};
    const eng::UiRect topLeft{{0, 900}, {500, 1080}};
    const eng::UiRect underTopLeft{{0, 500}, {300, 920}};
    // Pinned at (1820, 1000), the first pointer is 100 from the bottom of topRight but 320 from
    // its left side, so it drops to 900. The arrow is then measured from there: 200 across and 100
    // up is atan(0.5), 26.565 degrees. In the overlap row, dropping to 900 would land inside
    // underTopLeft, so the pointer goes right to 500.
    const Case cases[] = {
        {"pinned under the top right buttons goes the shorter way out, below them",
         At(W + 100.0f, 1000.0f, 1.0f, {5, 0, 5}), {topRight}, 1820.0f, 900.0f, 26.565f},
        {"a target seen behind a meter puts its pointer beside the meter", At(200.0f, 950.0f, 1.0f, {5, 0, 5}),
         {topLeft}, 200.0f, 900.0f, 0.0f},
        {"where two areas overlap it leaves both", At(200.0f, 950.0f, 1.0f, {5, 0, 5}), {topLeft, underTopLeft},
         500.0f, 950.0f, 0.0f},
        {"an area elsewhere changes nothing", At(W + 100.0f, 300.0f, 1.0f, {5, 0, 5}), {topRight}, W - Border,
         300.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointerPlacementInput input = c.input;
        input.keepOut = c.areas;
        const game::PointerPlacement placed = PlacePointer(input);
        EXPECT_NEAR(placed.position.x, c.x, 1e-2f);
        EXPECT_NEAR(placed.position.y, c.y, 1e-2f);
        // The angle is compared only for pinned pointers; in rows with the target on screen the
        // column has no effect.
        if (!placed.isOnScreen) {
            EXPECT_NEAR(placed.arrowAngle, c.arrowAngle, 1e-2f);
        }
    }
}

}  // namespace
