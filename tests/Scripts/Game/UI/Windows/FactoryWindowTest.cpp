/*
 * Drives the factory window inside a loaded game scene and checks that what it shows agrees with
 * the drilling rigs behind it. The tests build rigs, open the window through a rig or the control
 * station, and then compare views with slots, workshops, prices and inventory. Views hold pointers
 * to the rig's own slots and workshops, so many checks compare addresses rather than values.
 * Production moves only as seconds are ticked, either by hand through the rig or by running
 * frames, and a frame is needed before the countdown is read.
 */
#include "Scripts/Game/UI/Windows/FactoryWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "Scripts/Game.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Stations/DrillingRig.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/Factory/FactoryViews.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/FactorySlotSpeedUpWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Misc/Misc.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "tests/support/GameFixture.h"

namespace factory_window_test {
namespace {

// A null object counts as hidden. Only the object's own active flag is read, so a child can count
// as shown while its parent is switched off.
bool Shown(const eng::SceneObject* object) {
    return object && object->ActiveSelf();
}

// The shipped scene and its production window after a new game's start-up, gates passed.
struct FactoryWindowFixture : testing_support::GameFixture {
    game::StationsSystem* stations = nullptr;
    game::PlayerInventory* inventory = nullptr;
    game::FactoryWindow* window = nullptr;
    const eng::ItemDefinition* kit = nullptr;

    // The order matters: the game's systems are asked for only after the scene has loaded and
    // start-up has run. The inventory is emptied so that later amounts come from the test alone,
    // and the log is cleared last so that start-up messages can't satisfy a log check. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        stations = game->GetStationsSystem();
        inventory = game->GetPlayer()->Inventory();
        inventory->RemoveAllItemsFromInventory();
        window = game->GetUI()->GetWindowsSystem()->GetFactoryWindow();
        kit = Item("DrillingRig");
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->GetFactoryView(), nullptr);
        ASSERT_EQ(stations->DrillingRigs().size(), 3u);
        log.Clear();
    }
    const eng::ItemDefinition* Item(const char* name) {
        return tw.world.Service<eng::ItemRegistry>().FindItem(std::string_view(name));
    }
    // Hands the player one kit and builds the rig at this index, which must be 0 to 2 because
    // SetUp requires three rigs. It uses EXPECT because ASSERT can't be used in a function that
    // returns a value.
    game::DrillingRig& Build(int index) {
        game::DrillingRig& rig = *stations->DrillingRigs()[static_cast<std::size_t>(index)];
        EXPECT_TRUE(inventory->TryAddItemToInventory(eng::ItemInfo{kit, 1}, false));
        rig.TryBuild();
        EXPECT_TRUE(rig.IsBuilt());
        return rig;
    }
    game::WorkshopView& WorkshopView(int index) const {
        return *window->GetFactoryView()->WorkshopViews()[static_cast<std::size_t>(index)];
    }
    // Both numbers are positions in the rows of views and aren't range-checked, so the caller must
    // know that the view exists.
    game::ProductionSlotView& SlotView(int workshop, int slot) const {
        return *WorkshopView(workshop).SlotViews()[static_cast<std::size_t>(slot)];
    }
    // Runs the first workshop's given slot to its end. The ticks go to the whole rig, so slots
    // working beside it advance as well.
    void Finish(game::DrillingRig& rig, int slot = 0) {
        // Read once before the loop, because each tick lowers it. Compared with the live value, a
        // 600 second slot would stop half-way, at 300.
        const int left = rig.GetWorkshop(0).Slot(slot).LeftTime();
        for (int i = 0; i < left; ++i) rig.PerSecondProcess();
    }
};

