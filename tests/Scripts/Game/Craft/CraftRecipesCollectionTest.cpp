/*
 * Checks how recipe files are read and how recipes are looked up. The small fixture puts two items
 * into a fresh world's registry and hands JSON text straight to the collection, which resolves
 * item names against that registry, finds recipes by id or name and logs what it rejects. One
 * table feeds it faulty texts after a good load, and a second test covers ids, names and groups.
 * The last test loads the shipped scene instead and checks that real recipes, items and research
 * points agree with one another, so a change of game data alone can make it fail.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Game/Craft/CraftRecipesCollection.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Craft/ResearchCraftInteractable.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemCategory.h"
#include "engine/inventory/ItemDatabaseLoader.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "tests/Scripts/Game/Craft/CraftTestScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace craft_test {
namespace {

using Strings = std::vector<std::string>;

// A world with two known items and an empty collection. Members initialise in this order, and it
// matters: the registry and the collection are references into the world, so the world has to
// exist first.
struct RecipesFile {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    eng::ItemRegistry& items = tw.world.Service<eng::ItemRegistry>();
    game::CraftRecipesCollection& collection =
        tw.world.CreateObject("Recipes").AddComponent<game::CraftRecipesCollection>();

    RecipesFile() {
        // The texts below can name just these two items; Gold and Tin are left out, which makes
        // naming them an error.
        items.AddItem(1, "Ore", nullptr, 10);
        items.AddItem(2, "Ingot", nullptr, 10);
    }
};

TEST(CraftRecipesCollectionTest, AFaultyFileIsRejectedWholeNamingFileAndField) {
    struct Case {
        const char* name;
        const char* text;
        // Compared with Errors() as a whole, order included. An empty list still demands some
        // error but leaves its wording open, as for the text that is not JSON.
        Strings errors;
    };
    // Recipe ids and retiredIds together must leave no hole: with 0 and 2 in use, 1 has to be
    // retired. Several faults are reported by one load instead of stopping at the first. Whole
    // numbers are judged by how they are written, so 0.0 is refused as an id although its value is
    // 0. The text that is cut short has 23 characters, which puts the missing value at column 24.
    const Case cases[] = {
        {"a duplicate id",
         R"({"format":1,"recipes":[{"id":0,"name":"A","output":{"item":"Ingot"}},
            {"id":0,"name":"B","output":{"item":"Ingot"}}]})",
         {"r.json: recipes[1].id: duplicate id 0 (first at recipes[0])"}},
        {"a retired id used again",
         R"({"format":1,"retiredIds":[1],"recipes":[{"id":0,"name":"A","output":{"item":"Ingot"}},
            {"id":1,"name":"B","output":{"item":"Ingot"}}]})",
         {"r.json: recipes[1].id: id 1 is retired and may not be used again"}},
        {"a gap that is not retired",
         R"({"format":1,"recipes":[{"id":0,"name":"A","output":{"item":"Ingot"}},
            {"id":2,"name":"B","output":{"item":"Ingot"}}]})",
         {"r.json: recipes: no recipe has id 1: list it in retiredIds"}},
        {"a duplicate name",
         R"({"format":1,"recipes":[{"id":0,"name":"A","output":{"item":"Ingot"}},
            {"id":1,"name":"A","output":{"item":"Ingot"}}]})",
         {"r.json: recipes[1].name: duplicate name 'A' (first at recipes[0])"}},
        {"dangling items in the output and the ingredients",
         R"({"format":1,"recipes":[{"id":0,"name":"A","output":{"item":"Gold"},
            "ingredients":[{"item":"Ore","amount":2},{"item":"Tin"}]}]})",
         {"r.json: recipes[0].output.item: no item 'Gold'",
          "r.json: recipes[0].ingredients[1].item: no item 'Tin'"}},
        {"a group naming no recipe",
         R"({"format":1,"recipes":[{"id":0,"name":"A","output":{"item":"Ingot"}}],
            "groups":[{"name":"G","icon":"Icons/G","recipes":["A","Z"]}]})",
         {"r.json: groups[0].recipes[1]: no recipe 'Z'"}},
        {"a researchable recipe without stages",
         R"({"format":1,"recipes":[{"id":0,"name":"A","output":{"item":"Ingot"},"researchable":true}]})",
         {"r.json: recipes[0].researchStages: a researchable recipe needs at least 1 stage"}},
        {"wrong types and unknown keys",
         R"({"format":1,"recipes":[{"id":-1,"name":"A","output":{"item":"Ingot","amount":0},"colour":3}]})",
         {"r.json: recipes[0].colour: unknown key",
          "r.json: recipes[0].id: expected a whole number from 0 to 100000",
          "r.json: recipes[0].output.amount: expected a whole number from 1 to 2147483647"}},
        {"another format", R"({"format":2,"recipes":[]})", {"r.json: format: expected 1"}},
        {"unknown keys, one repeated: each named once, in name order",
         R"({"format":1,"zeta":1,"recipes":[{"id":0,"name":"A","output":{"item":"Ingot"}}],"alpha":2,"zeta":3})",
         {"r.json: file.alpha: unknown key", "r.json: file.zeta: unknown key"}},
        {"a real where a whole number goes",
         R"({"format":1,"recipes":[{"id":0.0,"name":"A","output":{"item":"Ingot","amount":1.5}}]})",
         {"r.json: recipes[0].id: expected a whole number from 0 to 100000",
          "r.json: recipes[0].output.amount: expected a whole number from 1 to 2147483647"}},
        {"a repeated key: the last one counts",
         R"({"format":1,"recipes":[{"id":0,"name":"A","output":{"item":"Ingot"},"output":{"item":"Gold"}}]})",
         {"r.json: recipes[0].output.item: no item 'Gold'"}},
        {"cut short",
         R"({"format":1,"recipes":[)",
         {"r.json: text: parse error at line 1, column 24: unexpected end of input; expected a value"}},
        {"not JSON", "{", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case, so that errors and recipes of one text cannot show up in the next.
        RecipesFile f;
        // A good load comes first so that the faulty one has something to lose: a failed load must
        // leave the earlier recipes in place, which the single recipe Kept proves below.
        ASSERT_TRUE(f.collection.LoadText(
            R"({"format":1,"recipes":[{"id":0,"name":"Kept","output":{"item":"Ore"}}]})", "kept.json",
            f.items));
        EXPECT_FALSE(f.collection.LoadText(c.text, "r.json", f.items));
        if (!c.errors.empty()) {
            EXPECT_EQ(f.collection.Errors(), c.errors);
        }
        EXPECT_FALSE(f.collection.Errors().empty());
        // The log must end with the message that Errors() ends with, so a failed load also shows
        // without asking the collection.
        EXPECT_EQ(f.log.Texts(eng::LogLevel::Error).back(), f.collection.Errors().back());
        ASSERT_EQ(f.collection.RecipesForIds().size(), 1u);
        EXPECT_EQ(f.collection.RecipesForIds()[0]->Name(), "Kept");
    }
}

TEST(CraftRecipesCollectionTest, IdsAreListPlacesAndRetiredOnesNameNothing) {
    RecipesFile f;
    // The recipes are listed as id 2 and then id 0, so an id taken from the position in the file
    // would come out wrong. Id 1 is retired, which fills the gap between them.
    ASSERT_TRUE(f.collection.LoadText(
        R"({"format":1,"retiredIds":[1],"recipes":[{"id":2,"name":"Ingots","output":{"item":"Ingot","amount":2},
            "ingredients":[{"item":"Ore","amount":3}],"researchable":true,"researchStages":2},
            {"id":0,"name":"Ores","output":{"item":"Ore"}}],
            "groups":[{"name":"Metal","icon":"Icons/Metal","recipes":["Ingots","Ores"]},
                      {"name":"Empty","icon":"Icons/Empty","recipes":[]}]})",
        "r.json", f.items));
    const game::CraftRecipe* ingots = f.collection.FindRecipe("Ingots");
    ASSERT_NE(ingots, nullptr);
    EXPECT_EQ(ingots->OutputItem().Amount(), 2);
    // Pointers are compared, not names: the ingredient must refer to the registry's own
    // definition.
    EXPECT_EQ(ingots->IngredientItems()[0].ItemDefinition(), f.items.FindItem("Ore"));
    EXPECT_TRUE(ingots->IsResearchable());
    EXPECT_EQ(ingots->ResearchStages(), 2);
    EXPECT_EQ(f.collection.GetRecipeId(ingots), 2);
    EXPECT_EQ(f.collection.GetRecipeById(2), ingots);
    EXPECT_EQ(f.collection.GetRecipeId(f.collection.FindRecipe("Ores")), 0);

    // Drops what was logged so far, because the errors below are compared as a whole list.
    f.log.Clear();
    // Id 1 lies inside the range but is retired, and 3 is one past the highest id, 2. Both give
    // null and the same kind of error.
    EXPECT_EQ(f.collection.GetRecipeById(1), nullptr);
    EXPECT_EQ(f.collection.GetRecipeById(3), nullptr);
    game::CraftRecipe stranger("Stranger", {}, {});
    EXPECT_EQ(f.collection.GetRecipeId(&stranger), -1);
    EXPECT_EQ(f.log.Texts(eng::LogLevel::Error),
              (Strings{"GetRecipeById. Wrong recipeId: 1", "GetRecipeById. Wrong recipeId: 3",
                       "Recipe 'Stranger' is not at present at collection total list."}));

    const auto& groups = f.collection.Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Icon(), "Icons/Metal");
    // A group answers by what its recipes make: Ingot is an ingredient of neither recipe, so the
    // match can come only from the output of Ingots. A group without recipes loads as well and
    // matches nothing.
    EXPECT_TRUE(groups[0].HasRecipeForItem(f.items.FindItem("Ingot")));
    EXPECT_TRUE(groups[0].HasRecipeForItem(f.items.FindItem("Ore")));
    EXPECT_FALSE(groups[1].HasRecipeForItem(f.items.FindItem("Ore")));
}

// The shipped recipes over the shipped items, and the research points of the game scene.
struct ShippedCraft : testing_support::GameFixture {};

TEST_F(ShippedCraft, TheRecipesUseTheMinedResourcesAndThePointsResearchThem) {
    // The scene has to be loaded before the start-up runs, and the craft system is asked for after
    // both.
    LoadScene();
    RunStartUp();
    game::CraftSystem* craft = game->GetCraftSystem();
    ASSERT_NE(craft, nullptr);
    game::CraftRecipesCollection* collection = craft->RecipesCollection();
    ASSERT_NE(collection, nullptr);
    ASSERT_TRUE(collection->IsLoaded()) << ::testing::PrintToString(log.Texts());
    EXPECT_GE(collection->Groups().size(), 3u);

    // Names of the items in the Resources category. An item may have no category, hence the null
    // check.
    std::set<std::string> resources;
    const eng::ItemRegistry& items = tw.world.Service<eng::ItemRegistry>();
    for (std::size_t i = 0; i < items.ItemCount(); ++i) {
        const eng::ItemDefinition& item = items.ItemAt(i);
        if (item.Category() && item.Category()->Name() == "Resources") resources.insert(item.Name());
    }
    for (const game::CraftRecipesGroup& group : collection->Groups()) {
        SCOPED_TRACE(group.Name());
        // One resource among the ingredients of any recipe in the group is enough; once true, the
        // flag stays true.
        bool usesResources = false;
        for (const game::CraftRecipe* recipe : group.Recipes())
            for (const game::AmountItem& ingredient : recipe->IngredientItems())
                usesResources = usesResources || resources.contains(ingredient.ItemDefinitionName());
        EXPECT_TRUE(usesResources);
    }

    // Counts the points that research the same recipe, keyed by the recipe object.
    std::map<const game::CraftRecipe*, int> pointsPerRecipe;
    for (const game::ResearchCraftInteractable* point : craft->ScannableInteractables()) {
        ASSERT_NE(point, nullptr);
        ASSERT_NE(point->ScannableRecipe(), nullptr) << point->ObjectName();
        EXPECT_TRUE(point->ScannableRecipe()->IsResearchable()) << point->ObjectName();
        EXPECT_EQ(point->UIType(), game::InteractableUIType::Scan);
        EXPECT_TRUE(point->Object().ActiveInHierarchy());
        ++pointsPerRecipe[point->ScannableRecipe()];
    }
    std::set<int> stages;
    for (const auto& [recipe, count] : pointsPerRecipe) {
        // Strictly more points than stages: a recipe with 2 stages needs at least 3 points, so a
        // player can miss one and still finish the research.
        EXPECT_GT(count, recipe->ResearchStages()) << recipe->Name();
        stages.insert(recipe->ResearchStages());
    }
    // Recipes with 2 and with 3 stages must both occur among the points.
    EXPECT_TRUE(stages.contains(2));
    EXPECT_TRUE(stages.contains(3));
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace craft_test
