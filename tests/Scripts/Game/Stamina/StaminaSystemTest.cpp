#include "Scripts/Game/Stamina/StaminaSystem.h"

#include <gtest/gtest.h>

#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "engine/input/Input.h"
#include "tests/support/GameFixture.h"

namespace {

using game::ParameterType;
using game::StaminaState;

// The real game past its gates. Most tests pause the gameplay and step the stamina by hand, one frame of
// 1/64 s at a time, so each frame's spend (0.3125) and refill (0.15625 at 10 a second) is exact; the input
// reader still takes the Run key in every frame, paused or not.
struct StaminaFixture : testing_support::GameFixture {
    game::StaminaSystem* stamina = nullptr;
    game::Player* player = nullptr;
    eng::Input* keys = nullptr;

    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        stamina = game->GetStaminaSystem();
        player = game->GetPlayer();
        keys = &tw.world.Service<eng::Input>();
        // The cases are reckoned at a maximum of 100 and a refill of 10 a second; the attributes raise both,
        // so their bonuses (which nothing else sets) bring them back to those round numbers.
        game::ParametersContainer* parameters = player->GetParametersContainer();
        for (auto [type, wanted] : {std::pair{ParameterType::StaminaVolume, 100.0f},
                                    std::pair{ParameterType::StaminaRestoringSpeed, 10.0f}})
            parameters->SetBonus(type, wanted - parameters->GetParameterValue(type), true);
        game->PauseGameplay();
        log.Clear();
    }
    // A meter at `value` and the state a start gives it.
    void StartWith(float value) {
        player->Stamina().SetupInitialValue(value);
        stamina->PostStartGame();
    }
    void HoldRun(bool held) {
        if (held)
            keys->KeyDown(eng::Key::LeftShift);
        else
            keys->KeyUp(eng::Key::LeftShift);
        Frames(1);
        ASSERT_EQ(game->GetInput()->Run(), held);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) stamina->PerFrameProcess(dt);
    }
    float Value() const { return player->Stamina().Value(); }
};

TEST_F(StaminaFixture, HoldingRunSpendsTwentyASecondUntilTheMeterRunsDry) {
    struct Case {
        const char* name;
        float start;
        int frames;
        float expected;
        StaminaState state;
    };
    const Case cases[] = {
        {"less than one frame's spend does not start", 0.3f, 1, 0.3f + 0.15625f, StaminaState::Restoring},
        {"a full meter lasts five seconds", 100.0f, 320, 0.0f, StaminaState::Consuming},
        {"the frame after that finds it dry", 100.0f, 321, 0.0f, StaminaState::Idle},
        {"one second takes twenty", 50.0f, 64, 30.0f, StaminaState::Consuming},
        {"a remainder below one frame's spend stays", 10.1f, 33, 0.1f, StaminaState::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.start);
        HoldRun(true);
        Step(c.frames);
        EXPECT_NEAR(Value(), c.expected, 1e-4f);
        EXPECT_EQ(stamina->State(), c.state);
        HoldRun(false);
        Step(1);
    }
}

TEST_F(StaminaFixture, RefillStartsTwoSecondsAfterReleaseAtTheRestoringSpeed) {
    ASSERT_FLOAT_EQ(player->GetParameterValue(ParameterType::StaminaRestoringSpeed), 10.0f);
    struct Case {
        const char* name;
        int releasedFrames;
        float expected;
        StaminaState state;
    };
    // Each case sprints 50 down to 30, then lets go.
    const Case cases[] = {
        {"just short of the delay", 127, 30.0f, StaminaState::Idle},
        {"the delay ends, nothing refilled yet", 128, 30.0f, StaminaState::Restoring},
        {"one second of refilling", 128 + 64, 40.0f, StaminaState::Restoring},
        {"refilling stops at the maximum", 128 + 64 * 8, 100.0f, StaminaState::Restoring},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(50.0f);
        HoldRun(true);
        Step(64);
        ASSERT_FLOAT_EQ(Value(), 30.0f);
        HoldRun(false);
        Step(c.releasedFrames);
        EXPECT_FLOAT_EQ(Value(), c.expected);
        EXPECT_EQ(stamina->State(), c.state);
    }
}

