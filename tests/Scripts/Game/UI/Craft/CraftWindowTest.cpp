/*
 * Runs the craft window inside the loaded game scene on a small recipe set of its own. SetUp loads
 * the scene, puts the recipes in, runs the start-up and keeps pointers to the window, its craft
 * widget and the player's inventory. Tests give items, open the window, click, and read the views
 * back as short strings, so that one comparison covers names, order, selection and counts. The
 * craft system's count shows whether a click really crafted something.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "Scripts/Game/Craft/CraftGroupToggle.h"
#include "Scripts/Game/Craft/CraftRecipesCollection.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Craft/ResearchCraftInteractable.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/Craft/CraftWidget.h"
#include "Scripts/Game/UI/Craft/UpgradeWidget.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "Scripts/Game/UI/Windows/CraftWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "tests/support/GameFixture.h"

namespace craft_window_test {
namespace {

using Strings = std::vector<std::string>;

// Over the shipped items: tools (one recipe waiting for research in the middle), a group whose only recipe
// waits for research, and survival.
constexpr std::string_view Recipes = R"({"format": 1, "recipes": [
    {"id": 0, "name": "Battery", "output": {"item": "Battery", "amount": 2},
     "ingredients": [{"item": "CopperOre", "amount": 1}, {"item": "Quartz", "amount": 1}]},
    {"id": 1, "name": "Radar", "output": {"item": "Radar"}, "ingredients": [{"item": "TitaniumOre", "amount": 2}],
     "researchable": true, "researchStages": 3},
    {"id": 2, "name": "Beacon", "output": {"item": "Beacon"},
     "ingredients": [{"item": "IronOre", "amount": 1}, {"item": "CopperOre", "amount": 1}]},
    {"id": 3, "name": "MedKit", "output": {"item": "MedKit"}, "ingredients": [{"item": "Salt", "amount": 1}],
     "researchable": true, "researchStages": 2},
    {"id": 4, "name": "Bandage", "output": {"item": "Bandage", "amount": 2},
     "ingredients": [{"item": "Salt", "amount": 1}]}],
  "groups": [
    {"name": "Tools", "icon": "Icons/Craft/Tools", "recipes": ["Battery", "Radar", "Beacon"]},
    {"name": "Sealed", "icon": "Icons/Craft/Sealed", "recipes": ["MedKit"]},
    {"name": "Survival", "icon": "Icons/Craft/Survival", "recipes": ["Bandage"]}]})";

// The game scene with its craft window, past the start gates, on the recipes above.
struct CraftWindowTest : testing_support::GameFixture {
    game::CraftWindow* window = nullptr;
    game::CraftWidget* widget = nullptr;
    game::PlayerInventory* inventory = nullptr;

    // The recipes have to be in before RunStartUp, so that what starts up works from them. A
    // failed ASSERT leaves SetUp, and the test body is then not run.
    void SetUp() override {
        LoadGameSceneOnly();
        auto& registry = tw.world.Service<eng::ItemRegistry>();
        ASSERT_TRUE(game->GetCraftSystem()->RecipesCollection()->LoadText(Recipes, "test.json", registry));
        RunStartUp();
        PassStartGates();
        Frames(2);
        window = game->GetUI()->GetWindowsSystem()->GetCraftWindow();
        ASSERT_NE(window, nullptr);
        widget = window->GetCraftWidget();
        ASSERT_NE(widget, nullptr);
        inventory = game->GetPlayer()->Inventory();
    }
    const eng::ItemDefinition* Item(std::string_view name) {
        return tw.world.Service<eng::ItemRegistry>().FindItem(name);
    }
    // Takes the registry name, such as CopperOre, while the views show the display name, Copper
    // Ore. A failed ASSERT here leaves this helper, not the calling test.
    void Give(std::string_view name, int amount) {
        eng::ItemInfo info;
        info.item = Item(name);
        info.amount = amount;
        ASSERT_TRUE(inventory->TryAddItemToInventory(info, false)) << name;
    }
    void Open() {
        game->GetUI()->OpenCraftStation();
        ASSERT_TRUE(window->IsShowing());
    }
    static std::string Text(const eng::SceneObject& object, std::string_view child) {
        const eng::SceneObject* found = object.FindChild(child);
        const eng::TextLabel* label = found ? found->GetComponent<eng::TextLabel>() : nullptr;
        return label ? label->Text() : "<none>";
    }
    // The recipe list as shown: "name" for each shown view, "*" marking the selected one.
    Strings ShownRecipes() const {
        // RecipeViews may hold hidden views, so the active flag decides what counts as listed. A
        // selected battery recipe, for example, comes out as "Battery (x2) *".
        Strings shown;
        for (const game::CraftRecipeView* view : widget->RecipeViews())
            if (view->Object().ActiveSelf())
                shown.push_back(Text(view->Object(), "nameText") + (view->IsSelected() ? " *" : ""));
        return shown;
    }
    // "name held/needed" of each shown ingredient view, with "!" where too few are held.
    Strings ShownIngredients() const {
        Strings shown;
        for (const game::CraftIngredientView* view : widget->IngredientViews()) {
            if (!view->Object().ActiveSelf()) continue;
            // Relies on a shown view having an amount child with a text label.
            const eng::TextLabel* amount = view->Object().FindChild("amount")->GetComponent<eng::TextLabel>();
            // Too few is read from the label's colour, a green part below 0.5, and not worked out
            // from the numbers, so comparing these strings also tests the colouring.
            shown.push_back(fmt::format("{} {}{}", Text(view->Object(), "nameText"), amount->Text(),
                                        amount->Color().g < 0.5f ? " !" : ""));
        }
        return shown;
    }
    std::string Description() const { return Text(widget->ItemDescription()->Object(), "nameText"); }
    bool CraftButtonOn() const { return widget->CraftButton()->Interactable(); }
    // Calls the toggle's handler directly, with no pointer input. The index follows the recipe
    // text: 0 is Tools, 1 is Sealed and 2 is Survival.
    void ClickGroup(int index) { widget->GroupToggles()[static_cast<std::size_t>(index)]->OnClicked(); }
};

TEST_F(CraftWindowTest, TheOpenGroupListsItsCraftableRecipesWithHeldAndNeededCounts) {
    Give("CopperOre", 3);
    Open();
    EXPECT_EQ(widget->ActiveTabIndex(), 0);
    EXPECT_EQ(ShownRecipes(), (Strings{"Battery (x2) *", "Beacon"}));  // the radar waits for its research
    // Three copper ore against a need of one is enough. No quartz against one gets the mark, and
    // that one shortage keeps the craft button off.
    EXPECT_EQ(ShownIngredients(), (Strings{"Copper Ore 3 / 1", "Quartz 0 / 1 !"}));
    EXPECT_EQ(Text(widget->OutputItemView()->Object(), "amount"), "1 / 2");
    EXPECT_EQ(Description(), "Battery");
    EXPECT_FALSE(CraftButtonOn());

    // View 1 is the beacon, whose recipe id is 2: the radar takes no place among the views while
    // it waits, so view indexes are not recipe ids.
    widget->RecipeViews()[1]->OnClicked();
    EXPECT_EQ(ShownRecipes(), (Strings{"Battery (x2)", "Beacon *"}));
    EXPECT_EQ(ShownIngredients(), (Strings{"Iron Ore 0 / 1 !", "Copper Ore 3 / 1"}));
    EXPECT_EQ(Description(), "Beacon");

    // Clicking an ingredient puts that item in the description in place of the recipe's output.
    widget->IngredientViews()[0]->OnButtonClicked();
    EXPECT_EQ(Description(), "Iron Ore");

    // Covers the Sealed group too: having nothing craftable does not disable its toggle.
    for (const game::CraftGroupToggle* toggle : widget->GroupToggles()) {
        EXPECT_TRUE(toggle->IsInteractable());
        EXPECT_EQ(toggle->IsSelected(), toggle->GroupIndex() == 0);
    }
}

TEST_F(CraftWindowTest, AfterACraftTheSameRecipeStaysAndTheButtonFollowsTheIngredients) {
    // Exactly enough for one craft, so the button starts on and the craft itself has to turn it
    // off.
    Give("CopperOre", 1);
    Give("Quartz", 1);
    Open();
    ASSERT_TRUE(CraftButtonOn());
    widget->CraftButton()->Click();
    // One craft yields the recipe's output amount of 2, while the craft count below rises by 1.
    EXPECT_EQ(inventory->GetItemAmount(*Item("Battery")), 2);
    EXPECT_EQ(inventory->GetItemAmount(*Item("CopperOre")), 0);
    EXPECT_EQ(game->GetCraftSystem()->CraftsCount(), 1);
    EXPECT_EQ(ShownRecipes(), (Strings{"Battery (x2) *", "Beacon"}));
    EXPECT_EQ(ShownIngredients(), (Strings{"Copper Ore 0 / 1 !", "Quartz 0 / 1 !"}));
    EXPECT_FALSE(CraftButtonOn());
    widget->CraftButton()->Click();  // off: nothing happens
    EXPECT_EQ(game->GetCraftSystem()->CraftsCount(), 1);
}

TEST_F(CraftWindowTest, ReopeningKeepsTheGroupAndRereadsTheAmountsAndTheResearch) {
    Open();
    ClickGroup(2);
    EXPECT_EQ(ShownRecipes(), (Strings{"Bandage (x2) *"}));
    EXPECT_FALSE(CraftButtonOn());
    window->Close();

    // Given while the window is closed, so opening it has to show the new amount and switch the
    // button on.
    Give("Salt", 2);
    Open();
    EXPECT_EQ(widget->ActiveTabIndex(), 2);
    EXPECT_TRUE(widget->GroupToggles()[2]->IsSelected());
    EXPECT_FALSE(widget->GroupToggles()[0]->IsSelected());
    EXPECT_EQ(ShownIngredients(), (Strings{"Salt 2 / 1"}));
    EXPECT_TRUE(CraftButtonOn());
    window->Close();

    // The radar researched meanwhile shows up in its place in the group.
    game::CraftSystem* craft = game->GetCraftSystem();
    // The radar has three research stages, so three of its points are finished. The limit leaves
    // further points alone, and the ASSERT stops the test if the scene offers fewer.
    int scanned = 0;
    for (game::ResearchCraftInteractable* point : craft->ScannableInteractables())
        if (point->ScannableRecipeName() == "Radar" && scanned < 3) {
            craft->FinishResearching(point);
            ++scanned;
        }
    ASSERT_EQ(scanned, 3);
    Open();
    // The window reopened on group 2, the last one chosen, so the tools have to be picked again.
    ClickGroup(0);
    EXPECT_EQ(ShownRecipes(), (Strings{"Battery (x2) *", "Radar", "Beacon"}));
}

TEST_F(CraftWindowTest, AGroupWithNothingCraftableShowsAnEmptyListAndNoCraft) {
    // One salt would pay for the med-kit, so the button is off because of the missing research,
    // not for want of ingredients. The same salt pays for the bandage at the end of the test.
    Give("Salt", 1);
    Open();
    ClickGroup(1);
    EXPECT_EQ(widget->ActiveTabIndex(), 1);
    EXPECT_TRUE(widget->GroupToggles()[1]->IsSelected());
    EXPECT_TRUE(widget->GroupToggles()[1]->IsInteractable());
    EXPECT_EQ(ShownRecipes(), Strings{});
    EXPECT_EQ(ShownIngredients(), Strings{});
    EXPECT_EQ(widget->ActiveRecipe(), nullptr);
    EXPECT_FALSE(widget->OutputItemView()->Object().ActiveSelf());
    EXPECT_EQ(Description(), "");
    EXPECT_EQ(widget->ItemDescription()->Item(), nullptr);
    EXPECT_FALSE(CraftButtonOn());
    widget->CraftButton()->Click();
    widget->CraftButtonClicked();  // also when called past the button
    EXPECT_EQ(game->GetCraftSystem()->CraftsCount(), 0);

    window->Close();
    Open();  // the same group again, still empty
    EXPECT_EQ(ShownRecipes(), Strings{});
    // Leaving the empty group has to bring back a selected recipe and a working button.
    ClickGroup(2);
    EXPECT_EQ(ShownRecipes(), (Strings{"Bandage (x2) *"}));
    EXPECT_TRUE(CraftButtonOn());
}

TEST_F(CraftWindowTest, TheTabChosenLastStaysChosen) {
    Open();
    eng::SceneObject& craftTab = widget->Object();
    eng::SceneObject& upgradeTab = window->GetUpgradeWidget()->Object();
    EXPECT_TRUE(craftTab.ActiveSelf());
    EXPECT_FALSE(upgradeTab.ActiveSelf());
    auto* upgradeToggle = window->Object().FindChild("panel")->FindChild("tabs")->FindChild("upgradeToggle");
    // Setting the toggle stands in for choosing the tab with a pointer.
    upgradeToggle->GetComponent<eng::Toggle>()->SetIsOn(true);
    EXPECT_FALSE(craftTab.ActiveSelf());
    EXPECT_TRUE(upgradeTab.ActiveSelf());
    // The player holds nothing that can be upgraded here, so the caption takes the place of the
    // contents.
    EXPECT_TRUE(upgradeTab.FindChild("noItemToUpgradeCaption")->ActiveSelf());
    EXPECT_FALSE(upgradeTab.FindChild("contents")->ActiveSelf());
    window->Close();
    // The window must come back on the upgrade tab, not on the craft tab it showed the first time.
    Open();
    EXPECT_TRUE(upgradeTab.ActiveSelf());
    EXPECT_FALSE(craftTab.ActiveSelf());
}

}  // namespace
}  // namespace craft_window_test
