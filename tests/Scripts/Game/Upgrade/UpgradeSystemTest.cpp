/*
 * Runs item upgrades against the game's own inventory and checks that an attempt either goes
 * through whole or leaves everything as it lay. The tests work on the small recipe set of
 * UpgradeScene: they fill the bag and the equipment, call the upgrade system, then read back
 * items, rewards, analytics, log and toast. Other tests cover the list of possible upgrades, the
 * saved count and the rejection of faulty recipe files. The last one leaves the small set aside
 * and loads the shipped recipes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"
#include "Scripts/Game/Upgrade/UpgradeRecipe.h"
#include "tests/Scripts/Game/Upgrade/UpgradeTestScene.h"

namespace upgrade_test {
namespace {

namespace dj = zenk::game::dictionary_json;
using Strings = std::vector<std::string>;

struct UpgradeSystemTest : UpgradeScene {};
// A scene of its own for each case of a table.
struct FreshScene : UpgradeScene {
    // TestBody is pure virtual in the gtest base class; an empty one lets a scene be made as a
    // plain local object inside a test.
    void TestBody() override {}
};

// One upgrade attempt: prepare fills an empty bag, recipe names what is tried, and the rest is
// what must be seen afterwards.
struct Case {
    const char* name;
    std::function<void(UpgradeScene&)> prepare;
    const char* recipe;
    bool upgraded;
    // "item carried/worn" after the attempt
    Strings after;
    // An empty text skips the log check. The toast is compared in every case, so its empty default
    // demands that no toast is showing.
    const char* logLine;
    // the toast the player sees, if any
    const char* toast = "";
};

// A case that succeeds must show the new item, one reward, two analytics entries and a count of 1.
// A refused case must show none of these and an inventory that saves to the same JSON as before.
TEST(UpgradeSystemTable, AnUpgradeIsAllOrNothing) {
    const Case cases[] = {
        {"worn fins stay worn: the upgrade replaces them in the equipment",
         [](UpgradeScene& s) {
             s.Wear("Fins");
             // The recipe takes 2 ore and 1 battery, so of 3 ore one is left, and the new fins end
             // up worn, not carried.
             s.Give("CopperOre", 3);
             s.Give("Battery", 1);
         },
         "FinsMk2", true, {"Fins 0/0", "FinsMk2 0/1", "CopperOre 1/0", "Battery 0/0"}, ""},
        {"carried fins are upgraded in the bag",
         [](UpgradeScene& s) {
             s.Give("Fins");
             s.Give("CopperOre", 2);
             // One battery more than the price, to see that just one is taken.
             s.Give("Battery", 2);
         },
         "FinsMk2", true, {"Fins 0/0", "FinsMk2 1/0", "CopperOre 0/0", "Battery 1/0"}, ""},
        {"of two carried tanks one is upgraded, the other stays",
         [](UpgradeScene& s) {
             s.Give("OxygenTank");
             s.Give("OxygenTank");
             s.Give("IronOre", 1);
         },
         "OxygenTankMk2", true, {"OxygenTank 1/0", "OxygenTankMk2 1/0", "IronOre 0/0"}, ""},
        {"an ingredient that is only worn does not pay",
         [](UpgradeScene& s) {
             s.Give("Scanner");
             // Radar costs one FinsMk2. The pair here is in the equipment, so the carried amount
             // is 0 and the attempt is refused.
             s.Wear("FinsMk2");
         },
         "Radar", false, {"Scanner 1/0", "Radar 0/0", "FinsMk2 0/1"}, "Not enough items for craft"},
        {"one ingredient short: nothing changes",
         [](UpgradeScene& s) {
             s.Wear("Fins");
             s.Give("CopperOre", 1);
             s.Give("Battery", 1);
         },
         "FinsMk2", false, {"Fins 0/1", "FinsMk2 0/0", "CopperOre 1/0", "Battery 1/0"}, "Not enough items for craft"},
        {"no room for the output: nothing is consumed",
         [](UpgradeScene& s) {
             // The shell goes in first, while there is room; salt then fills the bag in tens until
             // ten more no longer fit. Salt is also the price of the rig, so the ingredients are
             // at hand and only the room is lacking.
             s.Give("LuckyShell");
             while (s.CanTake("Salt", 10)) s.Give("Salt", 10);
         },
         "Rig", false, {"LuckyShell 1/0", "DrillingRig 0/0"}, "UpgradeSystem. No room for 'DrillingRig': the upgrade of 'LuckyShell' is refused",
         "Not enough space in the inventory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps items, toasts and the upgrade count of one case out of
        // the next.
        FreshScene s;
        s.SetUp();
        s.Record();
        c.prepare(s);
        const int salt = s.Carried("Salt");
        // Taken after prepare, as the state a refused upgrade has to leave behind. The saved text
        // also covers items that the case doesn't list.
        const std::string before = [&] {
            std::string json;
            dj::WriteJson(s.inventory->SaveToDictionary(), json);
            return json;
        }();
        // Drops the lines logged during set-up and prepare, so that a match below comes from the
        // attempt itself.
        s.log.Clear();
        EXPECT_EQ(s.upgrades->TryUpgradeItem(s.Recipe(c.recipe)), c.upgraded);
        Strings after;
        for (const std::string& entry : c.after) {
            // The name is the part before the space: "CopperOre 1/0" gives "CopperOre". The entry
            // is then rebuilt with the counts found now, so both lists can be compared whole and a
            // mismatch prints the real numbers.
            const std::string item = entry.substr(0, entry.find(' '));
            after.push_back(fmt::format("{} {}/{}", item, s.Carried(item), s.Worn(item)));
        }
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(s.upgrades->UpgradesCount(), c.upgraded ? 1 : 0);
        // Rewards and analytics carry the name of the output item, which can differ from the
        // recipe's: "Rig" makes a DrillingRig.
        const std::string output = s.Recipe(c.recipe).OutputItem().ItemDefinition()->Name();
        EXPECT_EQ(s.rewards, c.upgraded ? Strings{output + " x1"} : Strings{});
        EXPECT_EQ(s.analytics, c.upgraded ? (Strings{"UpgradesCount=1", "UpgradeItem=" + output}) : Strings{});
        if (*c.logLine) EXPECT_TRUE(s.log.Contains(c.logLine)) << ::testing::PrintToString(s.log.Texts());
        EXPECT_EQ(s.LastToast(), c.toast);
        if (!c.upgraded) {
            // Everything lies where it lay.
            std::string json;
            dj::WriteJson(s.inventory->SaveToDictionary(), json);
            EXPECT_EQ(json, before);
            EXPECT_EQ(s.Carried("Salt"), salt);
        }
    }
}

TEST_F(UpgradeSystemTest, UpgradedWornFinsSwimFaster) {
    Record();
    Wear("Fins");
    Give("CopperOre", 2);
    Give("Battery");
    game::Player* player = game->GetPlayer();
    // Read with the first fins already on, so the expected gain is the difference between the two
    // pairs: (2 - 1) * 0.5 = 0.5.
    const float before = player->GetParameterValue(game::ParameterType::SwimSpeed);
    ASSERT_TRUE(upgrades->TryUpgradeItem(Recipe("FinsMk2")));
    // Half of the fins' move speed counts: 1 for the first fins, 2 for the second.
    EXPECT_FLOAT_EQ(player->GetParameterValue(game::ParameterType::SwimSpeed), before + 0.5f);
}

TEST_F(UpgradeSystemTest, TheListHasOneEntryPerHeldStackCarriedFirst) {
    Wear("Fins");
    Give("OxygenTank");
    Give("OxygenTank");
    Give("CopperOre", 4);
    Strings names;
    for (const game::UpgradeRecipe* recipe : upgrades->GetUpgradeRecipesForItemsAtInventory())
        names.push_back(recipe->Name());
    // The two tanks give two entries with the same recipe. The fins come last because they are
    // worn, though they were put on first, and the copper ore gives no entry, as no recipe starts
    // from it.
    EXPECT_EQ(names, (Strings{"OxygenTankMk2", "OxygenTankMk2", "FinsMk2"}));

    const game::UpgradeRecipe* next = nullptr;
    EXPECT_TRUE(upgrades->TryGetNextUpgradeRecipeForItem(Item("Fins"), next));
    EXPECT_EQ(next, &Recipe("FinsMk2"));
    // FinsMk2 is the output of a recipe but the origin of none. The failed lookup must also clear
    // the pointer, which still holds the recipe found just before.
    EXPECT_FALSE(upgrades->TryGetNextUpgradeRecipeForItem(Item("FinsMk2"), next));
    EXPECT_EQ(next, nullptr);
}

TEST_F(UpgradeSystemTest, TheSaveHoldsTheCountFromTheFirstUpgradeOn) {
    // Gives the save section as JSON text, so that a missing count and a count of 0 can be told
    // apart.
    auto section = [this] {
        std::string json;
        dj::WriteJson(upgrades->SaveToDictionary(), json);
        return json;
    };
    EXPECT_EQ(section(), "{}");
    Give("OxygenTank");
    Give("IronOre", 1);
    ASSERT_TRUE(upgrades->TryUpgradeItem(Recipe("OxygenTankMk2")));
    EXPECT_EQ(section(), R"({"UpgradesCount":1})");

    const std::optional<dj::SaveValue> value = dj::ReadJson(R"({"UpgradesCount":41})");
    upgrades->LoadFromDictionary(value->TryGet<dj::SaveMap>());
    // The loaded count replaces the 1 from the upgrade above; it isn't added to it.
    EXPECT_EQ(upgrades->UpgradesCount(), 41);
    // A save without this section means no upgrades yet: the count goes back to 0 and doesn't stay
    // at 41.
    upgrades->LoadFromDictionary(nullptr);
    EXPECT_EQ(upgrades->UpgradesCount(), 0);
}

// Each text is loaded over the scene's recipes. LoadText has to return false, leave an error line
// that contains the expected fault, and keep the earlier recipes usable, which is also why the
// cases can share one scene.
TEST_F(UpgradeSystemTest, AFaultyUpgradeFileIsRejectedWholeWithALinePerFault) {
    struct FileCase {
        const char* name;
        const char* text;
        const char* fault;
    };
    const FileCase cases[] = {
        {"an unknown item", R"({"format":1,"recipes":[{"name":"A","origin":"Fins","output":{"item":"Nope"}}],
            "groups":[{"name":"G","recipes":["A"]}]})",
         "recipes[0].output.item: no item 'Nope'"},
        {"two upgrades of one item", R"({"format":1,"recipes":[
            {"name":"A","origin":"Fins","output":{"item":"FinsMk2"}},
            {"name":"B","origin":"Fins","output":{"item":"OxygenTank"}}],"groups":[{"name":"G","recipes":["A","B"]}]})",
         "recipes[1].origin: item 'Fins' already has an upgrade (at recipes[0])"},
        {"an item that upgrades into itself", R"({"format":1,"recipes":[
            {"name":"A","origin":"Fins","output":{"item":"Fins"}}],"groups":[{"name":"G","recipes":["A"]}]})",
         "recipes[0].output: the output is the origin item itself"},
        {"a recipe in two groups", R"({"format":1,"recipes":[{"name":"A","origin":"Fins","output":{"item":"FinsMk2"}}],
            "groups":[{"name":"G","recipes":["A"]},{"name":"H","recipes":["A"]}]})",
         "groups[1].recipes[0]: recipe 'A' is listed already (at groups[0].recipes[0])"},
        {"a recipe in no group", R"({"format":1,"recipes":[{"name":"A","origin":"Fins","output":{"item":"FinsMk2"}}],
            "groups":[]})",
         "recipes[0]: recipe 'A' is in no group"},
        {"a group naming nothing", R"({"format":1,"recipes":[],"groups":[{"name":"G","recipes":["Z"]}]})",
         "groups[0].recipes[0]: no recipe 'Z'"},
        {"not JSON", "{", "bad.json"},
    };
    auto& registry = tw.world.Service<eng::ItemRegistry>();
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        game::UpgradeRecipesCollection& collection = *upgrades->RecipesCollection();
        EXPECT_FALSE(collection.LoadText(c.text, "bad.json", registry));
        bool found = false;
        // The fault may be just a part of a line; for the text that isn't JSON, the file name
        // passed to LoadText is enough.
        for (const std::string& line : collection.Errors()) found = found || line.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << ::testing::PrintToString(collection.Errors());
        // What was loaded before stays.
        EXPECT_NE(collection.FindRecipe("FinsMk2"), nullptr);
        // Gear and Tools, the two groups of the scene's own recipes.
        EXPECT_EQ(collection.Groups().size(), 2u);
    }
}

// Derives from GameFixture and not from UpgradeScene, whose SetUp would put the test recipes in
// place of the shipped ones.
struct ShippedScene : testing_support::GameFixture {
    void TestBody() override {}
};

TEST(UpgradeContentTest, TheShippedFinsTankAndFlashlightUpgradesLoad) {
    ShippedScene f;
    f.LoadGameSceneOnly();
    f.RunStartUp();
    game::UpgradeRecipesCollection* collection = f.game->GetUpgradeSystem()->RecipesCollection();
    // Stops here on a failed load and prints the collection's errors, which say more than the
    // missing names below would.
    ASSERT_TRUE(collection->IsLoaded()) << ::testing::PrintToString(collection->Errors());
    for (std::string_view name : {"FinsMk2", "OxygenTankMk2", "FlashlightMk2"}) EXPECT_NE(collection->FindRecipe(name), nullptr) << name;
}

}  // namespace
}  // namespace upgrade_test
