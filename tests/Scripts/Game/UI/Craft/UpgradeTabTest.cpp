/*
 * Checks the craft window's upgrade tab: which items it lists, what an upgrade costs, and what a
 * finished upgrade changes. Items are given or worn before the tab is opened, and the list is
 * prepared again after an upgrade. Tests select entries and read names, amounts and the button
 * state back as text or flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/Craft/UpgradeRecipeView.h"
#include "Scripts/Game/UI/Craft/UpgradeWidget.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "Scripts/Game/UI/Windows/CraftWindow.h"
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "tests/Scripts/Game/Upgrade/UpgradeTestScene.h"

namespace upgrade_test {
namespace {

using Strings = std::vector<std::string>;

// The craft window's upgrade tab over the test upgrades.
struct UpgradeTabTest : UpgradeScene {
    game::CraftWindow* window = nullptr;
    game::UpgradeWidget* widget = nullptr;

    void SetUp() override {
        // The base provides the game object, so it has to run before the window is looked up.
        UpgradeScene::SetUp();
        window = game->GetUI()->GetWindowsSystem()->GetCraftWindow();
        widget = window->GetUpgradeWidget();
        ASSERT_NE(widget, nullptr);
    }
    void OpenUpgradeTab() {
        game->GetUI()->OpenCraftStation();
        // The station first opens on the craft tab, so the upgrade toggle is set here and the
        // ASSERT confirms the switch.
        eng::SceneObject* toggle = window->Object().FindChild("panel")->FindChild("tabs")->FindChild("upgradeToggle");
        toggle->GetComponent<eng::Toggle>()->SetIsOn(true);
        ASSERT_TRUE(widget->Object().ActiveSelf());
    }
    static std::string Text(const eng::SceneObject& object, std::string_view child) {
        const eng::SceneObject* found = object.FindChild(child);
        const eng::TextLabel* label = found ? found->GetComponent<eng::TextLabel>() : nullptr;
        return label ? label->Text() : "<none>";
    }
    Strings ShownRecipes() const {
        Strings shown;
        for (const game::UpgradeRecipeView* view : widget->RecipeViews())
            if (view->Object().ActiveSelf())
                shown.push_back(Text(view->Object(), "nameText") + (view->IsSelected() ? " *" : ""));
        return shown;
    }
    Strings ShownIngredients() const {
        Strings shown;
        for (const game::CraftIngredientView* view : widget->IngredientViews()) {
            if (!view->Object().ActiveSelf()) continue;
            const eng::TextLabel* amount = view->Object().FindChild("amount")->GetComponent<eng::TextLabel>();
            // The mark comes from the label's colour, a green part below 0.5, so a wrongly
            // coloured amount shows up in the comparison.
            shown.push_back(fmt::format("{} {}{}", Text(view->Object(), "nameText"), amount->Text(),
                                        amount->Color().g < 0.5f ? " !" : ""));
        }
        return shown;
    }
    // The item name as the description displays it, such as Fins Level 1, not the registry name
    // Fins.
    static std::string Name(const game::FullItemDescription* description) {
        return Text(description->Object(), "nameText");
    }
    bool ContentsShown() const { return widget->Object().FindChild("contents")->ActiveSelf(); }
};

TEST_F(UpgradeTabTest, WithNothingToUpgradeTheTabSaysSoAndShowsNoPrice) {
    // Copper ore is part of a price, not something to upgrade, so holding it must not fill the
    // list.
    Give("CopperOre", 5);
    OpenUpgradeTab();
    EXPECT_TRUE(widget->NoItemToUpgradeCaption()->ActiveSelf());
    EXPECT_FALSE(ContentsShown());
    EXPECT_EQ(widget->OriginItemDescription()->Item(), nullptr);
    EXPECT_EQ(widget->UpgradeItemDescription()->Item(), nullptr);
    EXPECT_EQ(widget->ItemDescription()->Item(), nullptr);
    EXPECT_FALSE(widget->UpgradeButton()->Interactable());
}

TEST_F(UpgradeTabTest, TheListIsSortedByWhatTheItemsBecomeAndWornIngredientsShowButDoNotPay) {
    // Given in another order than the one expected: the scanner comes first here but last in the
    // list, because it turns into the radar.
    Give("Scanner");
    Give("Fins");
    // Worn and not carried: this is the radar's price, and the item brings no entry of its own to
    // the list.
    Wear("FinsMk2");
    Give("OxygenTank");
    Give("IronOre", 1);
    OpenUpgradeTab();
    EXPECT_FALSE(widget->NoItemToUpgradeCaption()->ActiveSelf());
    EXPECT_TRUE(ContentsShown());
    // By the outputs' names: "Fins Level 2", "Oxygen Tank Level 2", "Radar".
    EXPECT_EQ(ShownRecipes(), (Strings{"Fins Level 1 *", "Oxygen Tank Level 1", "Scanner"}));
    EXPECT_EQ(ShownIngredients(), (Strings{"Copper Ore 0 / 2 !", "Battery 0 / 1 !"}));
    EXPECT_EQ(Name(widget->OriginItemDescription()), "Fins Level 1");
    EXPECT_EQ(Name(widget->UpgradeItemDescription()), "Fins Level 2");
    EXPECT_FALSE(widget->UpgradeButton()->Interactable());

    // The radar's price is the worn fins: shown as held, yet the button stays off.
    widget->RecipeViews()[2]->OnClicked();
    EXPECT_EQ(ShownRecipes(), (Strings{"Fins Level 1", "Oxygen Tank Level 1", "Scanner *"}));
    EXPECT_EQ(Name(widget->UpgradeItemDescription()), "Radar");
    EXPECT_EQ(ShownIngredients(), (Strings{"Fins Level 2 1 / 1"}));
    EXPECT_FALSE(widget->UpgradeButton()->Interactable());

    // One carried iron ore covers the tank's price, so this is the one entry of the three that can
    // be paid for.
    widget->RecipeViews()[1]->OnClicked();
    EXPECT_EQ(ShownIngredients(), (Strings{"Iron Ore 1 / 1"}));
    EXPECT_TRUE(widget->UpgradeButton()->Interactable());
    widget->IngredientViews()[0]->OnButtonClicked();
    EXPECT_EQ(Name(widget->ItemDescription()), "Iron Ore");

    // Calls the handler directly, without the button. Afterwards the two remaining entries close
    // up and the selection returns to the first.
    widget->UpgradeButtonClicked();
    // The sum covers both places the old tank could be, so it has to be gone and not just moved.
    EXPECT_EQ(Worn("OxygenTank") + Carried("OxygenTank"), 0);
    EXPECT_EQ(Carried("OxygenTankMk2"), 1);
    EXPECT_TRUE(game->GetUI()->GetWindowsSystem()->GetItemRewardWindow()->IsShowing());
    // The tab is prepared again: the new tank has no further upgrade.
    EXPECT_EQ(ShownRecipes(), (Strings{"Fins Level 1 *", "Scanner"}));
}

}  // namespace
}  // namespace upgrade_test
