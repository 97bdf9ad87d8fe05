/*
 * Checks how the reader merges the keyboard with the events of the on-screen controls into one set
 * of values per frame. A test feeds keys or fires events, calls Step and reads the result, so the
 * input has to be given before the Step that should see it. Some values last for a single frame,
 * some are held until released, and the look value fades over several frames.
 */
#include "Scripts/Game/Input/InputReader.h"

#include <gtest/gtest.h>

#include "Scripts/Game/Input/PreDefineEvents.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PreDefineEvents;

struct ReaderFixture : ::testing::Test {
    // Must stay the first member: the two references below are initialised from it, and members
    // are built in the order of their declaration.
    testing_support::TestWorld tw;
    game::InputReader& reader = tw.world.CreateObject("InputReader").AddComponent<game::InputReader>();
    eng::Input& keys = tw.world.Service<eng::Input>();

    // One frame: the driver folds the fed keys into the frame, then the reader takes its step.
    void Step() {
        tw.Frames(1);
        reader.PerFrameProcess();
    }
};

TEST_F(ReaderFixture, OnScreenValueOfAFrameWinsOverTheKeyboard) {
    // W stays down throughout, so the keyboard value (0, 1) is hidden by the joystick in the first
    // frame and shows again as soon as a frame passes without a joystick event.
    keys.KeyDown(eng::Key::W);
    PreDefineEvents::FireMovementJoystickValueChangeEvent({0.3f, -0.2f});
    PreDefineEvents::FireMovementJoystickValueChangeEvent({0.5f, 0.5f});  // the last one of a frame counts
    Step();
    EXPECT_EQ(reader.MovementValue(), eng::Vector2(0.5f, 0.5f));
    Step();  // the joystick sent nothing: the keyboard again
    EXPECT_EQ(reader.MovementValue(), eng::Vector2(0.0f, 1.0f));
    keys.KeyUp(eng::Key::W);
    Step();
    EXPECT_EQ(reader.MovementValue(), eng::Vector2(0.0f));
}

TEST_F(ReaderFixture, DiveLastsOneFrameAndTwoSourcesGiveOneRequest) {
    struct Frame {
        bool button;
        const char* key;  // "down", "up" or ""
        bool dive;
    };
    // Each row is one frame. In the first, button and key come together and still make one
    // request; in the second, Space is still held and makes none. The fourth uses the button
    // alone, so the total is two.
    const Frame frames[] = {
        {true, "down", true}, {false, "", false}, {false, "up", false}, {true, "", true}, {false, "", false},
    };
    int requests = 0;
    for (const Frame& f : frames) {
        if (f.button) PreDefineEvents::FireGoUnderWaterUIControlEvent();
        if (std::string_view(f.key) == "down") keys.KeyDown(eng::Key::Space);
        if (std::string_view(f.key) == "up") keys.KeyUp(eng::Key::Space);
        Step();
        EXPECT_EQ(reader.GoUnderWater(), f.dive);
        requests += reader.GoUnderWater();
    }
    EXPECT_EQ(requests, 2);
}

TEST_F(ReaderFixture, SkipHoldsMoveUpOffUntilJumpIsLetGo) {
    keys.KeyDown(eng::Key::Space);
    Step();
    EXPECT_TRUE(reader.MovingUp());
    PreDefineEvents::FireSkipMovingUpEvent();  // the under-water logic, on activation
    // The skip works at once, without a Step in between.
    EXPECT_FALSE(reader.MovingUp());
    // Space is still down here and in the next Step it is released. Neither counts as swimming up;
    // only a fresh press after the release does.
    Step();
    EXPECT_FALSE(reader.MovingUp());
    keys.KeyUp(eng::Key::Space);
    Step();
    EXPECT_FALSE(reader.MovingUp());
    keys.KeyDown(eng::Key::Space);
    Step();
    EXPECT_TRUE(reader.MovingUp());
    // The swim-up button: start then stop, even when the stop comes from the display switching state.
    keys.KeyUp(eng::Key::Space);
    PreDefineEvents::FireStartMovingUpUIControlHoldingEvent();
    Step();
    EXPECT_TRUE(reader.MovingUp());
    PreDefineEvents::FireStopMovingUpUIControlHoldingEvent();
    Step();
    EXPECT_FALSE(reader.MovingUp());
}

// The button reports changes, not a state per frame, so one true has to last over several steps
// until a false arrives.
TEST_F(ReaderFixture, RunIsHeldFromTheButtonOrTheKey) {
    keys.KeyDown(eng::Key::LeftShift);
    Step();
    EXPECT_TRUE(reader.Run());
    Step();
    EXPECT_TRUE(reader.Run());  // held
    keys.KeyUp(eng::Key::LeftShift);
    Step();
    EXPECT_FALSE(reader.Run());
    PreDefineEvents::FireRunJoystickValueChangeEvent(true);
    Step();
    EXPECT_TRUE(reader.Run());
    Step();
    EXPECT_TRUE(reader.Run());
    PreDefineEvents::FireRunJoystickValueChangeEvent(false);
    Step();
    EXPECT_FALSE(reader.Run());
    PreDefineEvents::FireRunJoystickValueChangeEvent(false);  // without a preceding true: delivered as is
    Step();
    EXPECT_FALSE(reader.Run());
}

TEST_F(ReaderFixture, ShortcutsRaiseOncePerKeyDownInTableOrder) {
    std::vector<std::string> raised;
    reader.FlashlightToggleFiredEvent.Add([&] { raised.push_back("F"); });
    reader.InteractableFiredEvent.Add([&] { raised.push_back("E"); });
    reader.SettingsWindowFiredEvent.Add([&] { raised.push_back("Tab"); });
    reader.DeadLostItemsWindowFiredEvent.Add([&] { raised.push_back("Z"); });
    // The keys go down in exactly the reverse of the expected order, so the result shows that the
    // order comes from the reader and not from the presses.
    keys.KeyDown(eng::Key::Z);
    keys.KeyDown(eng::Key::Tab);
    keys.KeyDown(eng::Key::E);
    keys.KeyDown(eng::Key::F);
    Step();
    Step();  // still held: no second raise
    EXPECT_EQ(raised, (std::vector<std::string>{"F", "E", "Tab", "Z"}));
}

TEST_F(ReaderFixture, LookIsSmoothedAndHalvesAfterThePadStops) {
    PreDefineEvents::FireLookPadValueChangeEvent({4.0f, -2.0f});
    Step();
    // Each step takes the mean of the old value and the new input, with zero when the pad is
    // silent: (0 + 4) / 2 = 2, then (2 + 0) / 2 = 1, then 0.5. Halving is exact in floats, so
    // plain equality works.
    EXPECT_EQ(reader.LookValue(), eng::Vector2(2.0f, -1.0f));
    Step();
    EXPECT_EQ(reader.LookValue(), eng::Vector2(1.0f, -0.5f));
    Step();
    EXPECT_EQ(reader.LookValue(), eng::Vector2(0.5f, -0.25f));
}

TEST_F(ReaderFixture, HubEventsReachOnlyAnEnabledReader) {
    // While the object is inactive the event is lost, not stored, so switching it on again brings
    // no late movement.
    reader.Object().SetActive(false);
    PreDefineEvents::FireMovementJoystickValueChangeEvent({1.0f, 0.0f});  // not remembered
    reader.Object().SetActive(true);
    Step();
    EXPECT_EQ(reader.MovementValue(), eng::Vector2(0.0f));
}

}  // namespace
