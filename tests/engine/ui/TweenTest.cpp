/*
 * Checks the engine's easing curves, tweens, legacy animation clips and UI tick. Apart from the
 * curve table, the tests load a small scene from JSON text, start something on it and step a set
 * number of frames. They then read back position, scale or alpha, so each expected number follows
 * from frames times frame time. The last test measures heap allocations over a settled tree
 * instead.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/AllocationCounter.h"

namespace {

using eng::Ease;
using eng::Vector2;

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        Ease ease;
        float atQuarter;
        float atHalf;
    };
    // The values follow from the formulas: at a quarter InQuad gives 0.25 * 0.25 = 0.0625 and
    // OutQuad mirrors it as 1 - 0.75 * 0.75 = 0.4375. The two Back curves leave the 0..1 range on
    // the way, below 0 for InBack and above 1 for OutBack, so a result must not be clamped.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InSine, 0.0761205f, 0.292893f},
        {Ease::OutSine, 0.382683f, 0.707107f},
        {Ease::InOutSine, 0.146447f, 0.5f},
        {Ease::InBack, -0.0641366f, -0.0876975f},
        {Ease::OutBack, 0.8174098f, 1.0876975f},
    };
    for (const Case& c : cases) {
        // All rows share the same expectations, so a failure needs the enum's number to tell which
        // curve broke.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(eng::EaseValue(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(eng::EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(eng::EaseValue(c.ease, 0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(eng::EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
        // Outside 0..1 the progress is held at its ends.
        EXPECT_NEAR(eng::EaseValue(c.ease, 2.0f), 1.0f, 1e-6f);
    }
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The icon starts at (100, 200), the point the expected positions below are worked out
        // from.
        scene.Load(ui_test::CanvasWith(R"([{"name": "Icon", "components": [)" +
                                       ui_test::Rect(100, 200, 50, 50) + R"(, {"type": "Image"}]}])"));
        icon = &scene.Get<eng::RectTransform>("Icon");
    }
    eng::Tweens& tweens() { return scene.tree.GetTweens(); }
    ui_test::UiScene scene;
    // Belongs to the scene's world and is set again for each test; it must not be used once a test
    // has destroyed the node.
    eng::RectTransform* icon = nullptr;
};

TEST_F(TweenTest, AMoveFollowsItsEaseWithTheFrameTimeAndCompletesOnce) {
    int completed = 0;
    tweens().MoveX(*icon, 300.0f, 1.0f).SetEase(Ease::InQuad).OnComplete([&] { ++completed; });
    // 30 frames of 1/60 s are half of the one-second move. InQuad turns 0.5 into 0.25, so x is 100
    // + 200 * 0.25 = 150, while y must stay exactly as it was.
    scene.Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(icon->Position().x, 100.0f + 200.0f * 0.25f, 1e-3f);
    EXPECT_EQ(icon->Position().y, 200.0f);
    EXPECT_EQ(completed, 0);
    scene.Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(icon->Position().x, 300.0f, 1e-3f);
    EXPECT_EQ(completed, 1);
    // More frames after the end would reveal a callback that runs twice or a finished tween that
    // is still held.
    scene.Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartWhenItStarts) {
    // The flight of an item: a dip, then a rise that starts from where the dip left it.
    tweens().MoveY(*icon, 150.0f, 0.5f).SetEase(Ease::Linear);
    // Both vertical tweens are created while y is 200. Had this one read its start here, y at 0.75
    // s would be 300; starting from the dip's 150 it is midway to 400, which is 275.
    tweens().MoveY(*icon, 400.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    // Runs beside the vertical pair on the same target: halfway, InOutQuad gives 0.5 and x is 100
    // + 400 * 0.5 = 300.
    tweens().MoveX(*icon, 500.0f, 1.0f).SetEase(Ease::InOutQuad);
    scene.Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(icon->Position().y, 150.0f, 1e-3f);
    EXPECT_NEAR(icon->Position().x, 300.0f, 1e-3f);
    scene.Frames(15, 1.0f / 60.0f);
    EXPECT_NEAR(icon->Position().y, 275.0f, 1e-3f);
    scene.Frames(15, 1.0f / 60.0f);
    EXPECT_NEAR(icon->Position().y, 400.0f, 1e-3f);
    EXPECT_NEAR(icon->Position().x, 500.0f, 1e-3f);
}

TEST_F(TweenTest, KillStopsOrCompletesAndADestroyedNodeTakesItsTweensAlong) {
    int completed = 0;
    // The id is kept as a plain value so the tween can still be asked about after it is killed.
    const eng::TweenId stopped = tweens().AnchorMove(*icon, Vector2(0.0f), 1.0f).Id();
    tweens().Fade(scene.Get<eng::Image>("Icon"), 0.0f, 1.0f).OnComplete([&] { ++completed; });
    scene.Frames(1);
    tweens().Kill(stopped);
    EXPECT_FALSE(tweens().IsActive(stopped));
    // Tweens are found by the object they were started on, here the Image and not the
    // RectTransform. With true the fade jumps to its end value and runs its callback, though only
    // one frame of its second has passed.
    tweens().KillTarget(&scene.Get<eng::Image>("Icon"), true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(scene.Get<eng::Image>("Icon").Alpha(), 0.0f);

    tweens().Scale(*icon, Vector2(2.0f), 1.0f).OnComplete([&] { ++completed; });
    // The scale tween is still running here. Its callback would raise the count to 2, so a count
    // that stays at 1 shows that it was dropped without completing.
    scene.world.Destroy(&icon->Object());
    scene.Frames(2);
    EXPECT_EQ(tweens().Count(), 0u);
    EXPECT_EQ(completed, 1);
}

TEST(LegacyAnimationTest, AClipPlayedOnceCountsAsPlayingUntilItsEnd) {
    ui_test::UiScene scene;
    scene.Load(ui_test::CanvasWith(R"([{"name": "Button", "components": [)" +
                                   ui_test::Rect(100, 100, 50, 50) +
                                   R"(, {"type": "Image"}, {"type": "LegacyAnimation", "fields": {"_clips": [
                                   {"_name": "Pulse", "_length": 0.5, "_curves": [{"_property": "scale", "_keys": [
                                   {"_time": 0, "_value": [1, 1, 1, 0]}, {"_time": 0.25, "_value": [1.5, 1.5, 1, 0]},
                                   {"_time": 0.5, "_value": [1, 1, 1, 0]}]}, {"_target": "Glow", "_property": "alpha",
                                   "_keys": [{"_time": 0, "_value": [0, 0, 0, 0]}, {"_time": 0.5, "_value": [1, 0, 0,
                                   0]}]}]}, {"_name": "Spin", "_length": 1, "_wrap": 1}]}}], "children": [{"name":
                                   "Glow", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}])"));
    scene.Frames(1);
    auto& animation = scene.Get<eng::LegacyAnimation>("Button");
    EXPECT_FALSE(animation.IsPlaying());
    ASSERT_TRUE(animation.Play("Pulse"));
    EXPECT_TRUE(animation.IsPlaying("Pulse"));
    EXPECT_FALSE(animation.IsPlaying("Spin"));
    // 15 frames of 1/60 s reach 0.25 s: the scale is on its middle key, 1.5, and the child's alpha
    // is halfway between its keys 0 and 1.
    scene.Frames(15, 1.0f / 60.0f);
    EXPECT_NEAR(scene.Object("Button").GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(scene.Get<eng::Image>("Button/Glow").Alpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(animation.IsPlaying());
    // Now at 0.5 s, the length of the clip. It no longer counts as playing, but the values of its
    // last keys stay on both nodes.
    scene.Frames(15, 1.0f / 60.0f);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_NEAR(scene.Object("Button").GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(scene.Get<eng::Image>("Button/Glow").Alpha(), 1.0f, 1e-4f);

    // A looping clip plays on; an unknown clip is refused.
    ASSERT_TRUE(animation.Play("Spin"));
    scene.Frames(120);
    EXPECT_TRUE(animation.IsPlaying("Spin"));
    EXPECT_FALSE(animation.Play("Wobble"));
    EXPECT_TRUE(animation.IsPlaying("Spin"));
}

TEST(UiTickTest, ASteadyTreeTicksAndDrawsWithoutAllocating) {
    ui_test::UiScene scene;
    std::string buttons;
    for (int i = 0; i < 20; ++i)
        buttons += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
                   R"(", "components": [)" + ui_test::Rect(60.0f * i + 40, 100, 50, 50) +
                   R"(, {"type": "Image"}, {"type": "Button"}], "children": [{"name": "Label", "components": [
                   {"type": "RectTransform"}, {"type": "TextLabel", "fields": {"_text": "OK"}}]}]})";
    scene.Load(ui_test::CanvasWith("[" + buttons + "]"));
    // Presses the first button, centred at x 40 and 50 wide. The moves below go from 40 to 49,
    // inside its 15 to 65, so the pointer stays on one button.
    scene.Down(0, Vector2(40, 100));
    // These frames and the first draw list come before the counter, so buffers that grow on first
    // use are not counted.
    scene.Frames(3);
    scene.tree.BuildDrawList();
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) {
        scene.Move(0, Vector2(40.0f + i, 100));
        scene.Frames(1);
        scene.tree.BuildDrawList();
    }
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