TEST_F(FactoryWindowFixture, FromTheControlStationOnlyTheWorkingRigsHaveTogglesAndTheFirstIsShown) {
    game::DrillingRig& first = Build(0);
    game::DrillingRig& third = Build(2);
    stations->GetDrillingRigsControlStation()->Interact();
    ASSERT_TRUE(window->IsShowing());
    EXPECT_EQ(window->Mode(), game::FactoryWindowMode::AllFactories);
    // There is one toggle for each rig, in the rigs' order, so the unbuilt second rig keeps a
    // hidden toggle at index 1 instead of shifting the third one down.
    const auto& toggles = window->FactoryToggles();
    ASSERT_EQ(toggles.size(), 3u);
    EXPECT_TRUE(Shown(&toggles[0]->Object()));
    EXPECT_FALSE(Shown(&toggles[1]->Object()));
    EXPECT_TRUE(Shown(&toggles[2]->Object()));
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_EQ(window->GetFactory(), &first);
    EXPECT_EQ(window->GetFactoryView()->GetFactory(), &first);

    // Switching one toggle on must switch the other off and rebind the whole view, down to the
    // slot pointer of the first row.
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_EQ(window->GetFactory(), &third);
    EXPECT_EQ(window->GetFactoryView()->GetFactory(), &third);
    EXPECT_EQ(SlotView(0, 0).Slot(), &third.GetWorkshop(0).Slot(0));

    // Closing stops following the rig; a rig's window shows its own rig and no toggles.
    window->Close();
    EXPECT_EQ(window->GetFactoryView()->GetFactory(), nullptr);
    // A handler left on the rig after closing would still be called when a slot finishes, for a
    // window that no longer follows it.
    EXPECT_TRUE(third.SlotFinishedEvent.Empty());
    first.Interact();
    EXPECT_EQ(window->Mode(), game::FactoryWindowMode::SingleFactory);
    EXPECT_EQ(window->GetFactoryView()->GetFactory(), &first);
    // Two parents up from a toggle is the panel whose direct children include the roots for the
    // two modes.
    const eng::SceneObject& panel = *toggles[0]->Object().Parent()->Parent();
    for (const eng::SceneObject* child : panel.Children()) {
        if (child->Name() == "togglesRoot" || child->Name() == "allFactoriesRoot") EXPECT_FALSE(Shown(child));
        if (child->Name() == "singleFactoryRoot") EXPECT_TRUE(Shown(child));
    }
}

