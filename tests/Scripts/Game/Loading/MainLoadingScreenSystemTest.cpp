/*
 * Checks the loading screen's step counter, its percent label and the rule that only one such
 * screen exists. The fixture loads a small scene from text, which fills the component's references
 * and makes it the shared instance, and the tests then drive that instance directly. Progress is
 * the current step over the total, and the total may still grow after the first steps were
 * counted.
 */
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/TestWorld.h"

namespace {

struct LoadingScreenFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::ComponentRegistry types;
    eng::LogCapture log;
    game::MainLoadingScreenSystem* screen = nullptr;
    eng::TextLabel* label = nullptr;

    void SetUp() override {
        // Both types must be registered before the text is loaded, since the loader looks
        // components up by the type names written there.
        types.Register<game::MainLoadingScreenSystem>();
        types.Register<eng::TextLabel>();
        ASSERT_TRUE(eng::SceneLoader(tw.world, types)
                        .LoadText(R"({"format": 1, "objects": [
            {"name": "Loading", "components": [{"type": "MainLoadingScreenSystem",
              "fields": {"_root": "Loading/Root", "_percentLabel": "Loading/Root/Percent"}}],
             "children": [{"name": "Root", "active": false, "children": [
               {"name": "Percent", "components": [{"type": "TextLabel"}]}]}]}]})",
                                  "loading.json"));
        // No frame has run yet, so loading the scene alone must already make the instance
        // available.
        screen = game::MainLoadingScreenSystem::Instance();
        ASSERT_NE(screen, nullptr);
        label = tw.world.Find("Loading/Root/Percent")->GetComponent<eng::TextLabel>();
    }
};

TEST_F(LoadingScreenFixture, PercentLabelFollowsTheStepsAndNeverPassesTheTotal) {
    struct Step {
        const char* action;
        const char* label;
    };
    // The boot loader's own additions make 13 steps: the first shows 12, extra increments stop at 100.
    screen->IncreaseTotalStepsCount(3);
    EXPECT_EQ(label->Text(), "");  // adding steps does not refresh
    // The counter starts with 5 steps and 3 were added, so the first increment gives 1/8, which is
    // 12.5 percent and is cut to 12.
    screen->IncrementProgressStep();
    EXPECT_EQ(label->Text(), "12%");
    screen->IncreaseTotalStepsCount(5);
    // The total is now 5 + 3 + 5 = 13. With the one above these make 21 increments, yet the
    // current step stops at 13.
    for (int i = 0; i < 20; ++i) screen->IncrementProgressStep();
    EXPECT_EQ(label->Text(), "100%");
    EXPECT_EQ(screen->CurrentStepsCount(), 13);
    screen->Setup(1, 2);
    EXPECT_EQ(label->Text(), "50%");
    // A total of zero must show 0% and not divide by it.
    screen->Setup(0, 0);
    EXPECT_EQ(label->Text(), "0%");
    screen->Setup(2, 3);
    EXPECT_EQ(label->Text(), "66%");  // truncated
    EXPECT_EQ(log.Texts().back(), "Loading progress: 66%");
}

TEST_F(LoadingScreenFixture, ShowHideAndASecondScreenRemovesItself) {
    screen->ShowLoadingScreen();
    EXPECT_TRUE(screen->IsShown());
    screen->HideLoadingScreen();
    EXPECT_FALSE(screen->IsShown());
    auto& second = tw.world.CreateObject("Loading (copy)").AddComponent<game::MainLoadingScreenSystem>();
    // The surplus screen is gone only after a frame has run. From here on the reference to it must
    // not be used, because its object no longer exists.
    tw.Frames(1);
    EXPECT_EQ(game::MainLoadingScreenSystem::Instance(), screen);
    EXPECT_EQ(tw.world.Find("Loading (copy)"), nullptr);
    (void)second;
    EXPECT_TRUE(screen->Object().IsPersistent());
}

}  // namespace
