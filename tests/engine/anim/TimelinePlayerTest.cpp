/*
 * Plays a two-second timeline in a test world and checks its clock, its stop event and the effect
 * of its tracks on a second object. The world's frames drive it in the first test; the others call
 * Advance with chosen steps so that times come out exact. Tracks are added before Play, which also
 * reports malformed ones.
 */
#include "engine/anim/TimelinePlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

struct TimelineFixture : ::testing::Test {
    testing_support::TestWorld test;
    eng::SceneObject& holder = test.world.CreateObject("Timeline");
    eng::SceneObject& prop = test.world.CreateObject("Prop");
    eng::TimelinePlayer& timeline = holder.AddComponent<eng::TimelinePlayer>();
    int stops = 0;

    void SetUp() override {
        timeline.SetDuration(2.0f);
        // Counts the stop events, so the tests can tell one from a repeated one.
        timeline.StoppedEvent.Add([this](eng::TimelinePlayer&) { ++stops; });
    }
};

TEST_F(TimelineFixture, RunsToItsEndOnGameTimeAndStopsOnce) {
    timeline.Play();
    test.Frames(60, 1.0f / 60.0f);
    EXPECT_TRUE(timeline.IsPlaying());
    EXPECT_EQ(stops, 0);
    // 121 frames in all, one more than the 120 that make two seconds, so rounding in the summed
    // steps cannot leave the timeline just short. The time is still held at 2.
    test.Frames(61, 1.0f / 60.0f);
    EXPECT_FALSE(timeline.IsPlaying());
    EXPECT_FLOAT_EQ(timeline.Time(), 2.0f);
    EXPECT_EQ(stops, 1);
    test.Frames(10);
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelineFixture, PauseHoldsTheTimeAndStopRaisesTheEvent) {
    timeline.Play();
    timeline.Advance(0.5f);
    timeline.Pause();
    timeline.Advance(1.0f);
    EXPECT_FLOAT_EQ(timeline.Time(), 0.5f);
    EXPECT_FALSE(timeline.IsPlaying());
    // Play after Pause goes on from 0.5, while after Stop it begins at 0 again. The second Stop
    // finds nothing running and raises no event.
    timeline.Play();
    timeline.Advance(0.25f);
    EXPECT_FLOAT_EQ(timeline.Time(), 0.75f);
    timeline.Stop();
    timeline.Stop();
    EXPECT_EQ(stops, 1);
    timeline.Play();
    EXPECT_FLOAT_EQ(timeline.Time(), 0.0f);
}

TEST_F(TimelineFixture, TracksShowAndMoveTheirTargets) {
    timeline.ActivationTracks().push_back({&prop, 0.5f, 1.5f});
    eng::TransformTrack move;
    move.target = &prop;
    move.times = {0.0f, 1.0f, 2.0f};
    // Three values per key: (0, 0, 0), (10, 0, 0) and (10, 4, 0).
    move.positions = {0, 0, 0, 10, 0, 0, 10, 4, 0};
    timeline.TransformTracks().push_back(move);

    struct Case {
        float at;
        bool shown;
        float x, y;
    };
    // The prop is shown from 0.5 inclusive to 1.5 exclusive. Halfway between keys the position is
    // halfway too: x is 5 at 0.5 and y is 2 at 1.5.
    const Case cases[] = {{0.0f, false, 0, 0}, {0.5f, true, 5, 0}, {1.0f, true, 10, 0}, {1.5f, false, 10, 2}};
    timeline.Play();
    float time = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // Advance takes a step, not a time, so the previous case's time is subtracted.
        timeline.Advance(c.at - time);
        time = c.at;
        EXPECT_EQ(prop.ActiveSelf(), c.shown);
        EXPECT_FLOAT_EQ(prop.GetTransform().LocalPosition().x, c.x);
        EXPECT_FLOAT_EQ(prop.GetTransform().LocalPosition().y, c.y);
    }
}

TEST_F(TimelineFixture, AMalformedTrackIsSkippedWithALogLine) {
    eng::TransformTrack broken;
    broken.target = &prop;
    broken.times = {0.0f, 1.0f};
    // Two keys would need six values.
    broken.positions = {1, 2, 3};
    timeline.TransformTracks().push_back(broken);
    eng::LogCapture capture;
    timeline.Play();
    EXPECT_TRUE(capture.Contains(
        "TimelinePlayer 'Timeline': a transform track of 'Prop' needs three values per key"));
    EXPECT_FLOAT_EQ(prop.GetTransform().LocalPosition().x, 0.0f);
}

}  // namespace
