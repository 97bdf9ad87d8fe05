/*
 * Feeds hand-written JSON sections to the loaders of the player and the inventory and checks which
 * counter values come out and whether an error line was logged. The table tests repeat one path:
 * clear the log, turn the text into a SaveMap with Map, pass it to LoadFromDictionary, then read
 * the getters and LoggedError. The cases of one test share a single player or inventory, so what
 * one load leaves behind is still there for the next. The last test leaves loading aside and
 * checks how ConsumeKeys treats a negative amount and one above the balance.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/LoadedValues.h"
#include "Scripts/Game/Player/Player.h"
#include "tests/Scripts/Game/Inventory/InventoryTestScene.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using game::MaxLoadedCounter;

struct LoadedCountersFixture : testing_support::InventoryScene {
    // Text that does not parse is recorded as a failure naming it, and the test goes on with an
    // empty map instead of reading an empty optional.
    dj::SaveMap Map(const std::string& json) {
        auto map = dj::DictionaryJsonSerializer::DictionaryToJson(json);
        EXPECT_TRUE(map.has_value()) << json;
        return map ? std::move(*map) : dj::SaveMap{};
    }
    // Matches the opening words alone, so a case does not depend on the rest of the message. The
    // table loops clear the log before each load, because a line left by an earlier case would
    // satisfy this too.
    bool LoggedError(std::string_view start) const {
        for (const std::string& text : log.Texts(eng::LogLevel::Error))
            if (text.starts_with(start)) return true;
        return false;
    }
};

// A save edited by hand or damaged on disk must not leave a counter where the next second, key or death
// overflows it.
TEST_F(LoadedCountersFixture, PlayerCountersComeBackWithinWhatPlayCanGoOnFrom) {
    struct Case {
        const char* section;
        // Lambdas each have a type of their own; std::function lets rows with different getters
        // share one table.
        std::function<int(const game::Player&)> read;
        int loaded;
    };
    auto time = [](const game::Player& p) { return p.TotalTimeInGame(); };
    auto keys = [](const game::Player& p) { return p.Keys(); };
    auto level = [](const game::Player& p) { return p.Level(); };
    auto experience = [](const game::Player& p) { return p.Experience(); };
    auto deaths = [](const game::Player& p) { return p.DeathsCount(); };
    auto continues = [](const game::Player& p) { return p.ContinueAfterDeathsCount(); };
    // Too large a number comes in three forms: an int, a text such as "1e30", and 99999999999,
    // which does not fit in 32 bits. All three end at the ceiling. The floor depends on the
    // counter: time, experience and continues stop at 0 and level at 1, while keys go down to
    // -MaxLoadedCounter, since a key balance may be negative in play.
    const Case cases[] = {
        {R"({"Time":2147483647})", time, MaxLoadedCounter},
        {R"({"Time":"1e30"})", time, MaxLoadedCounter},
        {R"({"Time":99999999999})", time, MaxLoadedCounter},
        {R"({"Time":-5})", time, 0},
        {R"({"Keys":2147483647})", keys, MaxLoadedCounter},
        {R"({"Keys":-2147483648})", keys, -MaxLoadedCounter},
        {R"({"Level":0})", level, 1},
        {R"({"Level":-7})", level, 1},
        {R"({"Level":2147483647})", level, MaxLoadedCounter},
        {R"({"Expa":-1})", experience, 0},
        {R"({"Expa":2147483647})", experience, MaxLoadedCounter},
        {R"({"Deaths":2147483647})", deaths, MaxLoadedCounter},
        {R"({"AfterDeaths":-2147483648})", continues, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        log.Clear();
        const dj::SaveMap map = Map(c.section);
        player.LoadFromDictionary(&map);
        EXPECT_EQ(c.read(player), c.loaded);
        EXPECT_TRUE(LoggedError("Player. Loaded \"")) << ::testing::PrintToString(log.Texts());
    }
    // Play goes on counting from the ceiling.
    const dj::SaveMap map = Map(R"({"Time":2147483647,"Keys":2147483647})");
    player.LoadFromDictionary(&map);
    player.PerSecondProcess();
    // The ceiling lies below INT_MAX, which leaves room for this second to be counted without
    // overflow.
    EXPECT_EQ(player.TotalTimeInGame(), MaxLoadedCounter + 1);
    // A plain int sum of the loaded ceiling and INT_MAX would overflow; AddKeys has to stop at
    // INT_MAX.
    player.AddKeys(INT_MAX);
    EXPECT_EQ(player.Keys(), INT_MAX);
}

TEST_F(LoadedCountersFixture, CountersInRangeLoadWithoutALine) {
    const dj::SaveMap map =
        Map(R"({"Time":1000000000,"Keys":-3,"Level":7,"Expa":12,"Deaths":2,"AfterDeaths":1})");
    player.LoadFromDictionary(&map);
    EXPECT_EQ(player.TotalTimeInGame(), 1000000000);
    // A negative balance is a legal value, so it loads as it is and logs no error.
    EXPECT_EQ(player.Keys(), -3);
    EXPECT_EQ(player.Level(), 7);
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(LoadedCountersFixture, UnlockedSlotCountsStayWithinTheTwelveLockableCells) {
    struct Case {
        const char* inventory;
        int main;
        int first;
        int second;
        int owned;
    };
    // Each slot count is limited by itself to 0 to 12: 13 becomes 12 and -5 becomes 0. The number
    // of owned inventories has its own ceiling, so 1000000000 becomes 2. Counts that a row does
    // not mention are expected at 0.
    const Case cases[] = {
        {R"({"UnlockedSlots":-5,"UnlockedSlotsCounts":[-1,-2147483648]})", 0, 0, 0, 0},
        {R"({"UnlockedSlots":13,"UnlockedSlotsCounts":[99,2147483647]})", 12, 12, 12, 0},
        {R"({"UnlockedSlots":2147483647})", 12, 0, 0, 0},
        {R"({"_AddiInventories":1000000000})", 0, 0, 0, 2},
        {R"({"_AddiInventories":-1})", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inventory);
        log.Clear();
        // Every row starts from zero, so a count left by the previous row cannot pass for a loaded
        // one. The vector has one entry for each additional inventory, read below by index 0 and
        // 1.
        inventory.SetUnlockedSlotsCount(0);
        inventory.SetAvailableAdditionalInventoriesCount(0, std::vector<int>{0, 0});
        const dj::SaveMap map = Map(c.inventory);
        inventory.LoadFromDictionary(&map);
        EXPECT_EQ(inventory.UnlockedSlotsCount(), c.main);
        EXPECT_EQ(inventory.GetUnlockedSlotsCount(0), c.first);
        EXPECT_EQ(inventory.GetUnlockedSlotsCount(1), c.second);
        EXPECT_EQ(inventory.AvailableAdditionalInventoriesCount(), c.owned);
        // The next slot never costs less than one key.
        EXPECT_GE(inventory.NextUnlockSlotPrice(), 1);
        EXPECT_TRUE(LoggedError("PlayerInventory. Loaded \"")) << ::testing::PrintToString(log.Texts());
    }
}

TEST_F(LoadedCountersFixture, SpendingANegativeAmountOfKeysIsRefused) {
    int events = 0;
    player.KeysChangedEvent.Add([&] { ++events; });
    // Taking away -5 would hand out five keys. The refusal leaves the starting 4 alone, raises no
    // event and logs an error.
    player.ConsumeKeys(-5, "Unlock Inventory Slot");
    EXPECT_EQ(player.Keys(), 4);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(LoggedError("Player. ConsumeKeys -5")) << ::testing::PrintToString(log.Texts());
    // A caller that skips its own check may still take the keys below zero.
    player.ConsumeKeys(6, "Unlock Inventory Slot");
    EXPECT_EQ(player.Keys(), -2);
}

}  // namespace
