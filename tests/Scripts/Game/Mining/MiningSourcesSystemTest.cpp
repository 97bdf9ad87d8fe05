/*
 * Tests the collecting, hiding, saving and restoring of mining sources, first in a small
 * hand-built world and then in the loaded game scene. A source is addressed by its index in the
 * list, which is also its id and its key in the saved section. Collecting asks a callback to take
 * the item; only if that succeeds does the source become collected and its object inactive. Saving
 * writes collected sources alone, and loading sets the state of the whole list from the section,
 * so a missing key means not collected.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Mining/MiningSource.h"
#include "Scripts/Game/Mining/MiningSourcesSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace mining_test {
namespace {

namespace dj = zenk::game::dictionary_json;
using game::MiningSourceState;

// Six sources of two items; the player's collect is a stand-in with room for a number of items.
struct MiningScene {
    // Declared before system, whose initialiser creates its object in this world.
    testing_support::TestWorld tw;
    eng::LogCapture log;
    game::MiningSourcesSystem& system =
        tw.world.CreateObject("Mining").AddComponent<game::MiningSourcesSystem>();
    std::vector<game::MiningSource*> sources;
    // How many more items the callback will take; a successful collect lowers it.
    int room = 100;
    std::vector<std::string> collected;

    // The sources are handed over and initialised before the tests use their ids. The callback
    // captures this, so a MiningScene must stay where it was built and not be copied.
    MiningScene() {
        auto& items = tw.world.Service<eng::ItemRegistry>();
        items.AddItem(1, "Titanium", nullptr, 10);
        items.AddItem(2, "Copper", nullptr, 10);
        for (int i = 0; i < 6; ++i) {
            auto& source =
                tw.world.CreateObject(fmt::format("Source{}", i)).AddComponent<game::MiningSource>();
            source.SetUIType(game::InteractableUIType::Mining);
            // Even indices hold Titanium and odd ones Copper, and the amount is the index plus
            // one: source 3 gives Copper x4, source 4 gives Titanium x5.
            source.SetItem(i % 2 == 0 ? "Titanium" : "Copper", i + 1);
            sources.push_back(&source);
        }
        system.SetMiningSources(sources);
        system.InitSources();
        system.SetCollectItem([this](const eng::ItemDefinition& item, int amount) {
            // An amount is taken whole or refused whole; with room for 3, a source of 5 gives
            // nothing and room stays 3.
            if (amount > room) return false;
            room -= amount;
            collected.push_back(fmt::format("{} x{}", item.Name(), amount));
            return true;
        });
        system.PostStartGame();
    }
    std::string Save() const {
        std::string json;
        dj::WriteJson(system.SaveToDictionary(), json);
        return json;
    }
    void Load(const char* json) {
        const std::optional<dj::SaveValue> value = dj::ReadJson(json);
        // A failed assertion leaves only this helper, so the calling test would go on with the
        // section not loaded.
        ASSERT_TRUE(value && value->TryGet<dj::SaveMap>()) << json;
        system.LoadFromDictionary(value->TryGet<dj::SaveMap>());
    }
    // One digit for each source in list order, 1 for an active object: "111011" means that source
    // 3 alone is hidden.
    std::string Shown() const {
        std::string text;
        for (const game::MiningSource* source : sources) text += source->Object().ActiveSelf() ? '1' : '0';
        return text;
    }
};

TEST(MiningSourcesTest, CollectingWithRoomTakesTheItemAndHidesTheSource) {
    MiningScene s;
    EXPECT_EQ(s.sources[3]->Id(), 3);
    EXPECT_EQ(s.sources[3]->DefaultUIType(), game::InteractableUIType::Mining);
    s.sources[3]->Interact();  // what the use button does
    EXPECT_EQ(s.collected, std::vector<std::string>{"Copper x4"});
    EXPECT_EQ(s.sources[3]->State(), MiningSourceState::Collected);
    EXPECT_EQ(s.Shown(), "111011");
    EXPECT_EQ(s.Save(), R"({"3":1})");
    // A second press before the ray has moved on gives nothing more.
    s.system.CollectMiningSource(3);
    EXPECT_EQ(s.collected.size(), 1u);
    EXPECT_TRUE(s.log.Contains("CollectMiningSource. miningSource with index '3' is already collected"));
}

TEST(MiningSourcesTest, AFullInventoryLeavesTheSourceWhereItIs) {
    MiningScene s;
    s.room = 3;
    s.system.CollectMiningSource(4);  // 5 Titanium do not fit
    EXPECT_TRUE(s.collected.empty());
    EXPECT_EQ(s.sources[4]->State(), MiningSourceState::NotCollected);
    EXPECT_EQ(s.Shown(), "111111");
    EXPECT_EQ(s.Save(), "{}");
}

// With the null entry added the list has seven places, 0 to 6. So -1 and 7 are out of range, 6 is
// in range but empty, and 1 is a real source whose item name is not registered. Each mistake has
// its own log line, and none of them hides a source or reaches the inventory.
TEST(MiningSourcesTest, WrongIndicesAndBrokenEntriesAreLoggedAndIgnored) {
    struct Case {
        int index;
        const char* line;
    };
    const Case cases[] = {
        {-1, "CollectMiningSource. Wrong miningSource index: '-1'"},
        {7, "CollectMiningSource. Wrong miningSource index: '7'"},
        {6, "CollectMiningSource. miningSource with index '6' is null"},
        {1, "CollectMiningSource. miningSource with index '1' has no item 'Seaglass'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        MiningScene s;
        // A copy, so that s.sources keeps its six valid pointers and Shown() never follows the
        // null one.
        auto sources = s.sources;
        sources.push_back(nullptr);
        s.system.SetMiningSources(sources);
        s.sources[1]->SetItem("Seaglass", 1);
        s.system.CollectMiningSource(c.index);
        EXPECT_TRUE(s.log.Contains(c.line)) << ::testing::PrintToString(s.log.Texts());
        EXPECT_TRUE(s.collected.empty());
        EXPECT_EQ(s.Shown(), "111111");
    }
    // Without the player's inventory wired in nothing can be collected, and the source stays.
    MiningScene s;
    // A missing callback is treated like a refusal: the source stays uncollected and only the log
    // tells the difference.
    s.system.SetCollectItem(nullptr);
    s.system.CollectMiningSource(0);
    EXPECT_TRUE(s.log.Contains("CollectMiningSource. There is no inventory to collect into"));
    EXPECT_EQ(s.sources[0]->State(), MiningSourceState::NotCollected);
}

TEST(MiningSourcesTest, SectionRoundTripsAndMissingKeysBringSourcesBack) {
    struct Case {
        const char* name;
        const char* before;  // sources collected before the load, as indices
        const char* section;
        const char* shown;
        const char* saved;
    };
    // The load replaces what was collected before rather than adding to it: with 0 and 5
    // collected, a section naming only 1 shows "101111". Only a state that reads as 1 hides a
    // source, whether written as a number or as text; 7 does not, and it is not written back
    // either.
    const Case cases[] = {
        {"round trip", "", R"({"0":1,"4":1})", "011101", R"({"0":1,"4":1})"},
        {"an older save with fewer entries: sources missing from it come back", "05", R"({"1":1})", "101111",
         R"({"1":1})"},
        {"no section at all: everything is back", "2", "{}", "111111", "{}"},
        {"keys beyond the list are ignored", "", R"({"3":1,"40":1})", "111011", R"({"3":1})"},
        {"a state written as text reads as the number", "", R"({"2":"1"})", "110111", R"({"2":1})"},
        {"an unknown state counts as not collected", "", R"({"2":7})", "111111", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MiningScene s;
        // One character is one index, so "05" collects sources 0 and 5; this form can name only 0
        // to 9.
        for (const char* i = c.before; *i; ++i) s.system.CollectMiningSource(*i - '0');
        s.Load(c.section);
        EXPECT_EQ(s.Shown(), c.shown);
        EXPECT_EQ(s.Save(), c.saved);
    }
}

TEST(MiningSourcesTest, ARespawnedSourceLeavesTheSection) {
    MiningScene s;
    s.system.CollectMiningSource(3);
    s.system.CollectMiningSource(5);
    // What a biome does when it brings a source back.
    s.sources[3]->SetState(MiningSourceState::NotCollected);
    // Visibility is brought in line with the new state here; source 5 was not reset, so it stays
    // hidden and saved.
    s.system.RefreshMiningSourceVisibility(s.sources[3]);
    EXPECT_EQ(s.Shown(), "111110");
    EXPECT_EQ(s.Save(), R"({"5":1})");
}

// The scene's sources: numbered in list order, each naming an item, several kinds near the start.
using MiningInGame = testing_support::GameFixture;

TEST_F(MiningInGame, TheSeaHasSourcesOfSeveralKindsNumberedInListOrder) {
    LoadScene();
    RunStartUp();
    const auto& sources = game->GetMiningSourcesSystem()->MiningSources();
    ASSERT_GE(sources.size(), 6u);
    std::set<std::string> kinds;
    // The id has to match the position, because the saved section uses it as the key; reordering
    // the scene's list would make old saves point at other sources.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        ASSERT_NE(sources[i], nullptr) << i;
        EXPECT_EQ(sources[i]->Id(), static_cast<int>(i));
        EXPECT_FALSE(sources[i]->ItemName().empty());
        EXPECT_GE(sources[i]->ItemAmount(), 1);
        EXPECT_TRUE(sources[i]->Object().ActiveInHierarchy());
        kinds.insert(sources[i]->ItemName());
    }
    EXPECT_GE(kinds.size(), 3u);

    // Every source names an item of the database, and collecting one goes into the player's inventory.
    for (const game::MiningSource* source : sources) EXPECT_NE(source->Item(), nullptr) << source->ItemName();
    // Index 3 exists because at least six sources were asserted above.
    game::MiningSource* source = sources[3];
    const eng::ItemDefinition* item = source->Item();
    ASSERT_NE(item, nullptr);
    // Measured before collecting, so that items the player already holds do not count as a gain.
    const int before = game->GetPlayer()->Inventory()->GetItemAmount(*item);
    game->GetMiningSourcesSystem()->CollectMiningSource(3);
    EXPECT_GE(game->GetPlayer()->Inventory()->GetItemAmount(*item), before + source->ItemAmount());
    EXPECT_FALSE(source->Object().ActiveSelf());
    const zenk::game::dictionary_json::SaveMap saved = game->GetMiningSourcesSystem()->SaveToDictionary();
    std::string json;
    dj::WriteJson(saved, json);
    EXPECT_EQ(json, R"({"3":1})");
}

}  // namespace
}  // namespace mining_test
