/*
 * Sends pointer input to buttons and checks which events they raise and which sprite they show.
 * The fixture puts buttons A and B side by side and lets the events of each add to its own Counts,
 * so a test can prove both that the right button reacted and that the other did not. The last test
 * builds a scene of its own and walks one button through its states.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/ui/UiTestScene.h"

namespace {

using eng::Vector2;
using ui_test::CanvasWith;
using ui_test::Rect;

struct Counts {
    int clicks = 0;
    int downs = 0;
    int ups = 0;
};

class ButtonTest : public ::testing::Test {
protected:
    // Rect takes a centre and a size, so A spans x 150 to 250 and B spans 550 to 650, both y 150
    // to 250. The tests choose their points from these ranges.
    void SetUp() override {
        scene.Load(CanvasWith(R"([
            {"name": "A", "components": [)" +
                              Rect(200, 200, 100, 100) + R"(, {"type": "Image"}, {"type": "Button"}]},
            {"name": "B", "components": [)" +
                              Rect(600, 200, 100, 100) + R"(, {"type": "Image"}, {"type": "Button"}]}
        ])"));
        for (auto [name, counts] : {std::pair{"A", &a}, std::pair{"B", &b}}) {
            // Each handler copies the pointer to a or b rather than referring to the loop's
            // variable, so it still points at the right tally after the loop ends.
            auto& button = scene.Get<eng::Button>(name);
            button.ClickEvent.Add([counts] { ++counts->clicks; });
            button.DownEvent.Add([counts] { ++counts->downs; });
            button.UpEvent.Add([counts] { ++counts->ups; });
        }
        scene.Frames(1);
    }

    ui_test::UiScene scene;
    Counts a;
    Counts b;
};

// Press and release are at different points, but both lie within A. A small movement on the button
// must not cost the click.
TEST_F(ButtonTest, APressAndReleaseOnTheButtonClicksItOnce) {
    scene.Down(0, Vector2(210, 190));
    scene.Frames(1);
    EXPECT_EQ(a.downs, 1);
    EXPECT_EQ(a.clicks, 0);
    scene.Up(0, Vector2(230, 180));
    scene.Frames(1);
    EXPECT_EQ(a.ups, 1);
    EXPECT_EQ(a.clicks, 1);
    // The tallies only ever go up, so a sum of zero means that each of them is zero.
    EXPECT_EQ(b.downs + b.ups + b.clicks, 0);
}

TEST_F(ButtonTest, ReleasingOverAnotherButtonClicksNeither) {
    scene.Down(0, Vector2(200, 200));
    scene.Frames(1);
    scene.Move(0, Vector2(600, 200));
    scene.Frames(1);
    scene.Up(0, Vector2(600, 200));
    scene.Frames(1);
    // The press belongs to A until the pointer goes up, wherever it goes.
    EXPECT_EQ(a.downs, 1);
    // A hears the release although the pointer is over B by then. The click alone depends on where
    // the release happens.
    EXPECT_EQ(a.ups, 1);
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(b.downs + b.ups + b.clicks, 0);
}

TEST_F(ButtonTest, APressAndReleaseWithinOneFrameStillClicks) {
    scene.Click(Vector2(600, 200));
    EXPECT_EQ(b.downs, 1);
    EXPECT_EQ(b.ups, 1);
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(ButtonTest, ANonInteractableButtonRaisesNothingAndAPressBesideHitsNothing) {
    scene.Get<eng::Button>("A").SetInteractable(false);
    scene.Click(Vector2(200, 200));
    // x 400 falls in the gap between A's right edge at 250 and B's left edge at 550.
    scene.Click(Vector2(400, 200));
    EXPECT_EQ(a.downs + a.ups + a.clicks, 0);
    EXPECT_EQ(b.downs + b.ups + b.clicks, 0);
    // The tree is asked in screen positions, so the canvas point has to go through Screen first.
    EXPECT_FALSE(scene.tree.IsInteractiveAt(ui_test::UiScene::Screen(Vector2(200, 200))));
    EXPECT_TRUE(scene.tree.IsInteractiveAt(ui_test::UiScene::Screen(Vector2(600, 200))));
}

TEST_F(ButtonTest, AHiddenButtonTakesNoPointer) {
    scene.Object("A").SetActive(false);
    scene.Click(Vector2(200, 200));
    EXPECT_EQ(a.downs + a.clicks, 0);
    // Nothing else lies under A, so once it is hidden the hit test must find no node at all.
    EXPECT_EQ(scene.tree.HitTest(ui_test::UiScene::Screen(Vector2(200, 200))), nullptr);
}

}  // namespace

namespace {

// A button whose image has state sprites shows them instead of the tint, and its own sprite again after.
TEST(ButtonSpritesTest, PressedAndDisabledStatesShowTheirSpritesAndTheNormalOneComesBack) {
    ui_test::UiScene scene;
    scene.Load(ui_test::CanvasWith(R"([{"name": "Ok", "components": [)" + ui_test::Rect(300, 300, 200, 100) +
                                   R"(, {"type": "Image", "fields": {"_sprite": "Button"}}, {"type": "Button",
                                   "fields": {"_pressedSprite": "ButtonPressed", "_disabledSprite": "ButtonDisabled"}}]}])"));
    scene.Frames(1);
    auto& image = scene.Get<eng::Image>("Ok");
    auto& button = scene.Get<eng::Button>("Ok");
    // The steps share one scene and must run in this order, since each starts from the state the
    // last one left: "let go" needs the press from "held down".
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* sprite;
    };
    const Step steps[] = {
        {"at rest", [] {}, "Button"},
        {"held down",
         [&] {
             scene.Down(0, eng::Vector2(300, 300));
             scene.Frames(1);
         },
         "ButtonPressed"},
        {"let go",
         [&] {
             scene.Up(0, eng::Vector2(300, 300));
             scene.Frames(1);
         },
         "Button"},
        {"switched off", [&] { button.SetInteractable(false); }, "ButtonDisabled"},
        {"switched on", [&] { button.SetInteractable(true); }, "Button"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The two SetInteractable steps run no frame, so the sprite must change within the call
        // itself.
        EXPECT_EQ(image.Sprite(), step.sprite);
        // The tint must stay plain white in every state, since the sprite alone shows the state
        // here.
        EXPECT_EQ(image.Tint(), eng::Vector4(1.0f));
    }
}

}  // namespace
