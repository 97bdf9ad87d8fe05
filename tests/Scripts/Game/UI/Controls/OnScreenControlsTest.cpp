/*
 * Drives the joystick, look pad, game button and toggle button with simulated touches on a loaded
 * canvas and checks what they report. Listeners append the reports to vectors, so a test can
 * compare the values as well as how many were raised. Down, Move and Up are followed by Frames
 * before their effect is read. The joystick's return is also stepped directly, to try frame times
 * of the test's own choosing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/Scripts/Game/UI/Controls/ControlsTestScene.h"

namespace {

using controls_test::ControlsScene;
using eng::Vector2;
using ui_test::CanvasWith;
using ui_test::Rect;

// The stick's area spans 100..300 on both axes; its knob sits at the centre (200, 200).
struct JoystickTest : ::testing::Test {
    ControlsScene scene;
    game::MovementJoystick* joystick = nullptr;
    eng::RectTransform* knob = nullptr;
    std::vector<Vector2> values;

    void SetUp() override {
        scene.Load(CanvasWith(R"([{"name": "Joystick", "components": [)" + Rect(200, 200, 200, 200) +
                              R"(, {"type": "Image"}, {"type": "MovementJoystick", "fields": {
                              "_transform": "UI/Joystick", "_stick": "UI/Joystick/Knob"}}],
                              "children": [{"name": "Knob", "components": [{"type": "RectTransform",
                              "fields": {"_sizeDelta": [60, 60]}}, {"type": "Image"}]}]}])"));
        joystick = &scene.Get<game::MovementJoystick>("Joystick");
        knob = &scene.Get<eng::RectTransform>("Joystick/Knob");
        // Added before the first frame, so a report raised while nothing is touched would be
        // counted too.
        joystick->MovementJoystickValueChangeEvent.Add([this](Vector2 value) { values.push_back(value); });
        scene.Frames(1);
    }
};

TEST_F(JoystickTest, HeldStickReportsEveryFramePinnedAtTheRadiusAndReleaseReportsNothing) {
    // The touch is 30 units right of the centre, and with a radius of 65 that gives 30 / 65, about
    // 0.46. The finger then stays still for two frames and still yields two reports, one per
    // frame.
    scene.Down(0, Vector2(230, 200));
    scene.Frames(2);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[1].x, 30.0f / 65.0f, 1e-5f);
    EXPECT_NEAR(values[1].y, 0.0f, 1e-5f);

    // Far past the radius, up and to the right: pinned at 65 in that direction, a unit vector.
    scene.Move(0, Vector2(500, 500));
    scene.Frames(1);
    // The finger is (300, 300) from the centre, about 424 units. Scaled back to 65 the knob sits
    // near (46, 46), and divided by the radius that gives 0.7071 on both axes.
    EXPECT_NEAR(glm::length(knob->AnchoredPosition()), 65.0f, 1e-3f);
    EXPECT_NEAR(values.back().x, 0.70710677f, 1e-4f);
    EXPECT_NEAR(values.back().y, 0.70710677f, 1e-4f);
    EXPECT_NEAR(glm::length(joystick->Coordinates()), 1.0f, 1e-5f);

    // Emptied before the release, so that anything found later was reported after letting go.
    values.clear();
    scene.Up(0, Vector2(500, 500));
    scene.Frames(1);
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(joystick->HasValue());
    // The knob glides back: 1 - 15 x frame time of its offset each frame.
    EXPECT_NEAR(glm::length(knob->AnchoredPosition()), 65.0f * (1.0f - 15.0f / 60.0f), 1e-3f);
    // Shrinking by a factor of 0.75 a frame approaches zero without reaching it in 120 frames; the
    // exact zero checked next comes from the snap near the centre.
    scene.Frames(120);
    EXPECT_EQ(knob->AnchoredPosition(), Vector2(0.0f));
    EXPECT_FALSE(joystick->IsReturningToCenter());
    EXPECT_TRUE(values.empty());
}

TEST_F(JoystickTest, ReturnNeverOvershootsTheCentreAndSnapsWhenTiny) {
    struct Case {
        const char* name;
        Vector2 start;
        float dt;
        Vector2 expected;
    };
    // The share of the offset that remains is 1 - 15 x dt. At 1/60 it is 0.75, so (40, -20)
    // becomes (30, -15); at 1/15 it is 0. At 0.5 it would be -6.5 and throw the knob to (-260,
    // -195), and at -1 it would be 16 and push it outward, so the step needs a limit at both ends.
    // The last case leaves 0.0009, which has to become 0.
    const Case cases[] = {
        {"a normal frame", {40.0f, -20.0f}, 1.0f / 60.0f, Vector2(40.0f, -20.0f) * 0.75f},
        {"exactly one return step", {40.0f, 0.0f}, 1.0f / 15.0f, {0.0f, 0.0f}},
        {"a long frame would swing it past the centre", {40.0f, 30.0f}, 0.5f, {0.0f, 0.0f}},
        {"a negative frame time does nothing", {10.0f, 0.0f}, -1.0f, {10.0f, 0.0f}},
        {"a sliver of an offset snaps to the centre", {0.0012f, 0.0f}, 1.0f / 60.0f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Let go off centre, so that the knob is on its way back.
        scene.Down(0, Vector2(250, 200));
        scene.Frames(1);
        scene.Up(0, Vector2(250, 200));
        scene.Frames(1);
        ASSERT_TRUE(joystick->IsReturningToCenter());
        // Replaces the position reached by the drag with the case's own. No frame runs before the
        // checks, so ReturnStep is the single step being measured.
        knob->SetAnchoredPosition(c.start);
        joystick->ReturnStep(c.dt);
        // The tolerance is well below 0.0009, so a sliver that was shrunk but not snapped would
        // fail here.
        EXPECT_NEAR(knob->AnchoredPosition().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(knob->AnchoredPosition().y, c.expected.y, 1e-4f);
        // Never past the centre: each component keeps its sign or becomes zero.
        EXPECT_GE(knob->AnchoredPosition().x * c.start.x, 0.0f);
        EXPECT_GE(knob->AnchoredPosition().y * c.start.y, 0.0f);
    }
}

TEST(LookpadTest, ReportsEachMovingFrameThenExactlyOneZero) {
    ControlsScene scene;
    // The pad covers x 900 to 1900 and y 0 to 1080, so the touches below start and stay inside it.
    scene.Load(CanvasWith(R"([{"name": "Lookpad", "components": [)" + Rect(1400, 540, 1000, 1080) +
                          R"(, {"type": "Image"}, {"type": "Lookpad"}]}])"));
    std::vector<Vector2> values;
    scene.Get<game::Lookpad>("Lookpad").LookPadValueChangeEvent.Add(
        [&](Vector2 value) { values.push_back(value); });
    scene.Frames(1);

    // A touch that does not move raises nothing.
    scene.Down(0, Vector2(1200, 500));
    scene.Frames(3);
    EXPECT_TRUE(values.empty());

    // Three frames of 10 pixels right and 5 up, then the finger rests, then lifts.
    for (int i = 1; i <= 3; ++i) {
        // Positions are counted from the starting point: (1210, 505), (1220, 510), (1230, 515).
        // That makes the movement (10, 5) in each of the three frames.
        scene.Move(0, Vector2(1200.0f + 10.0f * i, 500.0f + 5.0f * i));
        scene.Frames(1);
    }
    // Four resting frames and a lift at the same spot may add one zero between them, not one each.
    scene.Frames(4);
    scene.Up(0, Vector2(1230, 515));
    scene.Frames(2);
    // Three moves plus one zero make four. Stopping here on a wrong count also keeps the indexing
    // below in range.
    ASSERT_EQ(values.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        // Ten pixels give 500 x 10 / 1080, about 4.63, and five give about 2.31. Both axes divide
        // by 1080 although the pad is 1000 wide, so equal finger travel reports the same amount on
        // either axis.
        EXPECT_NEAR(values[i].x, 500.0f * 10.0f / 1080.0f, 1e-4f);
        EXPECT_NEAR(values[i].y, 500.0f * 5.0f / 1080.0f, 1e-4f);
    }
    EXPECT_EQ(values[3], Vector2(0.0f));
}

TEST(GameButtonTest, PressAndReleaseRaiseTheirEventsOnlyWhileInteractable) {
    ControlsScene scene;
    scene.Load(CanvasWith(R"([{"name": "Up", "components": [)" + Rect(200, 200, 100, 100) +
                          R"(, {"type": "Image"}, {"type": "GameButton"}]}])"));
    auto& button = scene.Get<game::GameButton>("Up");
    std::vector<std::string> events;
    button.onDown.Add([&] { events.push_back("down"); });
    button.onUp.Add([&] { events.push_back("up"); });
    // All three listeners write to one list, so the checks below also fix the order: down on the
    // press, then up before click on the release.
    button.ClickEvent.Add([&] { events.push_back("click"); });
    scene.Frames(1);

    scene.Down(0, Vector2(200, 200));
    scene.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    scene.Up(0, Vector2(200, 200));
    scene.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));

    events.clear();
    button.SetInteractable(false);
    // A full press and release on the disabled button must raise none of the three events.
    scene.Click(Vector2(200, 200));
    EXPECT_TRUE(events.empty());
}

TEST(ToggleButtonTest, ShowsExactlyOneRootForItsStateAndPressingDoesNotSwitchIt) {
    ControlsScene scene;
    scene.Load(
        CanvasWith(R"([{"name": "Light", "components": [)" + Rect(200, 200, 100, 100) +
                   R"(, {"type": "Image"}, {"type": "ToggleButton", "fields": {"_onRoot": "UI/Light/On",
                          "_offRoot": "UI/Light/Off"}}], "children": [
                          {"name": "On", "components": [{"type": "RectTransform"}]},
                          {"name": "Off", "components": [{"type": "RectTransform"}]}]}])"));
    auto& toggle = scene.Get<game::ToggleButton>("Light");
    // Neither root is marked inactive in the JSON, so the checks below show that the call itself
    // applied the state.
    toggle.SetToggleState(true);
    EXPECT_TRUE(scene.Object("Light/On").ActiveSelf());
    EXPECT_FALSE(scene.Object("Light/Off").ActiveSelf());
    // A press does not flip the state; SetToggleState is what changes it, so the code that handles
    // the click has to call it.
    scene.Click(Vector2(200, 200));
    EXPECT_TRUE(toggle.IsOn());
    toggle.SetToggleState(false);
    EXPECT_FALSE(scene.Object("Light/On").ActiveSelf());
    EXPECT_TRUE(scene.Object("Light/Off").ActiveSelf());
}

}  // namespace
