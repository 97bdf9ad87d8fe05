/*
 * Covers the way back to items lost at a death: the window that lists the deaths, the button that
 * opens it and the text that dates them. The tests run in the real game scene, where a helper
 * plays a death by filling the inventory, setting the clock and copying the items into a slot;
 * some load slots from saved JSON instead. A restore moves a slot's stacks back to the inventory
 * and empties the slot, which the window and the button must both follow. Expected lists are short
 * strings that show order, time and selection together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/DeadLostItems/DeadLostItemsViews.h"
#include "Scripts/Game/UI/Screens/GameScreen.h"
#include "Scripts/Game/UI/Screens/ScreensSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/DeadLostItemsWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/input/Input.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/GameFixture.h"

namespace dead_lost_items_window_test {
namespace {

namespace dj = zenk::game::dictionary_json;

constexpr std::int64_t FirstDeath = 1'700'000'000;
constexpr std::int64_t SecondDeath = 1'700'086'400;  // a day later

// The game past the start gates, with nothing carried or worn and no lost items yet.
struct LostItemsWindowTest : testing_support::GameFixture {
    game::DeadLostItemsSystem* lost = nullptr;
    game::DeadLostItemsWindow* window = nullptr;
    game::ShowDeadLostItemsButtonWidget* button = nullptr;
    game::PlayerInventory* inventory = nullptr;
    game::WindowsSystem* windows = nullptr;

    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        PassStartGates();
        Frames(2);
        lost = game->GetDeadLostItemsSystem();
        windows = game->GetUI()->GetWindowsSystem();
        window = windows->GetDeadLostItemsWindow();
        ASSERT_NE(window, nullptr);
        inventory = game->GetPlayer()->Inventory();
        // Anything that start-up left in the inventory or the equipment would land in the first
        // death's slot and upset the expected lists, so both are emptied.
        inventory->RemoveAllItemsFromInventory();
        inventory->EquipmentCollection()->RemoveAll();
        eng::SceneObject* node = tw.world.Find(
            "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/showDeadLostItemsButtonWidget");
        ASSERT_NE(node, nullptr);
        button = node->GetComponent<game::ShowDeadLostItemsButtonWidget>();
        ASSERT_NE(button, nullptr);
    }
    const eng::ItemDefinition& Item(const char* name) {
        const eng::ItemDefinition* item = tw.world.Service<eng::ItemRegistry>().FindItem(name);
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }
    // A death as the restart makes one: what is carried goes into a slot stamped with `time`, then the
    // player's collections are emptied.
    void Die(std::int64_t time, std::vector<std::pair<const char*, int>> carried) {
        for (const auto& [name, amount] : carried)
            ASSERT_TRUE(inventory->TryAddItemToInventory({&Item(name), amount}, false)) << name;
        // The clock must be set before the copy, which stamps the slot, and the copy must come
        // before the inventory is emptied, or there would be nothing to store. The lambda holds
        // its own copy of time, so it stays usable after Die returns.
        lost->SetClock([time] { return time; });
        lost->CopyAllItemsAtPlayerDeath();
        inventory->RemoveAllItemsFromInventory();
        inventory->EquipmentCollection()->RemoveAll();
    }
    void LoadLost(const std::string& json) {
        const auto map = dj::DictionaryJsonSerializer::DictionaryToJson(json);
        ASSERT_TRUE(map.has_value()) << json;
        // The map is a local, so the pointer handed over is good only for the length of this call.
        lost->LoadFromDictionary(&*map);
    }
    static std::string Text(const eng::SceneObject& view, const char* child) {
        const eng::SceneObject* node = view.FindChild(child);
        const eng::TextLabel* text = node ? node->GetComponent<eng::TextLabel>() : nullptr;
        return text ? text->Text() : "<none>";
    }
    // Each shown slot view as "number: death time", with a star on the selected one.
    std::vector<std::string> ShownSlots() const {
        std::vector<std::string> shown;
        for (const game::DeadLostItemsSlotView* view : window->SlotViews()) {
            // Views the current slots do not need are switched off but still in the list, so they
            // are passed over. A finished entry reads "1: 1700086400 *".
            if (!view->Object().ActiveSelf()) continue;
            const eng::SceneObject* badge = view->Object().FindChild("numberBadge");
            shown.push_back((badge ? Text(*badge, "numberText") : "?") + ": " + std::to_string(view->DeathTime()) +
                            (view->IsSelected() ? " *" : ""));
        }
        return shown;
    }
    std::vector<std::string> ShownItems() const {
        std::vector<std::string> shown;
        for (const game::SimpleItemView* view : window->ItemViews())
            if (view->Object().ActiveSelf()) shown.push_back(view->Item() ? view->Item()->Name() : "<none>");
        return shown;
    }
    void Tap(eng::Key key) {
        auto& keys = tw.world.Service<eng::Input>();
        keys.KeyDown(key);
        Frames(1);
        keys.KeyUp(key);
        Frames(1);
    }
};

TEST_F(LostItemsWindowTest, TwoDeathsADayApartListTheNewestFirstAndOpenOnIt) {
    Die(FirstDeath, {{"IronOre", 4}});
    Die(SecondDeath, {{"Battery", 2}, {"Quartz", 3}});

    window->Show();

    // Badge numbers follow the display order, not the order of the deaths: the later death takes
    // number 1 and is the one selected on opening.
    EXPECT_EQ(ShownSlots(), (std::vector<std::string>{"1: 1700086400 *", "2: 1700000000"}));
    EXPECT_EQ(window->SelectedDeathTime(), SecondDeath);
    EXPECT_EQ(ShownItems(), (std::vector<std::string>{"Battery", "Quartz"}));
    // The views show no amounts: a name with its level and the icon.
    const game::SimpleItemView* first = window->ItemViews().front();
    EXPECT_EQ(Text(first->Object(), "nameText"),
              tw.world.Service<eng::Localization>().Translate("ItemName/Battery"));

    window->SlotViews()[1]->Button()->Click();
    EXPECT_EQ(ShownSlots(), (std::vector<std::string>{"1: 1700086400", "2: 1700000000 *"}));
    EXPECT_EQ(ShownItems(), (std::vector<std::string>{"IronOre"}));
}

TEST_F(LostItemsWindowTest, RestoringTheOnlySlotClosesTheWindowOpensTheInventoryAndHidesTheButton) {
    Die(FirstDeath, {{"IronOre", 4}});
    EXPECT_TRUE(button->Object().ActiveSelf());
    button->Button()->Click();
    ASSERT_TRUE(window->IsShowing());

    window->RestoreButton()->Click();

    EXPECT_FALSE(window->IsShowing());
    EXPECT_TRUE(windows->GetInventoryWindow()->IsShowing());
    EXPECT_FALSE(button->Object().ActiveSelf());
    EXPECT_EQ(lost->GetActiveSlotsCount(), 0);
    EXPECT_EQ(inventory->GetItemAmount(Item("IronOre")), 4);
}

TEST_F(LostItemsWindowTest, RestoringOneOfTwoSlotsKeepsTheWindowOnTheOtherDeath) {
    Die(FirstDeath, {{"IronOre", 4}});
    Die(SecondDeath, {{"Quartz", 3}});
    window->Show();

    // The window opens on the newest death, so this restores the Quartz. The older death then
    // moves up to number 1 and becomes the selection, while its ore stays in the slot.
    window->RestoreButton()->Click();

    EXPECT_TRUE(window->IsShowing());
    EXPECT_TRUE(windows->GetInventoryWindow()->IsShowing());
    EXPECT_GT(windows->GetInventoryWindow()->ShownOrder(), window->ShownOrder());
    EXPECT_EQ(ShownSlots(), (std::vector<std::string>{"1: 1700000000 *"}));
    EXPECT_EQ(ShownItems(), (std::vector<std::string>{"IronOre"}));
    EXPECT_EQ(inventory->GetItemAmount(Item("Quartz")), 3);
    EXPECT_EQ(inventory->GetItemAmount(Item("IronOre")), 0);
    EXPECT_TRUE(button->Object().ActiveSelf());
}

TEST_F(LostItemsWindowTest, MoreStacksThanViewsAddCopiesOfTheFirstView) {
    const std::size_t sceneViews = window->ItemViews().size();
    ASSERT_EQ(sceneViews, 10u);
    // A position in Times belongs to the Inv_ entry of the same index, so time 100 goes with Inv_0
    // and 200 with Inv_1, while the third place is 0 and has no entry. 0_L gives the number of
    // stacks. The loop writes 25 of them with IDs that run from 21 to 27 and start over, so the
    // last one, i = 24, gets 21 + 24 % 7 = 24.
    std::string slot = R"({"Times":[100,200,0],"Inv_0":{"Rows":1,"0_L":25)";
    for (int i = 0; i < 25; ++i) slot += ",\"0_" + std::to_string(i) + "_ID\":" + std::to_string(21 + i % 7) +
                                         ",\"0_" + std::to_string(i) + "_AM\":1";
    slot += R"(},"Inv_1":{"Rows":1,"0_L":2,"0_0_ID":12,"0_0_AM":1,"0_1_ID":7,"0_1_AM":1}})";
    LoadLost(slot);

    window->Show();  // the newest death, two stacks
    EXPECT_EQ(ShownItems().size(), 2u);
    EXPECT_EQ(window->ItemViews().size(), sceneViews);

    // The argument is a death time, not an index. 25 stacks against 10 views call for 15 copies,
    // which must sit under the same parent as the scene's own views.
    window->OnSlotClicked(100);
    EXPECT_EQ(window->ItemViews().size(), 25u);
    EXPECT_EQ(ShownItems().size(), 25u);
    const eng::SceneObject* parent = window->ItemViews().front()->Object().Parent();
    for (const game::SimpleItemView* view : window->ItemViews()) EXPECT_EQ(view->Object().Parent(), parent);

    // Going back to two stacks switches off the 23 views not needed but keeps them for a later
    // long list. IDs 12 and 7 read back as Battery and Fins.
    window->OnSlotClicked(200);
    EXPECT_EQ(ShownItems(), (std::vector<std::string>{"Battery", "Fins"}));
    EXPECT_EQ(window->ItemViews().size(), 25u);
}

TEST_F(LostItemsWindowTest, ShowingWithoutSlotsClosesAtOnceWithoutAnOpenedEvent) {
    std::vector<std::string> events;
    window->OpenedEvent.Add([&](game::BaseWindow*) { events.push_back("opened"); });
    window->ClosedEvent.Add([&](game::BaseWindow*) { events.push_back("closed"); });

    // With no slots the window gives up during Show itself. A listener can therefore get a closed
    // event without an opened one before it, and no subscription may be left behind.
    window->Show();

    EXPECT_FALSE(window->IsShowing());
    EXPECT_FALSE(window->IsSubscribed());
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
    EXPECT_TRUE(log.Contains("No slots"));
}

TEST_F(LostItemsWindowTest, TheZShortcutOpensTheWindowOnlyWithSlotsAndNoOtherWindow) {
    struct Case {
        const char* name;
        bool died;
        bool inventoryOpen;
        bool opens;
    };
    const Case cases[] = {
        {"items wait, nothing open", true, false, true},
        {"items wait, the inventory is open", true, true, false},
        {"no items wait", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.died) Die(FirstDeath, {{"Quartz", 1}});
        if (c.inventoryOpen) windows->GetInventoryWindow()->Show();

        Tap(eng::Key::Z);

        EXPECT_EQ(window->IsShowing(), c.opens);
        // Puts the state back for the next row. The restore empties the slot but also opens the
        // inventory and fills it, so the windows are closed a second time and the items removed.
        // Without this the last row, which expects no items to wait, would still find the slot of
        // the row before.
        windows->ForceCloseAllWindows();
        Frames(1);
        lost->SetTargetDeathTimeToRestore(FirstDeath);
        if (lost->GetActiveSlotsCount() > 0) lost->RestoreLostItems();
        windows->ForceCloseAllWindows();
        inventory->RemoveAllItemsFromInventory();
        Frames(1);
    }
}

TEST_F(LostItemsWindowTest, TheButtonsMarkAndAnimationRunUntilItsFirstPress) {
    Die(FirstDeath, {{"Quartz", 1}});
    eng::SceneObject* mark = button->Object().FindChild("exclamationPoint");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->ActiveSelf());
    eng::LegacyAnimation* animation = button->Animation();
    ASSERT_NE(animation, nullptr);

    // The first tick plays, then every fifteenth.
    std::vector<int> plays;
    for (int second = 1; second <= 31; ++second) {
        // Stopping before each tick makes IsPlaying answer for that tick alone. No frames run
        // here, so an earlier play would not end by itself.
        animation->Stop();
        button->PerSecondProcess();
        if (animation->IsPlaying()) plays.push_back(second);
    }
    EXPECT_EQ(plays, (std::vector<int>{1, 16, 31}));

    button->Button()->Click();
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_FALSE(button->IsExclamationPointShowing());
    EXPECT_TRUE(window->IsShowing());
    // 20 ticks span more than one period of 15, so a play still on schedule would show. The loop
    // above also left the animation playing at tick 31, so it must have been stopped since then as
    // well.
    for (int second = 0; second < 20; ++second) button->PerSecondProcess();
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(LostItemsWindowTest, TheButtonShowsByTheLoadedSlotsWhenTheDisplayComesUp) {
    struct Case {
        const char* save;
        bool shown;
    };
    // The first save has a time only at index 1, with its stack in Inv_1, so one slot counts.
    // There are three slots, at indexes 0 to 2, so the fourth time of the last save is not
    // counted.
    const Case cases[] = {
        {R"({"Times":[0,1790000000,0],"Inv_1":{"Rows":1,"0_L":1,"0_0_ID":22,"0_0_AM":3}})", true},
        {R"({"Times":[0,0,0]})", false},
        // A time past the last slot has no items behind it.
        {R"({"Times":[0,0,0,1790000000]})", false},
    };
    game::ScreensSystem* screens = game->GetUI()->GetScreensSystem();
    game::GameScreen* screen = screens->ActiveScreen();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        LoadLost(c.save);
        // The button takes its state from the slots when its screen comes up, so the same screen
        // is switched off and on after each load. Activating it without the deactivation would be
        // refused, as it is already active.
        screens->DeactivateScreen(screen);
        screens->ActivateScreen(screen);
        EXPECT_EQ(button->Object().ActiveSelf(), c.shown);
        EXPECT_EQ(button->DeathSlotCount(), c.shown ? 1 : 0);
    }
}

TEST_F(LostItemsWindowTest, APressWithoutSlotsOpensNothingAndSaysSo) {
    // Calls the handler without a click. It has to check the slot count itself, since nothing
    // before it does so here.
    button->OnButtonClicked();
    EXPECT_FALSE(window->IsShowing());
    EXPECT_TRUE(log.Contains("ShowDeadLostItemsWindow. Wrong state: active death slots count: 0"));
}

TEST_F(LostItemsWindowTest, DatesReadInTheCurrentLanguage) {
    struct Case {
        const char* language;
        const char* text;
    };
    // 2023-11-14 22:13:20, a Tuesday.
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 123 and 10 mean November 2023. Filling
    // the fields by hand keeps the machine's time zone out of the result, and the weekday has to
    // be given because nothing here computes it.
    local.tm_year = 123;
    local.tm_mon = 10;
    local.tm_mday = 14;
    local.tm_wday = 2;
    local.tm_hour = 22;
    local.tm_min = 13;
    local.tm_sec = 20;
    const Case cases[] = {
        {"en", "Tuesday. November 14 2023. 22:13:20"},
        {"de", "Dienstag. November 14 2023. 22:13:20"},
        {"ru", "вторник. ноября 14 2023. 22:13:20"},
        {"ja", "火曜日. 11月 14 2023. 22:13:20"},
    };
    auto& localization = tw.world.Service<eng::Localization>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(localization.SetCurrentLanguageCode(c.language));
        // Weekday and month names follow the language, while the order of the parts and the
        // punctuation stay the same.
        EXPECT_EQ(game::FormatDeathDate(localization, local), c.text);
    }
    // Early on the first of the month, with leading zeros.
    local = {};
    // The reset leaves the other fields at zero, so the month is January and the hour midnight.
    // The day is written as a plain 1, while the time is padded to 00:05:00.
    local.tm_year = 100;
    local.tm_mday = 1;
    local.tm_wday = 6;
    local.tm_min = 5;
    ASSERT_TRUE(localization.SetCurrentLanguageCode("en"));
    EXPECT_EQ(game::FormatDeathDate(localization, local), "Saturday. January 1 2000. 00:05:00");
}

}  // namespace
}  // namespace dead_lost_items_window_test
