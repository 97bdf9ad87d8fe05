#include <functional>

#include <gtest/gtest.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Needs/NeedsSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "tests/support/GameFixture.h"

namespace {

// The real game past its gates: its first gameplay second ticks on the next frame, then one every 64.
struct NeedsFixture : testing_support::GameFixture {
    game::Player* player = nullptr;

    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        player = game->GetPlayer();
        player->Food().SetupInitialValue(100.0f);
        player->Water().SetupInitialValue(100.0f);
        log.Clear();
    }
    int ticks = 0;

    // Runs frames until `count` more gameplay seconds have ticked.
    void Seconds(int count) {
        for (int i = 0; i < count; ++i, ++ticks) Frames(ticks == 0 ? 1 : 64);
    }
};

TEST_F(NeedsFixture, FoodFallsEveryThreeSecondsAndWaterEveryFour) {
    struct Case {
        int seconds;  // gameplay seconds since the gates
        float food;
        float water;
    };
    const Case cases[] = {
        {1, 100.0f, 100.0f}, {2, 100.0f, 100.0f}, {3, 99.75f, 100.0f}, {4, 99.75f, 99.75f},
        {6, 99.5f, 99.75f},  {8, 99.5f, 99.5f},   {12, 99.0f, 99.25f}, {60, 95.0f, 96.25f},
    };
    int elapsed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Seconds(c.seconds - elapsed);
        elapsed = c.seconds;
        EXPECT_FLOAT_EQ(player->Food().Value(), c.food);
        EXPECT_FLOAT_EQ(player->Water().Value(), c.water);
    }
}

TEST_F(NeedsFixture, NothingFallsWhileTheGameplayIsPausedAndTheCountdownWaits) {
    Seconds(2);  // one second short of the first food step
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"paused", [&](bool on) { on ? game->PauseGameplay() : game->UnPauseGameplay(); }},
        {"dead", [&](bool on) { player->SetDeadForTests(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(true);
        Frames(64 * 20);
        EXPECT_FLOAT_EQ(player->Food().Value(), 100.0f);
        EXPECT_FLOAT_EQ(player->Water().Value(), 100.0f);
        c.set(false);
    }
    // The countdown stood still with the game: the very next gameplay second takes the food.
    Frames(64);
    EXPECT_FLOAT_EQ(player->Food().Value(), 99.75f);
    EXPECT_FLOAT_EQ(player->Water().Value(), 100.0f);
}

TEST_F(NeedsFixture, AMeterNeverFallsBelowZeroAndAFullerOneFallsAsUsual) {
    struct Case {
        const char* name;
        float start;
        float after;
    };
    // Food falls on every third second, so each case runs three.
    const Case cases[] = {
        {"above the maximum, as after creation", 125.0f, 124.75f},
        {"less than one step left", 0.1f, 0.0f},
        {"already empty", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->Food().SetupInitialValue(c.start);
        player->Health().SetupInitialValue(1000.0f);  // the empty-needs damage must not end the run
        Seconds(3);
        EXPECT_FLOAT_EQ(player->Food().Value(), c.after);
    }
}

}  // namespace
