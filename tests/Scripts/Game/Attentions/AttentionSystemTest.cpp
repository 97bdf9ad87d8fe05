/*
 * Drives the attention system with chosen meter values and checks what follows: events, flags,
 * sounds, the button highlight and the meter warnings on screen. The fixture subscribes a recorder
 * to the events, and a helper then sets one meter, empties the record and runs a single per-second
 * check by hand. Tests about timing let frames pass as well, and the paused test relies on frames
 * alone to reach the check. State carries over between calls, since a low value raises its event
 * only when that warning is not already on.
 */
#include "Scripts/Game/Attentions/AttentionSystem.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/Player/PlayerParameter.h"
#include "Scripts/Game/UI/Widgets/NeedsViews.h"
#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/support/GearFixture.h"

namespace {

// Handlers capture this fixture, so the record they fill lives as long as the test that reads it.
struct AttentionTest : testing_support::GearFixture {
    game::AttentionSystem* attention = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        GearFixture::SetUp();
        attention = game->GetAttentionSystem();
        auto record = [this](eng::Event<>& event, const char* name) {
            // The name pointer is copied into the handler because the handler outlives the call to
            // record; the string literals passed below last for the whole program.
            event.Add([this, name] { events.push_back(name); });
        };
        record(attention->TriggerStartHealthAttentionEvent, "health");
        record(attention->TriggerEndHealthAttentionEvent, "health end");
        record(attention->TriggerOxygenAttentionEvent, "oxygen");
        record(attention->TriggerFoodAttentionEvent, "food");
        record(attention->TriggerEndFoodAttentionEvent, "food end");
        record(attention->TriggerWaterAttentionEvent, "water");
        record(attention->TriggerEndWaterAttentionEvent, "water end");
    }
    // One second of the warnings with the meter at `value`; what it raised.
    std::vector<std::string> Second(game::PlayerParameter& meter, float value) {
        meter.SetupInitialValue(value);
        // Clearing comes after the meter is set, so the result holds just what the check itself
        // raises.
        events.clear();
        attention->PerSecondProcess();
        return events;
    }
    bool HighlightShowing() {
        // A missing object counts as not showing, so a true result proves both that the path
        // exists and that the object is active.
        eng::SceneObject* highlight = tw.world.Find(
            "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/goOverWaterButton/highlight");
        return highlight && highlight->ActiveSelf();
    }
    // Counts the voices of the low-health source that are not stopped, so the number falls back to
    // 0 when the loop ends.
    int LoopStarts() {
        int count = 0;
        for (const auto& voice : tw.world.Service<eng::Audio>().Recorder().Voices())
            if (voice.source == "LowHealthLoopSource" && !voice.stopped) ++count;
        return count;
    }
};

using Events = std::vector<std::string>;

