/*
 * Checks the wiki window with its databank, researched recipes and indicators tabs. The fixture
 * passes the start gates, and each test then puts scan or research progress in place and opens the
 * window. The lists are flattened into short strings, so that names, marks and selection are
 * compared together. Showing the window rebuilds its lists, while the notification badges also
 * change as it stays open, so the order of progress, opening and clicking matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Craft/ResearchCraftInteractable.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Wiki/WikiViews.h"
#include "Scripts/Game/UI/Windows/WikiWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "tests/support/GameFixture.h"

namespace wiki_window_test {
namespace {

namespace dj = zenk::game::dictionary_json;
using Strings = std::vector<std::string>;

// The game scene past the start gates, with its five databank records (0 the open sea, 3 the sea fan) and
// the shipped recipes (the radar takes three research stages).
struct WikiWindowTest : testing_support::GameFixture {
    // Pointers into the loaded game, fetched by SetUp after the start-up; the fixture does not own
    // them.
    game::WikiWindow* window = nullptr;
    game::DatabankWidget* databank = nullptr;
    game::ResearchedRecipesWidget* recipes = nullptr;
    game::ScanSystem* scan = nullptr;
    game::CraftSystem* craft = nullptr;

    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        // The gates are passed first, so that none of their windows is still waiting when the wiki
        // opens.
        PassStartGates();
        Frames(2);
        window = game->GetUI()->GetWindowsSystem()->GetWikiWindow();
        // Fatal, because the next lines call through the pointer.
        ASSERT_NE(window, nullptr);
        databank = window->GetDatabankWidget();
        recipes = window->GetResearchedRecipesWidget();
        ASSERT_NE(databank, nullptr);
        ASSERT_NE(recipes, nullptr);
        scan = game->GetScanSystem();
        craft = game->GetCraftSystem();
    }
    void GiveScanner() {
        eng::ItemInfo info;
        info.item = tw.world.Service<eng::ItemRegistry>().FindItem("Scanner");
        info.amount = 1;
        ASSERT_TRUE(game->GetPlayer()->Inventory()->TryAddItemToInventory(info, false));
    }
    // Goes through the save loading, which replaces both lists instead of adding to them. That
    // lets each row of a table start from its own state, whatever the row before had opened.
    void SetScanned(dj::IntArray scanned, dj::IntArray watched) {
        dj::SaveMap saved;
        saved.Set("Scanned", std::move(scanned));
        saved.Set("Watched", std::move(watched));
        scan->LoadFromDictionary(&saved);
    }
    // Finishes as many radar points as asked for. The count runs down to zero, so the closing
    // assertion fails when fewer points were found than stages wanted.
    void ResearchRadarStages(int stages) {
        for (game::ResearchCraftInteractable* point : craft->ScannableInteractables())
            if (point->ScannableRecipeName() == "Radar" && stages > 0) {
                craft->FinishResearching(point);
                --stages;
            }
        ASSERT_EQ(stages, 0);
    }
    void Open() {
        window->Show();
        ASSERT_TRUE(window->IsShowing());
    }
    static std::string Text(const eng::SceneObject& object, std::string_view child) {
        const eng::SceneObject* found = object.FindChild(child);
        const eng::TextLabel* label = found ? found->GetComponent<eng::TextLabel>() : nullptr;
        return label ? label->Text() : "<none>";
    }
    // Reads the object's own flag and ignores its parents, unlike a check in the hierarchy; null
    // counts as not shown.
    static bool Shown(const eng::SceneObject* object) { return object && object->ActiveSelf(); }
    static bool Shown(const eng::Component* component) { return component && component->Object().ActiveSelf(); }
    // The databank list as shown: the name, "(new)" on a new record, "?" on a covered one, "*" when selected.
    Strings ShownRecords() const {
        Strings shown;
        for (const game::WikiItemView* view : databank->Views()) {
            // Hidden views are skipped, so the size of the result is the number of rows on
            // display.
            if (!Shown(view)) continue;
            std::string row = view->IsScanned() ? Text(view->Object(), "nameText") : "?";
            if (Shown(view->Object().FindChild("newRecordRoot"))) row += " (new)";
            if (view->IsSelected()) row += " *";
            shown.push_back(row);
        }
        return shown;
    }
    // Covered records are passed over, so a record can be found by name only once it is scanned;
    // otherwise null comes back.
    game::WikiItemView* ViewNamed(std::string_view name) const {
        for (game::WikiItemView* view : databank->Views())
            if (Shown(view) && view->IsScanned() && Text(view->Object(), "nameText") == name) return view;
        return nullptr;
    }
    // The research list: "name researched" or "name 1 / 3", "(new)" on a new record.
    Strings ShownResearch() const {
        Strings shown;
        for (const game::ResearchedRecipeView* view : recipes->Views()) {
            if (!Shown(view)) continue;
            const eng::SceneObject& o = view->Object();
            // The progress text is read only while the "researched" text is hidden, so a finished
            // recipe gives "Radar researched" and one under way "Radar 1 / 3".
            std::string row = Text(o, "nameText") + " " +
                              (Shown(o.FindChild("researchedTextRoot")) ? std::string("researched")
                                                                        : Text(*o.FindChild("inProgressRoot"), "progressText"));
            if (Shown(o.FindChild("newRecordRoot"))) row += " (new)";
            shown.push_back(row);
        }
        return shown;
    }
};

TEST_F(WikiWindowTest, TheDatabankBadgeNeedsAScannerAndAnUnopenedScannedRecord) {
    struct Case {
        const char* name;
        bool scanner;
        dj::IntArray scanned;
        dj::IntArray watched;
        bool badge;
        bool warning;
    };
    // The row without a scanner has to stay first, since a scanner once given is kept for all
    // later rows. In the fourth row records 0 and 3 are scanned and only 0 is watched, so 3 lights
    // the badge.
    const std::vector<Case> cases = {
        {"no scanner: only the warning, no badge although the first record waits", false, {0}, {}, false, true},
        {"a scanner and the first record unopened", true, {0}, {}, true, false},
        {"everything scanned is opened", true, {0, 3}, {3, 0}, false, false},
        {"one of two scanned records unopened", true, {0, 3}, {0}, true, false},
        {"a watched id that was never scanned lights nothing", true, {}, {2}, false, false},
    };
    // Keeps the loop from adding a second scanner to the same inventory.
    bool hasScanner = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scanner && !hasScanner) {
            GiveScanner();
            hasScanner = true;
        }
        SetScanned(c.scanned, c.watched);
        Open();
        EXPECT_EQ(Shown(window->DatabankNotification()), c.badge);
        EXPECT_EQ(Shown(databank->NoScannerWarningRoot()), c.warning);
        // The warning takes the place of the main content, so exactly one of the two is shown.
        EXPECT_EQ(Shown(databank->MainContentRoot()), !c.warning);
        EXPECT_FALSE(Shown(databank->ItemInfoRoot()));
        EXPECT_FALSE(Shown(window->ResearchedRecipesNotification()));  // nothing researched yet
        // Closed at the end of the row, so that the next one opens the window anew with its own
        // lists.
        window->Close();
    }
}

TEST_F(WikiWindowTest, ScannedRecordsComeFirstAndStayNewUntilOpened) {
    GiveScanner();
    SetScanned({0, 3}, {});
    Open();
    const Strings shown = ShownRecords();
    // Fatal, because the rows are indexed below.
    ASSERT_EQ(shown.size(), 5u);
    // The order inside each group is the sort's: only the groups are asserted.
    EXPECT_EQ((Strings{shown[0], shown[1]}) == (Strings{"The open sea (new)", "Sea fan (new)"}) ||
                  (Strings{shown[0], shown[1]}) == (Strings{"Sea fan (new)", "The open sea (new)"}),
              true)
        << shown[0] << ", " << shown[1];
    // With five records and two of them scanned, three covered rows remain at the end.
    EXPECT_EQ((Strings{shown.begin() + 2, shown.end()}), (Strings{"?", "?", "?"}));
    for (const game::WikiItemView* view : databank->Views())
        if (Shown(view) && !view->IsScanned()) {
            // A covered row cannot be clicked, so it can be neither opened nor marked as watched.
            EXPECT_FALSE(view->Object().GetComponent<eng::Button>()->Interactable());
            EXPECT_TRUE(Shown(view->Object().FindChild("notScannedContent")));
        }

    int changes = 0;
    // Counts the changes from here on: one for the first opening of each record and none for a
    // repeated one.
    scan->WatchedRecordChangedEvent.Add([&changes] { ++changes; });
    game::WikiItemView* fan = ViewNamed("Sea fan");
    ASSERT_NE(fan, nullptr);
    fan->OnClicked();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(fan->IsNewRecord());
    EXPECT_TRUE(fan->IsSelected());
    EXPECT_TRUE(Shown(databank->ItemInfoRoot()));
    EXPECT_EQ(databank->ItemNameLabel()->Text(), "Sea fan");
    EXPECT_NE(Text(*databank->ItemInfoRoot(), "itemDescriptionLabel").find("soft coral"), std::string::npos);
    EXPECT_TRUE(Shown(window->DatabankNotification()));  // the open sea still waits

    fan->OnClicked();  // a second opening changes nothing in the watched list
    EXPECT_EQ(changes, 1);

    game::WikiItemView* sea = ViewNamed("The open sea");
    ASSERT_NE(sea, nullptr);
    sea->OnClicked();
    EXPECT_EQ(changes, 2);
    // Opening another record takes the selection from the one before.
    EXPECT_FALSE(fan->IsSelected());
    EXPECT_TRUE(sea->IsSelected());
    EXPECT_FALSE(Shown(window->DatabankNotification()));
    // The ids stand in the order of opening: the sea fan, 3, before the open sea, 0.
    EXPECT_EQ(scan->WatchedRecordObjectIds(), (std::vector<int>{3, 0}));

    // Shown again, the list is rebuilt without a selection or an open record.
    window->Close();
    Open();
    EXPECT_EQ(ShownRecords().size(), 5u);
    EXPECT_FALSE(Shown(databank->ItemInfoRoot()));
    // Both scanned records are in the watched list by now, so the rebuilt rows carry no mark.
    for (const std::string& row : ShownRecords()) EXPECT_EQ(row.find("(new)"), std::string::npos) << row;
}

TEST_F(WikiWindowTest, AResearchInProgressIsNewAndShowsItsStages) {
    // One of the radar's three stages is done, which the row shows as "1 / 3".
    ResearchRadarStages(1);
    Open();
    EXPECT_TRUE(Shown(window->ResearchedRecipesNotification()));
    // Switching the toggle on is what changes the tab; the databank was shown until here.
    window->ResearchedRecipesToggle()->SetIsOn(true);
    EXPECT_TRUE(Shown(recipes));
    EXPECT_FALSE(Shown(databank));
    EXPECT_EQ(ShownResearch(), (Strings{"Radar 1 / 3 (new)"}));
    EXPECT_FALSE(Shown(recipes->ItemInfoRoot()));

    recipes->Views()[0]->OnClicked();
    // The click removes the mark from the row at once, without another showing.
    EXPECT_EQ(ShownResearch(), (Strings{"Radar 1 / 3"}));
    EXPECT_TRUE(recipes->Views()[0]->IsSelected());
    EXPECT_TRUE(Shown(recipes->ItemInfoRoot()));
    EXPECT_EQ(recipes->ItemNameLabel()->Text(), "Radar");
    EXPECT_FALSE(Shown(window->ResearchedRecipesNotification()));

    // A stage gained while the window is open lights the badge again; the list waits for the next showing.
    ResearchRadarStages(2);
    EXPECT_TRUE(Shown(window->ResearchedRecipesNotification()));
    EXPECT_EQ(ShownResearch(), (Strings{"Radar 1 / 3"}));
    window->Close();
    Open();
    EXPECT_TRUE(Shown(recipes));  // the tab chosen last opens again
    // One stage and then two make all three, so the row turns to "researched". It is new again
    // although the record was opened at "1 / 3".
    EXPECT_EQ(ShownResearch(), (Strings{"Radar researched (new)"}));
}

TEST_F(WikiWindowTest, OnlyAToggleTurningOnSwitchesTheTab) {
    Open();
    EXPECT_TRUE(Shown(databank));
    EXPECT_FALSE(Shown(window->GetIndicatorsWidget()));
    window->IndicatorsToggle()->SetIsOn(true);
    EXPECT_TRUE(Shown(window->GetIndicatorsWidget()));
    EXPECT_FALSE(Shown(databank));
    EXPECT_FALSE(Shown(recipes));
    // Calls the handlers as toggles turning off would. If they reacted to false, the tab being
    // left would come back over the one just chosen.
    window->OnDatabankToggle(false);
    window->OnResearchedRecipesToggle(false);
    EXPECT_TRUE(Shown(window->GetIndicatorsWidget()));
    EXPECT_FALSE(Shown(databank));
    window->DatabankToggle()->SetIsOn(true);
    EXPECT_TRUE(Shown(databank));
    EXPECT_FALSE(Shown(window->GetIndicatorsWidget()));
    // Turning one toggle on has turned the other off, and that must not disturb the databank just
    // shown.
    EXPECT_FALSE(window->IndicatorsToggle()->IsOn());
}

}  // namespace
}  // namespace wiki_window_test