TEST_F(StaminaFixture, PressingAgainAfterAStopSprintsAtOnceFromWhatIsLeft) {
    struct Case {
        const char* name;
        int releasedFrames;
        float valueWhenPressed;
    };
    const Case cases[] = {
        {"pressed again at once", 1, 30.0f},
        {"within the delay: nothing refilled", 100, 30.0f},
        {"after the delay: from the refilled value", 128 + 64, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(50.0f);
        HoldRun(true);
        Step(64);
        HoldRun(false);
        Step(c.releasedFrames);
        EXPECT_FALSE(stamina->IsConsuming());
        HoldRun(true);
        Step(1);
        EXPECT_TRUE(stamina->IsConsuming());
        EXPECT_FLOAT_EQ(Value(), c.valueWhenPressed - 0.3125f);
        HoldRun(false);
        Step(1);
    }
}

TEST_F(StaminaFixture, AfterRunningDryHeldRunWaitsForTenThenSprintsAgain) {
    StartWith(100.0f);
    HoldRun(true);
    Step(321);
    ASSERT_EQ(stamina->State(), StaminaState::Idle);
    ASSERT_FLOAT_EQ(Value(), 0.0f);
    // Run stays held throughout: two seconds of delay, then refilling until the meter holds 10.
    int frames = 0;
    float before = Value();
    while (frames < 64 * 10) {
        before = Value();
        Step(1);
        ++frames;
        if (stamina->IsConsuming()) break;
        EXPECT_GE(Value(), before) << "frame " << frames;
        EXPECT_LE(Value(), 10.0f) << "frame " << frames;
    }
    ASSERT_TRUE(stamina->IsConsuming());
    EXPECT_EQ(frames, 128 + 64 + 1);  // the delay, one second at 10 a second, then the frame that starts
    EXPECT_FLOAT_EQ(before, 10.0f);
    EXPECT_FLOAT_EQ(Value(), 10.0f - 0.3125f);
    // The restart spends what it had down to nothing, and runs dry again on the frame after.
    Step(31);
    EXPECT_TRUE(stamina->IsConsuming());
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    Step(1);
    EXPECT_EQ(stamina->State(), StaminaState::Idle);
}

TEST_F(StaminaFixture, SprintAddsFifteenToTheSwimSpeedOnlyWhileSpending) {
    int speedChanges = 0;
    player->SwimSpeedChangedEvent.Add([&] { ++speedChanges; });
    int stateChanges = 0;
    stamina->StaminaActivityChangedEvent.Add([&] { ++stateChanges; });
    StartWith(20.0f);  // Restoring: one change
    const float base = player->GetParameterValue(ParameterType::SwimSpeed);
    struct Phase {
        const char* name;
        bool run;
        int frames;
        float bonus;
    };
    const Phase phases[] = {
        {"sprinting", true, 10, 15.0f},
        {"released", false, 10, 0.0f},
        {"sprinting again", true, 50, 15.0f},
        {"ran dry while held", true, 10, 0.0f},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        HoldRun(phase.run);
        Step(phase.frames);
        EXPECT_FLOAT_EQ(stamina->GetStaminaMovingSpeedBonus(), phase.bonus);
        EXPECT_FLOAT_EQ(player->GetParameterValue(ParameterType::SwimSpeed), base + phase.bonus);
    }
    // Restoring, Consuming, Idle, Consuming, Idle: each change re-applied the speed.
    EXPECT_EQ(stateChanges, 5);
    EXPECT_EQ(speedChanges, 5);
}

TEST_F(StaminaFixture, TheLoopSpendsWhileRunIsHeldAndNothingMovesWhilePaused) {
    game->UnPauseGameplay();
    StartWith(100.0f);
    keys->KeyDown(eng::Key::LeftShift);
    Frames(1 + 64);  // the reader takes the key in the first frame, the stamina from the next
    EXPECT_FLOAT_EQ(Value(), 80.0f);
    EXPECT_TRUE(stamina->IsConsuming());
    game->PauseGameplay();
    Frames(64 * 3);
    EXPECT_FLOAT_EQ(Value(), 80.0f);
    keys->KeyUp(eng::Key::LeftShift);
    Frames(64 * 3);
    EXPECT_FLOAT_EQ(Value(), 80.0f);  // neither the stop nor the refill runs paused
    game->UnPauseGameplay();
    Frames(128 + 64);  // the stop and the delay, then a second of refilling
    EXPECT_FLOAT_EQ(Value(), 90.0f);
}

TEST_F(StaminaFixture, EnteringTheHomeRoomStopsASprint) {
    StartWith(100.0f);
    HoldRun(true);
    Step(10);
    ASSERT_TRUE(stamina->IsConsuming());
    game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::Room, true);
    EXPECT_FALSE(game->GetInput()->Run());
    Step(1);
    EXPECT_EQ(stamina->State(), StaminaState::Idle);
    EXPECT_FLOAT_EQ(stamina->GetStaminaMovingSpeedBonus(), 0.0f);
}

}  // namespace