TEST_F(FactoryWindowFixture, SlotViewsFollowTheSlotsStatesAndTheLockedSlotsPrice) {
    game::DrillingRig& rig = Build(0);
    ASSERT_EQ(rig.GetProductionDatabase().SlotsCostsInKeys(), (std::vector<int>{5, 10}));
    game::Player& player = *game->GetPlayer();
    // Brings the keys to exactly 20 whatever the new game gave. The two purchases then take them
    // to 15 and to 5, so neither fails for want of keys.
    player.AddKeys(20 - player.Keys());
    rig.Interact();
    ASSERT_TRUE(window->IsShowing());

    struct Case {
        const char* what;
        int slots;
        // -1: no locked view.
        int lockedPrice;
    };
    // The cases build on each other and must stay in this order: the unlock at the end of one
    // gives the next its slot count. One slot with price 5 becomes two with price 10, then three
    // with nothing left to unlock.
    const Case cases[] = {{"the free slot", 1, 5}, {"one bought", 2, 10}, {"both bought", 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(rig.GetWorkshop(0).SlotsCount(), c.slots);
        for (int i = 0; i < c.slots; ++i) {
            game::ProductionSlotView& view = SlotView(0, i);
            EXPECT_TRUE(Shown(&view.Object()));
            EXPECT_EQ(view.Slot(), &rig.GetWorkshop(0).Slot(i));
            EXPECT_TRUE(Shown(view.WorkingContent()));
            EXPECT_FALSE(Shown(view.FinishedContent()));
            EXPECT_FALSE(Shown(view.LockedContent()));
        }
        const auto& views = WorkshopView(0).SlotViews();
        if (c.lockedPrice >= 0) {
            // The locked view sits right after the bought slots, so its index equals the slot
            // count and must exist before it is read.
            ASSERT_LT(c.slots, static_cast<int>(views.size()));
            game::ProductionSlotView& locked = *views[static_cast<std::size_t>(c.slots)];
            EXPECT_TRUE(Shown(&locked.Object()));
            EXPECT_TRUE(locked.IsLocked());
            EXPECT_FALSE(Shown(locked.WorkingContent()));
            EXPECT_EQ(locked.UnlockKeyCostText()->Text(), std::to_string(c.lockedPrice));
            const int keys = player.Keys();
            locked.OnUnlockClicked();
            EXPECT_EQ(player.Keys(), keys - c.lockedPrice);
        } else {
            for (std::size_t i = static_cast<std::size_t>(c.slots); i < views.size(); ++i)
                EXPECT_FALSE(Shown(&views[i]->Object()));
        }
    }
}

TEST_F(FactoryWindowFixture, AFinishedSlotTurnsAtOnceAndItsCollectButtonRestartsIt) {
    game::DrillingRig& rig = Build(1);
    rig.Interact();
    game::ProductionSlotView& view = SlotView(0, 0);
    ASSERT_TRUE(Shown(view.WorkingContent()));
    // No frame is run between finishing and checking, so the view has to change at once and not in
    // a later per-frame update.
    Finish(rig);
    EXPECT_FALSE(Shown(view.WorkingContent()));
    EXPECT_TRUE(Shown(view.FinishedContent()));

    view.OnCollectClicked();
    // Collecting gives exactly one output item and puts the slot back to work without a separate
    // start.
    EXPECT_EQ(inventory->GetItemAmount(*rig.OutputItem()), 1);
    EXPECT_EQ(rig.GetWorkshop(0).Slot(0).State(), game::ProductionSlotState::Working);
    EXPECT_TRUE(Shown(view.WorkingContent()));
    EXPECT_FALSE(Shown(view.FinishedContent()));
}

TEST_F(FactoryWindowFixture, TheBarAndTheTimerCountAgainstTheBaseTime) {
    game::DrillingRig& rig = Build(0);
    rig.Interact();
    game::Workshop& workshop = rig.GetWorkshop(0);
    struct Case {
        float reduce;
        int ticks;
        float bar;
        const char* text;
    };
    // The bar is 1 - left / 600, so a time reduction appears as progress already made. With 0.15
    // the slot starts at 510 seconds, shown as 8:30 and a bar of 90 / 600 = 0.15; after 509 ticks
    // one second is left and the bar is at 599 / 600. Under a minute the text is the bare seconds,
    // as in 600 - 541 = 59.
    const Case cases[] = {
        {0.0f, 0, 0.0f, "10:00"}, {0.15f, 0, 0.15f, "8:30"}, {0.5f, 0, 0.5f, "5:00"},
        {0.0f, 541, 541.0f / 600.0f, "59"}, {0.15f, 509, 509.0f / 600.0f + 0.15f, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reduce << " after " << c.ticks);
        // A separate slot with its own reduction callback lets each case choose its reduction
        // without changing the rig or the player.
        game::ProductionSlot slot([reduce = c.reduce] { return reduce; }, rig.OutputItem());
        slot.StartProduction();
        for (int i = 0; i < c.ticks; ++i) slot.PerSecondProcess();
        game::ProductionSlotView& view = SlotView(0, 0);
        view.SetContent(rig, workshop, slot);
        EXPECT_NEAR(view.ProgressBar()->Value(), c.bar, 1e-4f);
        EXPECT_EQ(view.LeftTimeText()->Text(), c.text);
        // The view keeps a pointer to its slot, and the local one dies at the end of this pass, so
        // the view is given the rig's slot back first.
        view.SetContent(rig, workshop, workshop.Slot(0));
    }
    // The open window's countdown moves every frame.
    game::ProductionSlotView& view = SlotView(0, 0);
    const float before = view.ProgressBar()->Value();
    for (int i = 0; i < 60; ++i) rig.PerSecondProcess();
    Frames(1);
    const game::ProductionSlot& slot = workshop.Slot(0);
    // Sixty ticks of 600 are 0.1 of the bar. The check is a lower bound because the frame itself
    // may move the time on; the tolerance covers float rounding.
    EXPECT_GE(view.ProgressBar()->Value(), before + 0.1f - 1e-4f);
    EXPECT_NEAR(view.ProgressBar()->Value(), 1.0f - static_cast<float>(slot.LeftTime()) / 600.0f, 1e-4f);
    EXPECT_EQ(view.LeftTimeText()->Text(), game::Misc::SecondsToStringShortFull(slot.LeftTime()));
}

TEST_F(FactoryWindowFixture, TheWorkshopToBuyShowsItsPriceAndIsBoughtWithTheItems) {
    game::DrillingRig& rig = Build(2);
    rig.Interact();
    // A new rig has one workshop, so row 1 is the one on offer and row 2 stays hidden until that
    // one is bought.
    game::WorkshopView& toBuy = WorkshopView(1);
    ASSERT_TRUE(Shown(&toBuy.Object()));
    EXPECT_TRUE(Shown(toBuy.NotCreatedContent()));
    EXPECT_FALSE(Shown(toBuy.WorkingContent()));
    EXPECT_FALSE(Shown(&WorkshopView(2).Object()));
    // Kept as a copy from before the purchase, since afterwards the next workshop is a different
    // one. Its two entries fill two price views and leave the third hidden.
    const std::vector<game::AmountItem> cost = rig.GetNextWorkshopCost();
    ASSERT_EQ(cost.size(), 2u);
    EXPECT_TRUE(Shown(&toBuy.PriceViews()[0]->Object()));
    EXPECT_TRUE(Shown(&toBuy.PriceViews()[1]->Object()));
    EXPECT_FALSE(Shown(&toBuy.PriceViews()[2]->Object()));
    EXPECT_EQ(toBuy.PriceViews()[0]->Item().ItemDefinition(), cost[0].ItemDefinition());
    EXPECT_FALSE(toBuy.BuyButton()->Interactable());

    // Without the items a press changes nothing.
    toBuy.BuyButton()->Click();
    EXPECT_EQ(rig.WorkshopsCount(), 1);

    for (const game::AmountItem& entry : cost)
        ASSERT_TRUE(inventory->TryAddItemToInventory(eng::ItemInfo{entry.ItemDefinition(), entry.Amount()}, false));
    // Opening the window again means the button is judged at showing, with the items now held, so
    // the test doesn't depend on a live update.
    window->Close();
    rig.Interact();
    ASSERT_TRUE(toBuy.BuyButton()->Interactable());
    toBuy.BuyButton()->Click();
    ASSERT_EQ(rig.WorkshopsCount(), 2);
    // Exactly the cost was added, so zero left proves that the full amount of each item was taken.
    for (const game::AmountItem& entry : cost) EXPECT_EQ(inventory->GetItemAmount(*entry.ItemDefinition()), 0);
    EXPECT_TRUE(Shown(toBuy.WorkingContent()));
    EXPECT_EQ(toBuy.GetWorkshop(), &rig.GetWorkshop(1));
    EXPECT_EQ(SlotView(1, 0).Slot(), &rig.GetWorkshop(1).Slot(0));
    // The last workshop to buy follows in the third row.
    EXPECT_TRUE(Shown(WorkshopView(2).NotCreatedContent()));
    EXPECT_FALSE(WorkshopView(2).BuyButton()->Interactable());
}

TEST_F(FactoryWindowFixture, TooFewSceneViewsAreMadeUpByCopiesOfTheFirst) {
    game::DrillingRig& rig = *stations->DrillingRigs()[0];
    // Set before the rig is built. The empty first list offers no further workshop, and the four
    // prices allow five slots in all.
    rig.SetProductionDatabase(game::ProductionDatabase({}, {1, 1, 1, 1}));
    Build(0);
    game::Player& player = *game->GetPlayer();
    player.AddKeys(10);
    rig.Interact();
    // Bought on the rig itself while the window is open. The second purchase makes three slots and
    // one locked view, four against the scene's three, which gives the logged error; the third
    // needs a fifth view.
    for (int i = 0; i < 3; ++i) rig.BuySlot(rig.GetWorkshop(0));
    ASSERT_EQ(rig.GetWorkshop(0).SlotsCount(), 4);
    EXPECT_TRUE(log.Contains("Error. Not enough slot views. Current count: 3. Required: 4"));
    const auto& views = WorkshopView(0).SlotViews();
    ASSERT_EQ(views.size(), 5u);
    EXPECT_TRUE(views[4]->IsLocked());
    // The copies carry on the row at the scene's spacing, so that each can be pressed.
    const auto x = [&](int i) {
        return views[static_cast<std::size_t>(i)]->Object().GetComponent<eng::RectTransform>()->AnchoredPosition().x;
    };
    EXPECT_FLOAT_EQ(x(3) - x(2), x(1) - x(0));
    EXPECT_FLOAT_EQ(x(4) - x(3), x(1) - x(0));
    // Without this, views all stacked on one spot would pass the two spacing checks with
    // differences of zero.
    EXPECT_GT(x(1) - x(0), 0.0f);
    // The copy is a working view of its own: its button collects its own slot.
    Finish(rig, 3);
    EXPECT_TRUE(Shown(views[3]->FinishedContent()));
    views[3]->OnCollectClicked();
    EXPECT_EQ(inventory->GetItemAmount(*rig.OutputItem()), 1);
    // No workshop to buy in this database: the rows past the first stay hidden.
    EXPECT_FALSE(Shown(&WorkshopView(1).Object()));
}

TEST_F(FactoryWindowFixture, OpenedForNoFactoryItShowsNoWorkshopOfTheOneBefore) {
    game::DrillingRig& rig = Build(0);
    rig.Interact();
    ASSERT_TRUE(Shown(&WorkshopView(0).Object()));
    window->Close();
    // Opening with no factory after a rig was shown must leave nothing of that rig behind, neither
    // visible rows nor a handler on its event.
    window->Show(game::FactoryWindowMode::SingleFactory, nullptr);
    EXPECT_EQ(window->GetFactoryView()->GetFactory(), nullptr);
    for (const game::WorkshopView* view : window->GetFactoryView()->WorkshopViews())
        EXPECT_FALSE(Shown(&view->Object()));
    EXPECT_TRUE(rig.SlotFinishedEvent.Empty());
    // There is no check after these frames: they show that the open window's update copes with
    // having no factory.
    Frames(2);
}

TEST_F(FactoryWindowFixture, TheSpeedUpButtonOpensTheSpeedUpWindowForItsSlot) {
    game::DrillingRig& rig = Build(0);
    rig.Interact();
    game::ProductionSlotView& view = SlotView(0, 0);
    view.OnSpeedUpClicked();
    game::FactorySlotSpeedUpWindow& speedUp = *game->GetUI()->GetWindowsSystem()->GetFactorySlotSpeedUpWindow();
    ASSERT_TRUE(speedUp.IsShowing());
    EXPECT_EQ(speedUp.Slot(), &rig.GetWorkshop(0).Slot(0));
    // Taken before the click, since the test only asks that the time drops, not by how much.
    const int left = rig.GetWorkshop(0).Slot(0).LeftTime();
    speedUp.OnSpeedUpButtonClicked();
    EXPECT_FALSE(speedUp.IsShowing());
    EXPECT_LT(rig.GetWorkshop(0).Slot(0).LeftTime(), left);
    // The label follows the slot on the next frame, and it is compared with the slot's current
    // time because the frame may count a second as well.
    Frames(1);
    EXPECT_EQ(view.LeftTimeText()->Text(),
              game::Misc::SecondsToStringShortFull(rig.GetWorkshop(0).Slot(0).LeftTime()));
}

}  // namespace
}  // namespace factory_window_test
