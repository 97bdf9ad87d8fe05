/*
 * Checks how a single meter, the player's health, keeps its value against a maximum that comes
 * from a parameter in the container. Start puts the meter into a known state, then a test
 * restores, decreases or changes the MaxHealth bonus and reads the value, the maximum and the
 * number of ChangedEvent calls. What a change of maximum does to the value depends on whether it
 * came from leveling and on whether the meter may be over its maximum.
 */
#include "Scripts/Game/Player/PlayerParameter.h"

#include <gtest/gtest.h>

#include "tests/Scripts/Game/Player/PlayerTestScene.h"

namespace {

using game::ParameterType;

struct MeterFixture : testing_support::PlayerScene {
    int events = 0;
    // The base scene is constructed before this member, so the player exists when the reference is
    // bound.
    game::PlayerParameter& health = player.Health();

    void SetUp() override {
        PlayerScene::SetUp();
        // Added after the base set-up, so events raised while the scene is prepared are not
        // counted.
        health.ChangedEvent.Add([this] { ++events; });
    }
    void Start(bool canBeOverMax, float value) {
        health.SetCanBeOverMax(canBeOverMax);
        health.SetupInitialValue(value);
        // SetupInitialValue raises ChangedEvent itself, so the count is zeroed last.
        events = 0;
    }
};

TEST_F(MeterFixture, RestoreAndDecreaseFollowTheMaximum) {
    enum class Op { Restore, Decrease };
    struct Case {
        const char* name;
        bool canBeOverMax;
        float start;
        Op op;
        float amount;
        float expected;
        int events;
    };
    // A restore does nothing at or above the maximum, whatever the flag says. The flag matters
    // when the restore begins below it: 95 + 10 ends at 100 without it and at 105 with it.
    // Decrease does not pull a high value down to the maximum first, so 125 - 10 gives 115 and not
    // 90. Rows that leave the value alone expect no event.
    const Case cases[] = {
        {"full stays", false, 100.0f, Op::Restore, 10.0f, 100.0f, 0},
        {"full stays even when allowed over", true, 100.0f, Op::Restore, 10.0f, 100.0f, 0},
        {"above the maximum stays", true, 120.0f, Op::Restore, 10.0f, 120.0f, 0},
        {"capped at the maximum", false, 95.0f, Op::Restore, 10.0f, 100.0f, 1},
        {"may end above when allowed over", true, 95.0f, Op::Restore, 10.0f, 105.0f, 1},
        {"a negative restore stops at 0", false, 50.0f, Op::Restore, -80.0f, 0.0f, 1},
        {"empty stays", false, 0.0f, Op::Decrease, 10.0f, 0.0f, 0},
        {"never below 0", false, 30.0f, Op::Decrease, 50.0f, 0.0f, 1},
        {"plain decrease", false, 30.0f, Op::Decrease, 10.0f, 20.0f, 1},
        {"decrease from above the maximum", false, 125.0f, Op::Decrease, 10.0f, 115.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.canBeOverMax, c.start);
        if (c.op == Op::Restore)
            health.Restore(c.amount);
        else
            health.Decrease(c.amount);
        EXPECT_FLOAT_EQ(health.Value(), c.expected);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(MeterFixture, SetupInitialValueKeepsAValueAboveTheMaximum) {
    Start(false, 50.0f);
    // Setting the value directly bypasses the maximum even though the flag is off, and IsMaxed
    // holds for a value above the maximum as well as at it.
    health.SetupInitialValue(125.0f);
    EXPECT_FLOAT_EQ(health.Value(), 125.0f);
    EXPECT_FLOAT_EQ(health.MaxValue(), 100.0f);
    EXPECT_TRUE(health.IsMaxed());
    EXPECT_EQ(events, 1);
}

TEST_F(MeterFixture, ParameterChangesRescaleOrClampByTheirSource) {
    struct Case {
        const char* name;
        bool canBeOverMax;
        float start;
        float bonus;  // on MaxHealth, whose default is 100
        bool byLeveling;
        float expectedMax;
        float expected;
    };
    // Leveling up multiplies the value by new maximum over old: 50 * 120 / 100 = 60, while 110 *
    // 1.2 = 132 is cut to 120. Leveling down leaves 90 standing above the new 80. Any other change
    // clamps, so 90 becomes 80 there, unless the flag lets the value stay over.
    const Case cases[] = {
        {"leveling up keeps the fill ratio", false, 50.0f, 20.0f, true, 120.0f, 60.0f},
        {"leveling up never passes the maximum", false, 110.0f, 20.0f, true, 120.0f, 120.0f},
        {"leveling down keeps the value", false, 90.0f, -20.0f, true, 80.0f, 90.0f},
        {"other changes clamp", false, 90.0f, -20.0f, false, 80.0f, 80.0f},
        {"other changes clamp a value set above", false, 125.0f, 0.0f, false, 100.0f, 100.0f},
        {"allowed over is not clamped", true, 125.0f, -20.0f, false, 80.0f, 125.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The container keeps the bonus of the previous row. It is taken out before Start, which
        // also wipes any event this causes.
        container.SetBonus(ParameterType::MaxHealth, 0.0f, false);
        Start(c.canBeOverMax, c.start);
        if (c.byLeveling) {
            // The bonus is set without an announcement, and the recalculation then marks the
            // change as leveling. In the other branch SetBonus announces the change itself, which
            // the meter treats as an ordinary one.
            container.SetBonus(ParameterType::MaxHealth, c.bonus, false);
            container.RecalculateParametersValues(true);
        } else {
            container.SetBonus(ParameterType::MaxHealth, c.bonus, true);
        }
        EXPECT_FLOAT_EQ(health.MaxValue(), c.expectedMax);
        EXPECT_NEAR(health.Value(), c.expected, 0.001f);
        EXPECT_EQ(events, 1);  // the other parameters of the recalculation are not this meter's
    }
}

TEST_F(MeterFixture, ParameterChangeBecomesTheBaseOfTheNextRescale) {
    Start(false, 50.0f);
    container.SetBonus(ParameterType::MaxHealth, 100.0f, true);  // 50 of 200, not rescaled
    EXPECT_FLOAT_EQ(health.Value(), 50.0f);
    // The bonus replaces the earlier 100 instead of adding to it, so the maximum is 100 + 300 =
    // 400. A meter that still measured from the first maximum of 100 would scale by 4 and end at
    // 200.
    container.SetBonus(ParameterType::MaxHealth, 300.0f, false);
    container.RecalculateParametersValues(true);  // 200 -> 400 doubles the value
    EXPECT_NEAR(health.Value(), 100.0f, 0.001f);
}

TEST_F(MeterFixture, UnknownMaximumParameterLogsAndGivesZero) {
    game::PlayerParameter meter;
    meter.SetMaxValueParameterName("NoSuchParameter");
    log.Clear();
    // Init looks the maximum up by name. A failed lookup is logged and leaves the meter usable
    // with a maximum of 0, which already counts as maxed.
    meter.Init(container, database.Parameters());
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (std::vector<std::string>{"PlayerParameter. Unknown max value parameter: 'NoSuchParameter'"}));
    EXPECT_EQ(meter.MaxValue(), 0.0f);
    EXPECT_TRUE(meter.IsMaxed());
}

}  // namespace
