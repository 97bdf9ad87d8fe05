/*
 * Tests the booster timers, which hold whole seconds and lose one with each `PerSecondProcess`.
 * The tests load timers from JSON, activate or let time pass, and then compare the time left, the
 * saved section and the number of change events. An event is due when a booster is activated and
 * when its timer reaches 0, but not on loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace boosters_test {
namespace {

namespace dj = zenk::game::dictionary_json;
using game::BoosterType;

struct BoostersSystemTest : ::testing::Test {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    game::BoostersSystem& boosters = tw.world.CreateObject("Boosters").AddComponent<game::BoostersSystem>();
    int events = 0;

    // Counts the change events of all boosters together, so tests that need a fresh count set it
    // back to 0 themselves.
    void SetUp() override { boosters.BoosterActivityChangedEvent.Add([this] { ++events; }); }
    // Loads the timers from a "BO" section written as JSON.
    void Load(const std::string& json) {
        const std::optional<dj::SaveValue> value = dj::ReadJson(json);
        // A failed assertion leaves this helper only and the test goes on; the JSON text in the
        // message shows which input was at fault.
        ASSERT_TRUE(value && value->TryGet<dj::SaveMap>()) << json;
        boosters.LoadFromDictionary(value->TryGet<dj::SaveMap>());
    }
    std::string Save() const {
        std::string json;
        dj::WriteJson(boosters.SaveToDictionary(), json);
        return json;
    }
    void Seconds(int count) {
        for (int i = 0; i < count; ++i) boosters.PerSecondProcess();
    }
};

TEST_F(BoostersSystemTest, AnActivationAddsLongerBlocksTheMoreIsLeft) {
    struct Case {
        int left;
        int added;
    };
    // The values sit on both sides of each limit. The limits grow by the block just added: 60,
    // then 60 + 600 = 660, 660 + 900 = 1560 and 1560 + 1200 = 2760. From there on the block stays
    // at 1800.
    const Case cases[] = {{0, 600},     {59, 600},    {60, 900},    {659, 900},   {660, 1200},
                          {1559, 1200}, {1560, 1500}, {2759, 1500}, {2760, 1800}, {5990, 1800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Load("{\"Speed\":" + std::to_string(c.left) + "}");
        // The cases share one system, so the count starts over to check the single event of this
        // activation.
        events = 0;
        EXPECT_EQ(boosters.GetAddingTimeToBooster(BoosterType::SwimSpeedBooster), c.added);
        boosters.ActivateBooster(BoosterType::SwimSpeedBooster);
        EXPECT_EQ(boosters.GetLeftTime(BoosterType::SwimSpeedBooster), c.left + c.added);
        EXPECT_TRUE(boosters.IsBoosterActive(BoosterType::SwimSpeedBooster));
        EXPECT_EQ(events, 1);
        // The others are untouched.
        EXPECT_EQ(boosters.GetLeftTime(BoosterType::NeedsBooster), 0);
    }
}

// Each activation is judged by what the earlier ones left: 0 gives 600, 600 falls in the next band
// and gives 1500, and 1500 in the one after and gives 2700.
TEST_F(BoostersSystemTest, RepeatedActivationsFromNothingAddTenFifteenAndTwentyMinutes) {
    boosters.ActivateBooster(BoosterType::ExperienceBooster);
    boosters.ActivateBooster(BoosterType::ExperienceBooster);
    boosters.ActivateBooster(BoosterType::ExperienceBooster);
    EXPECT_EQ(boosters.GetLeftTime(BoosterType::ExperienceBooster), 600 + 900 + 1200);
    EXPECT_EQ(events, 3);
}

TEST_F(BoostersSystemTest, TimersCountDownToExactlyZeroWithOneEventEachAtTheEnd) {
    Load(R"({"Needs":1,"Speed":2,"Oxygen":1})");
    // Needs and oxygen go from 1 to 0 and report one event each; speed goes from 2 to 1 and
    // reports nothing.
    Seconds(1);
    EXPECT_EQ(events, 2);  // needs and oxygen ended in the same second
    EXPECT_FALSE(boosters.IsBoosterActive(BoosterType::NeedsBooster));
    EXPECT_TRUE(boosters.IsBoosterActive(BoosterType::SwimSpeedBooster));
    Seconds(1);
    EXPECT_EQ(events, 3);
    Seconds(5);
    EXPECT_EQ(events, 3);  // a timer at 0 stays there and says nothing
    for (int type = 0; type < game::BoosterTypeCount; ++type)
        EXPECT_EQ(boosters.GetLeftTime(static_cast<BoosterType>(type)), 0);
}

TEST_F(BoostersSystemTest, AValueThatIsNoBoosterIsRefusedWithItsLine) {
    // The cast makes a value outside the four boosters, as damaged data could.
    const auto unknown = static_cast<BoosterType>(7);
    EXPECT_FALSE(boosters.IsBoosterActive(unknown));
    EXPECT_TRUE(log.Contains("Booster '7' is not exist"));
    EXPECT_EQ(boosters.GetLeftTime(unknown), 0);
    // The time left of an unknown booster reads as 0, which falls in the first band, hence 600.
    // The activation below still adds nothing and raises no event.
    EXPECT_EQ(boosters.GetAddingTimeToBooster(unknown), 600);
    boosters.ActivateBooster(unknown);
    EXPECT_EQ(events, 0);
}

TEST_F(BoostersSystemTest, TheSectionKeepsTheSecondsLeftAndLeavesOutTheIdleBoosters) {
    struct Case {
        const char* name;
        std::string load;
        std::string saved;
    };
    const Case cases[] = {
        {"all idle: an empty section", "{}", "{}"},
        {"every key", R"({"Needs":5,"Speed":6,"Oxygen":7,"Expa":8})", R"({"Needs":5,"Speed":6,"Oxygen":7,"Expa":8})"},
        {"one running", R"({"Oxygen":1200})", R"({"Oxygen":1200})"},
        {"a negative time is damage and loads as none", R"({"Speed":-40,"Expa":30})", R"({"Expa":30})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events = 0;
        // A load replaces all timers, so a key that is absent here is idle even if the case before
        // had it running.
        Load(c.load);
        EXPECT_EQ(events, 0);  // loading announces nothing
        EXPECT_EQ(Save(), c.saved);
    }
    // The saved seconds go on where they were.
    Load(R"({"Expa":30})");
    // Ten seconds off the loaded 30 leave 20, so a loaded timer runs on like an activated one.
    Seconds(10);
    EXPECT_EQ(Save(), R"({"Expa":20})");
}

}  // namespace
}  // namespace boosters_test