TEST_F(AttentionTest, EachMeterWarnsAtItsThresholdAndEndsAboveItNeverBothInOneSecond) {
    struct Step {
        float value;
        Events raised;
        bool flag;
    };
    struct Case {
        const char* name;
        game::PlayerParameter& meter;
        // A pointer to member lets one loop read a different flag for each meter.
        bool (game::AttentionSystem::*flag)() const;
        std::vector<Step> steps;
    };
    // Steps build on each other. For health, 26 is quiet, 25 raises the start because the
    // threshold is inclusive, a second 25 is quiet because the warning is already on, and 25.01
    // ends it. For oxygen, 10.6 and 10.99 both count as 10 and warn, while 11 clears the flag
    // without an event.
    const Case cases[] = {
        {"health",
         player->Health(),
         &game::AttentionSystem::IsHealthAttentionTriggered,
         {{26, {}, false},
          {25, {"health"}, true},
          {25, {}, true},
          {25.01f, {"health end"}, false},
          {0.5f, {"health"}, true},
          {80, {"health end"}, false}}},
        {"food",
         player->Food(),
         &game::AttentionSystem::IsFoodAttentionTriggered,
         {{25.5f, {}, false}, {25, {"food"}, true}, {10, {}, true}, {25.01f, {"food end"}, false}}},
        {"water",
         player->Water(),
         &game::AttentionSystem::IsWaterAttentionTriggered,
         {{30, {}, false}, {24, {"water"}, true}, {26, {"water end"}, false}, {26, {}, false}}},
        // Oxygen reads truncated both ways, as the display shows it, and has no end event.
        {"oxygen",
         player->Oxygen(),
         &game::AttentionSystem::IsOxygenAttentionTriggered,
         {{11, {}, false},
          {10.6f, {"oxygen"}, true},
          {10.6f, {}, true},
          {10.99f, {}, true},
          {11, {}, false},
          {10.99f, {"oxygen"}, true},
          {3, {}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << index++ << " at " << step.value);
            EXPECT_EQ(Second(c.meter, step.value), step.raised);
            EXPECT_EQ((attention->*c.flag)(), step.flag);
        }
        // A full meter switches this warning off before the next case, so that events from this
        // meter do not mix with those of the next.
        c.meter.SetupInitialValue(100);
        attention->PerSecondProcess();
    }
}

TEST_F(AttentionTest, AWarningIsTheAttentionSoundAndHalfASecondLaterItsVoice) {
    // Drops what start-up has already played, so the counts below belong to this warning.
    ClearHeard();
    Second(player->Oxygen(), 9);
    EXPECT_EQ(Heard("Attention"), 1);
    EXPECT_EQ(Heard("OxygenWarning"), 0);
    Frames(32);  // half a second
    EXPECT_EQ(Heard("OxygenWarning"), 1);
    EXPECT_TRUE(HighlightShowing());
    // Oxygen has no end event to record, so the highlight going away is what shows that the
    // warning is over.
    Second(player->Oxygen(), 50);
    EXPECT_FALSE(HighlightShowing());

    Second(player->Health(), 20);
    // The loop starts within the check itself, whereas the spoken warning needs the half second of
    // frames that follows.
    EXPECT_EQ(LoopStarts(), 1);
    Frames(32);
    EXPECT_EQ(Heard("HealthWarning"), 1);
    Second(player->Health(), 90);
    EXPECT_EQ(LoopStarts(), 0);
}

TEST_F(AttentionTest, TheChecksGoOnWhileTheGameplayIsPausedAndTheDisplayPulses) {
    game->PauseGameplay();
    // No check is called by hand here; the frames have to bring it, which proves that the pause
    // does not hold it back.
    player->Oxygen().SetupInitialValue(8);
    Frames(64);  // the next whole second comes within it
    EXPECT_TRUE(attention->IsOxygenAttentionTriggered());
    EXPECT_TRUE(log.Contains("AttentionSystem. Low oxygen"));
    auto* oxygenView =
        tw.world.Find("Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/mainStatsView/oxygenView")
            ->GetComponent<game::OxygenView>();
    EXPECT_TRUE(oxygenView->IsWarningShowing());
    // A restored meter ends its warning in a window too.
    player->Health().SetupInitialValue(10);
    Frames(64);
    auto* health =
        tw.world.Find("Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/mainStatsView/healthView")
            ->GetComponent<game::HealthView>();
    EXPECT_TRUE(health->IsWarningShowing());
    player->Health().SetupInitialValue(100);
    // At 64 frames to the second, two seconds are sure to include a whole-second check, with
    // frames left for the display to follow.
    Frames(64 * 2);
    EXPECT_FALSE(attention->IsHealthAttentionTriggered());
    EXPECT_FALSE(health->IsWarningShowing());
    game->UnPauseGameplay();
}

TEST_F(AttentionTest, TheStartFollowsTheLoadedMetersQuietly) {
    player->Health().SetupInitialValue(20);
    player->Oxygen().SetupInitialValue(10.9f);
    ClearHeard();
    events.clear();
    // The meters are set first because this call reads them as they stand: health 20 is under 25,
    // and oxygen 10.9 truncates to 10. Both flags come on without an event, attention sound or
    // highlight, yet the low-health loop does start, since it accompanies the state and not the
    // moment of warning.
    attention->PostStartGame();
    EXPECT_TRUE(attention->IsHealthAttentionTriggered());
    EXPECT_TRUE(attention->IsOxygenAttentionTriggered());
    EXPECT_FALSE(attention->IsFoodAttentionTriggered());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Heard("Attention"), 0);
    EXPECT_EQ(LoopStarts(), 1);
    EXPECT_FALSE(HighlightShowing());
}

}  // namespace
