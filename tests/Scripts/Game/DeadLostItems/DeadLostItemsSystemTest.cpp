/*
 * Checks how the three slots of items lost at death are saved, loaded and looked up. A bare test
 * world with two registered items is enough: a JSON text is parsed into a map and loaded, then the
 * system is saved again and the result compared as text. Slots are told apart by their death
 * times, where zero means an empty slot. Damaged times must end in empty slots and an error line
 * instead of a half-loaded section.
 */
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

namespace dj = zenk::game::dictionary_json;

struct LostItemsSaveFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    eng::ItemRegistry& registry = tw.world.Service<eng::ItemRegistry>();
    // The ids 2 and 7 are the ones that the saves below give in their ID entries.
    eng::ItemDefinition* ore = registry.AddItem(2, "Ore", nullptr, 10);
    eng::ItemDefinition* fins = registry.AddItem(7, "Fins", nullptr, 1);
    game::DeadLostItemsSystem& lost = tw.world.CreateObject("Lost").AddComponent<game::DeadLostItemsSystem>();

    // The result is compared character by character, so the order of the keys and the form of the
    // numbers are part of what is checked.
    std::string Json() const {
        std::string json;
        dj::WriteJson(lost.SaveToDictionary(), json);
        return json;
    }
    // The system gets a pointer to a map that lives only until this function returns. A failed
    // ASSERT leaves just this helper; the calling test runs on.
    void Load(const std::string& json) {
        const auto map = dj::DictionaryJsonSerializer::DictionaryToJson(json);
        ASSERT_TRUE(map.has_value()) << json;
        lost.LoadFromDictionary(&*map);
    }
};

// An empty slot still writes its inventory: one collection, so "Rows" 1.
constexpr const char* EmptySlots = R"("Inv_0":{"Rows":1},"Inv_1":{"Rows":1},"Inv_2":{"Rows":1})";

TEST_F(LostItemsSaveFixture, SlotsComeBackAsTheyWereSaved) {
    struct Case {
        std::string saved;
        std::string written;  // empty: the same text
        // Counts the non-zero times among the three slots, whatever the inventories hold: times of
        // 5, 6 and 0 give 2 with no items at all, and a fourth time is not counted.
        int activeSlots;
    };
    const std::string empty = EmptySlots;
    const Case cases[] = {
        // A save without the section: every slot empty, and the times written all the same.
        {"{}", R"({"Times":[0,0,0],)" + empty + "}", 0},
        {R"({"Times":[0,0,0],)" + empty + "}", "", 0},
        {R"({"Target":1700000000,"Times":[1700000000,0,1600000000],"Inv_0":{"Rows":1,"0_L":2,"0_0_ID":7,)"
         R"("0_0_AM":1,"0_1_ID":2,"0_1_AM":9},"Inv_1":{"Rows":1},"Inv_2":{"Rows":1,"0_L":1,"0_0_ID":2,)"
         R"("0_0_AM":3}})",
         "", 2},
        // Times past 2038 keep their 64 bits; a time saved in 32 bits reads unchanged.
        {R"({"Target":4102444800,"Times":[4102444800,2147483647,0],"Inv_0":{"Rows":1,"0_L":1,"0_0_ID":7,)"
         R"("0_0_AM":1},"Inv_1":{"Rows":1,"0_L":1,"0_0_ID":2,"0_0_AM":1},"Inv_2":{"Rows":1}})",
         "", 2},
        // A shorter array is widened to the slots; a longer one is kept, its extra entries without a slot.
        {R"({"Times":[5,6]})", R"({"Times":[5,6,0],)" + empty + "}", 2},
        {R"({"Times":[1,2,3,4],)" + empty + "}", "", 3},
        // Times written as text still read.
        {R"({"Times":["12",0,0]})", R"({"Times":[12,0,0],)" + empty + "}", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The rows share one system, so each load must also replace the times, target and items
        // left by the row before.
        Load(c.saved);
        EXPECT_EQ(Json(), c.written.empty() ? c.saved : c.written);
        EXPECT_EQ(lost.GetActiveSlotsCount(), c.activeSlots);
    }
}

// One bad entry or a bad target discards the section as a whole. Negative, fractional, non-numeric
// and too large values are all refused, and the target is gone from the next save too.
TEST_F(LostItemsSaveFixture, DamagedTimesLoadAsEmptySlotsWithAnErrorLine) {
    const char* cases[] = {
        R"({"Times":[-5,0,0]})",
        R"({"Times":["soon",0,0]})",
        R"({"Times":[1.5,0,0]})",
        R"({"Times":[1e300,0,0]})",
        R"({"Times":[null,0,0]})",
        R"({"Times":"1,2,3"})",
        R"({"Times":[{"a":1},0,0]})",
        R"({"Times":[true,0,0]})",
        R"({"Target":-1,"Times":[0,0,0]})",
        R"({"Times":[99999999999999999999,0,0]})",
    };
    for (const char* saved : cases) {
        SCOPED_TRACE(saved);
        // Without this, the error line of an earlier row would satisfy the check for a later one.
        log.Clear();
        Load(saved);
        EXPECT_EQ(Json(), std::string(R"({"Times":[0,0,0],)") + EmptySlots + "}");
        EXPECT_EQ(lost.GetActiveSlotsCount(), 0);
        const auto texts = log.Texts(eng::LogLevel::Error);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
            return text.starts_with("DeadLostItemsSystem. Load.");
        })) << ::testing::PrintToString(log.Texts());
    }
}

TEST_F(LostItemsSaveFixture, ASlotIsFoundByItsDeathTime) {
    // This time is above 2147483647, so the lookup must not pass through a signed 32-bit number.
    Load(R"({"Times":[0,4102444800,0],"Inv_1":{"Rows":1,"0_L":1,"0_0_ID":2,"0_0_AM":4}})");
    const eng::ItemCollection* slot = lost.GetItemsCollection(4102444800);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->StackCount(), 1u);
    EXPECT_EQ(slot->Stacks()[0]->Item(), ore);
    EXPECT_EQ(slot->Stacks()[0]->Amount(), 4);
    // A time that belongs to no slot gives null and a log line instead of some other slot.
    EXPECT_EQ(lost.GetItemsCollection(12), nullptr);
    EXPECT_TRUE(log.Contains("Wrong deathTime: 12"));
}

}  // namespace
