/*
 * Exercises the craft system through the shared scene: crafting against an inventory, research by
 * scanning points, the watched marks on research records, and the saved section. A scan leads from
 * a point to a stage record for its recipe, and on to events, analytics and, once enough stages
 * are reached, a sound. Saving turns records, scanned points and watched ids into lists of
 * numbers. Where cases must not affect each other, or a save is loaded elsewhere, a FreshScene is
 * built. Short texts stand for state: "2:1" is recipe id and stages, "110000" the points still
 * shown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Craft/ResearchCraftInteractable.h"
#include "tests/Scripts/Game/Craft/CraftTestScene.h"

namespace craft_test {
namespace {

using Strings = std::vector<std::string>;
using CraftSystemTest = CraftScene;

TEST_F(CraftSystemTest, CraftingIsAllOrNothing) {
    struct Case {
        const char* name;
        // Fills the inventory before the craft. The scene comes in as a parameter because each
        // case builds its own.
        std::function<void(CraftScene&)> prepare;
        const char* recipe;
        bool crafted;
        int ore;     // held after the craft
        int output;  // of the recipe's output, held after the craft
        // Part of the expected log text; an empty string skips the check.
        const char* logLine;
    };
    // Rations take 2 ore and 1 pebble and give 2 pieces, so 5 ore leave 3. Without the pebble all
    // 5 stay. In the third case the craft would use up the 2 ore and a pebble and so free cells,
    // but room is judged with them still in place. Bottles list 3 ore twice: 4 ore satisfy either
    // entry taken alone, so the craft goes ahead and no ore is left.
    const Case cases[] = {
        {"enough ingredients and room: the output comes and the ingredients go",
         [](CraftScene& s) {
             s.Give(s.ore, 5);
             s.Give(s.pebble, 1);
         },
         "Rations", true, 3, 2, ""},
        {"one ingredient short: nothing changes", [](CraftScene& s) { s.Give(s.ore, 5); }, "Rations", false,
         5, 0, "Not enough items for craft"},
        {"no room for the output, though using the ingredients up would make some: nothing is consumed",
         [](CraftScene& s) {
             s.Give(s.ore, 2);
             for (int i = 0; i < 5; ++i) s.Give(s.pebble, 1);  // the six open cells are taken
         },
         "Rations", false, 2, 0, ""},
        {"an empty ingredient list crafts whenever the output fits", [](CraftScene&) {}, "FreeCandy", true, 0,
         1, ""},
        {"two entries of one item are each held on their own", [](CraftScene& s) { s.Give(s.ore, 4); },
         "Bottles", true, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshScene s;
        s.SetUp();
        c.prepare(s);
        // Clears what the set-up and the filling logged, so that a match below comes from the
        // craft.
        s.log.Clear();
        const game::CraftRecipe& recipe = s.Recipe(c.recipe);
        EXPECT_EQ(s.craft.TryCraftItem(recipe), c.crafted);
        EXPECT_EQ(s.Held(s.ore), c.ore);
        EXPECT_EQ(s.Held(recipe.OutputItem().ItemDefinition()), c.output);
        EXPECT_EQ(s.craft.CraftsCount(), c.crafted ? 1 : 0);
        // One event per craft, not per piece: Rations give 2 pieces and raise a single event.
        EXPECT_EQ(s.crafted, c.crafted ? Strings{recipe.OutputItem().ItemDefinition()->Name()} : Strings{});
        EXPECT_EQ(s.analytics.size(), c.crafted ? 2u : 0u);
        // Nothing may end up in the trash, neither an output without room nor the ingredients
        // used.
        EXPECT_FALSE(s.trash.HasItemsInTrash());
        if (*c.logLine) {
            EXPECT_TRUE(s.log.Contains(c.logLine)) << ::testing::PrintToString(s.log.Texts());
        }
    }
}

TEST_F(CraftSystemTest, EachCraftCountsAndLogsTheCountBeforeTheItem) {
    Give(ore, 10);
    Give(pebble, 2);
    ASSERT_TRUE(craft.TryCraftItem(Recipe("Rations")));
    ASSERT_TRUE(craft.TryCraftItem(Recipe("FreeCandy")));
    EXPECT_FALSE(craft.TryCraftItem(Recipe("Blocks")));  // not enough ore left after the rations
    // The count is raised before it is sent, so the first craft reports 1. The refused third craft
    // leaves no entry in either list and does not reach the saved count.
    EXPECT_EQ(analytics,
              (Strings{"CraftsCount=1", "CraftedItem=Ration", "CraftsCount=2", "CraftedItem=Candy"}));
    EXPECT_EQ(crafted, (Strings{"Ration", "Candy"}));
    EXPECT_EQ(Save(),
              R"({"CraftsCount":2,"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]})");
}

TEST_F(CraftSystemTest, HeldIngredientsAreCountedEntryByEntryOutsideTheEquipment) {
    struct Case {
        int ore;
        int pebble;
        bool has;
    };
    // 2 ore and 1 pebble are the exact need of Rations, so equality passes, while one fewer of
    // either fails.
    for (const Case& c : {Case{2, 1, true}, Case{1, 1, false}, Case{2, 0, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.ore << " ore, " << c.pebble << " pebble");
        // The cases share one scene, so what the previous one gave has to go first.
        inventory.RemoveAllItemsFromInventory();
        if (c.ore) Give(ore, c.ore);
        if (c.pebble) Give(pebble, c.pebble);
        EXPECT_EQ(craft.HasIngredientsToCraft(Recipe("Rations")), c.has);
    }
    // The last case left the inventory empty, so this shows that a recipe without ingredients
    // needs nothing held.
    EXPECT_TRUE(craft.HasIngredientsToCraft(Recipe("FreeCandy")));
}

TEST_F(CraftSystemTest, ResearchStagesPlayTheSoundFromTheLastNeededStageOn) {
    const game::CraftRecipe& blocks = Recipe("Blocks");
    // Empties the recorder, so that sounds requested during the set-up are not taken for those of
    // the first scan.
    TakeSounds();
    struct Step {
        int point;
        const char* records;
        bool researched;
        bool sound;
    };
    // Points 2 to 5 belong to Blocks, which needs 3 stages. The first two scans just count up; the
    // third brings the record to 3, makes the recipe researched and plays the sound. The fourth
    // still counts, so a record can exceed the stages needed.
    const Step steps[] = {
        {2, "2:1", false, false},
        {3, "2:2", false, false},
        {4, "2:3", true, true},
        {5, "2:4", true, true},  // beyond the stages needed: the sound again
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.point);
        Scan(step.point);
        EXPECT_EQ(Records(), step.records);
        EXPECT_EQ(craft.IsRecipeResearched(blocks), step.researched);
        EXPECT_EQ(points[static_cast<std::size_t>(step.point)]->State(), game::MiningSourceState::Collected);
        EXPECT_EQ(TakeSounds(), step.sound
                                    ? Strings{"Start SoundSource RecipeResearched volume=1 loop=0 offset=0"}
                                    : Strings{});
    }
    // The four collected points are hidden; the two for Bandages at the front stay visible.
    EXPECT_EQ(Shown(), "110000");
    EXPECT_EQ(stageEvents, (Strings{"Blocks 1", "Blocks 2", "Blocks 3", "Blocks 4"}));
    EXPECT_EQ(analytics, (Strings{"Research Recipe=Blocks_1", "Research Recipe=Blocks_2",
                                  "Research Recipe=Blocks_3", "Research Recipe=Blocks_4"}));
    EXPECT_EQ(watchedChanged, 4);
    EXPECT_FALSE(craft.IsRecipeResearched(Recipe("Bandages")));
}

TEST_F(CraftSystemTest, AvailabilityFollowsTheResearch) {
    // Rations are not researchable and so are open from the start. Bandages need 2 stages, so the
    // scan of point 0 alone does not open them.
    EXPECT_TRUE(craft.IsRecipeAvailable(Recipe("Rations")));
    EXPECT_FALSE(craft.IsRecipeAvailable(Recipe("Bandages")));
    Scan(0);
    EXPECT_FALSE(craft.IsRecipeAvailable(Recipe("Bandages")));
    Scan(1);
    EXPECT_TRUE(craft.IsRecipeAvailable(Recipe("Bandages")));
    log.Clear();
    // For a recipe without research the answer is yes, along with a log line saying the question
    // was needless.
    EXPECT_TRUE(craft.IsRecipeResearched(Recipe("Rations")));
    EXPECT_TRUE(log.Contains("recipe 'Rations' is not researchable. Not need to check"));
}

TEST_F(CraftSystemTest, APointOutsideTheListChangesNothing) {
    auto& stray = world.CreateObject("Stray").AddComponent<game::ResearchCraftInteractable>();
    // The stray point has a valid recipe, so its absence from the system's list is what gets it
    // refused.
    stray.SetScannableRecipe(&Recipe("Blocks"));
    log.Clear();
    craft.FinishResearching(&stray);
    EXPECT_TRUE(log.Contains("CraftSystem. FinishResearching. Interactable 'Stray' not in list. "));
    // The refusal has to come before any change: the point stays uncollected and visible, and no
    // record or event appears.
    EXPECT_EQ(stray.State(), game::MiningSourceState::NotCollected);
    EXPECT_TRUE(stray.Object().ActiveSelf());
    EXPECT_EQ(Records(), "");
    EXPECT_TRUE(stageEvents.empty());
    EXPECT_EQ(watchedChanged, 0);
}

TEST_F(CraftSystemTest, OpenedRecordsAreWatchedUntilTheirResearchMovesOn) {
    EXPECT_TRUE(craft.IsAllRecordsWatched());  // no records at all
    Scan(2);
    Scan(0);
    EXPECT_FALSE(craft.IsAllRecordsWatched());
    // The two scans raised this event as well, so the counter starts again here.
    watchedChanged = 0;
    craft.MarkAsWatchedRecord(Recipe("Blocks"));
    craft.MarkAsWatchedRecord(Recipe("Blocks"));  // already watched: no second event
    EXPECT_EQ(watchedChanged, 1);
    EXPECT_TRUE(craft.IsRecordWatched(2));
    EXPECT_FALSE(craft.IsAllRecordsWatched());
    craft.MarkAsWatchedRecord(Recipe("Bandages"));
    EXPECT_TRUE(craft.IsAllRecordsWatched());
    // Ids stand in the order of marking, not sorted: Blocks, id 2, was marked first.
    EXPECT_EQ(craft.WatchedRecordResearchedRecipeIds(), (std::vector<int>{2, 1}));

    Scan(3);  // another point of the blocks: their record shows as new again
    EXPECT_FALSE(craft.IsRecordWatched(2));
    EXPECT_TRUE(craft.IsRecordWatched(1));
    EXPECT_FALSE(craft.IsAllRecordsWatched());

    watchedChanged = 0;
    // The post-start raises the event once although nothing has changed, which lets listeners
    // catch up with a loaded game.
    craft.PostStartGame();
    EXPECT_EQ(watchedChanged, 1);
}

TEST_F(CraftSystemTest, ResetProgressForgetsTheResearchButNotTheCrafts) {
    ASSERT_TRUE(craft.TryCraftItem(Recipe("FreeCandy")));
    Scan(0);
    craft.MarkAsWatchedRecord(Recipe("Bandages"));
    craft.ResetProgress();
    EXPECT_EQ(Records(), "");
    EXPECT_TRUE(craft.WatchedRecordResearchedRecipeIds().empty());
    EXPECT_EQ(craft.CraftsCount(), 1);
}

TEST_F(CraftSystemTest, SectionCRRoundTrip) {
    // A craft count of zero is left out of the section, while empty lists are written.
    EXPECT_EQ(Save(), R"({"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]})");
    Give(ore, 2);
    Give(pebble, 1);
    ASSERT_TRUE(craft.TryCraftItem(Recipe("Rations")));
    // Records keep the order in which recipes were first researched. Point 4 opens Blocks (id 2),
    // point 0 opens Bandages (id 1), and point 2 raises Blocks to 2 stages, hence keys 2,1 and
    // values 2,1. Scanned points come out by index instead: 0, 2, 4.
    Scan(4);
    Scan(0);
    Scan(2);
    craft.MarkAsWatchedRecord(Recipe("Bandages"));
    const std::string saved = Save();
    EXPECT_EQ(
        saved,
        R"({"CraftsCount":1,"ResearchedKeys":[2,1],"ResearchedValues":[2,1],"Scanned":[0,2,4],"Watched":[1]})");

    FreshScene fresh;
    fresh.SetUp();
    fresh.Load(saved);
    EXPECT_EQ(fresh.Save(), saved);
    EXPECT_EQ(fresh.Shown(), "010101");
    EXPECT_EQ(fresh.Records(), "2:2 1:1");
    // The record must point at the new scene's own recipe, found again by id, since the saved text
    // holds numbers alone.
    EXPECT_EQ(fresh.craft.ResearchedStagesRecords()[0].Recipe, &fresh.Recipe("Blocks"));
    EXPECT_TRUE(fresh.stageEvents.empty());
    EXPECT_EQ(fresh.watchedChanged, 0);  // loading raises nothing; the post-start does
}

TEST_F(CraftSystemTest, LoadingTakesWhatFitsAndSkipsWhatNamesNothing) {
    struct Case {
        const char* name;
        const char* section;
        const char* records;
        const char* shown;
        int crafts;
        const char* watched;
        std::vector<std::string> errors;
    };
    // One bad entry does not cost the good ones beside it. Three keys with two values give 0:2 and
    // 2:1, and key 5 is dropped; a count saved as the text "4" is read as 4. Id 3 is retired and
    // 99 is past the end, so 1:2 remains. Of the scanned indices, 1 and 5 hide their points,
    // giving 101110, while -1 and 6 fall outside the six points.
    const Case cases[] = {
        {"a missing section is a new game", "{}", "", "111111", 0, "", {}},
        {"an old save without the watched and scanned lists",
         R"({"ResearchedKeys":[2],"ResearchedValues":[1]})",
         "2:1",
         "111111",
         0,
         "",
         {}},
        {"fewer values than keys: the common part",
         R"({"CraftsCount":"4","ResearchedKeys":[0,2,5],"ResearchedValues":[2,1]})",
         "0:2 2:1",
         "111111",
         4,
         "",
         {"CraftSystem. Load. Wrong researches count. Keys: 3. Values: 2"}},
        {"a recipe id that names no recipe is skipped",
         R"({"ResearchedKeys":[3,1,99],"ResearchedValues":[1,2,1],"Watched":[1]})",
         "1:2",
         "111111",
         0,
         "1",
         {"GetRecipeById. Wrong recipeId: 3",
          "CraftSystem. Load. Research of the unknown recipe 3 is skipped",
          "GetRecipeById. Wrong recipeId: 99",
          "CraftSystem. Load. Research of the unknown recipe 99 is skipped"}},
        {"a record without a stage is skipped",
         R"({"ResearchedKeys":[1,2],"ResearchedValues":[0,3]})",
         "2:3",
         "111111",
         0,
         "",
         {"CraftSystem. Load. Research of recipe 1 with 0 stages is skipped"}},
        {"scanned indices outside the points are skipped",
         R"({"Scanned":[5,-1,6,1]})",
         "",
         "101110",
         0,
         "",
         {"CraftSystem. Load. Wrong scanned research point index: -1",
          "CraftSystem. Load. Wrong scanned research point index: 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshScene s;
        s.SetUp();
        // The errors are compared as a whole list, so messages from the set-up must be gone. A
        // case with an empty list thus proves that its load logs no error.
        s.log.Clear();
        s.Load(c.section);
        EXPECT_EQ(s.Records(), c.records);
        EXPECT_EQ(s.Shown(), c.shown);
        EXPECT_EQ(s.craft.CraftsCount(), c.crafts);
        std::string watched;
        for (int id : s.craft.WatchedRecordResearchedRecipeIds()) watched += std::to_string(id);
        EXPECT_EQ(watched, c.watched);
        EXPECT_EQ(s.log.Texts(eng::LogLevel::Error), c.errors);
        // A skipped id must not leave a record with a null recipe behind.
        for (const game::RecipeStagesDataRecord& record : s.craft.ResearchedStagesRecords())
            EXPECT_NE(record.Recipe, nullptr);
    }
}

TEST_F(CraftSystemTest, LoadingOverALiveSceneShowsThePointsTheLoadedGameHasNotScanned) {
    // Progress made before the load: Bandages complete, Blocks at one stage, and points 0 to 2
    // hidden.
    Scan(0);
    Scan(1);
    Scan(2);
    ASSERT_EQ(Shown(), "000111");
    Load(R"({"ResearchedKeys":[2],"ResearchedValues":[1],"Scanned":[3]})");  // what the cloud holds
    // Loading replaces the state instead of adding to it: point 3 is hidden, points 0 to 2 return
    // uncollected, and the finished Bandages are unresearched again.
    EXPECT_EQ(Shown(), "111011");
    for (int i : {0, 1, 2})
        EXPECT_EQ(points[static_cast<std::size_t>(i)]->State(), game::MiningSourceState::NotCollected);
    EXPECT_EQ(Records(), "2:1");
    EXPECT_FALSE(craft.IsRecipeResearched(Recipe("Bandages")));
}

}  // namespace
}  // namespace craft_test
