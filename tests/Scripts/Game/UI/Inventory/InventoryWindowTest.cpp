/*
 * Drives the inventory window as a player would, by selecting, clicking and dragging, and checks
 * the buttons, the equipment slots, the trash, the locked cells and the description. The fixture
 * starts each test with an empty inventory. A test gives items, opens the window, selects an item
 * by the cell it lies in, and reads the visible buttons as one string. Clicks and drags are
 * followed by a frame where the window needs one to catch up. The collections are then read
 * directly, so a test sees both what the window shows and what the player really holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/InventorySlotView.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryGrid.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Inventory/InventoryWidgets.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/input/Input.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemCategory.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemGridView.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace inventory_window_test {
namespace {

using Mode = game::InventoryWindowShowingMode;

// The game scene past the start gates, with an empty inventory and the inventory window open.
struct InventoryWindowTest : testing_support::GameFixture {
    game::InventoryWindow* window = nullptr;
    game::InventoryItemActionsWidget* actions = nullptr;
    game::Player* player = nullptr;
    game::PlayerInventory* inventory = nullptr;
    eng::ItemGridView* grid = nullptr;

    // The items that the start-up hands out are removed, because the tests count cells and expect
    // their own items to be the ones in the grid. The window is looked up but not opened; a test
    // calls Open after it has given its items.
    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        PassStartGates();
        Frames(2);
        player = game->GetPlayer();
        inventory = player->Inventory();
        inventory->RemoveAllItemsFromInventory();
        window = game->GetUI()->GetWindowsSystem()->GetInventoryWindow();
        ASSERT_NE(window, nullptr);
        actions = window->GetActionsWidget();
        ASSERT_NE(actions, nullptr);
        grid = window->GetPlayerInventoryGrid()->ItemShapeGrid();
        ASSERT_NE(grid, nullptr);
    }
    eng::ItemRegistry& Registry() { return tw.world.Service<eng::ItemRegistry>(); }
    const eng::ItemDefinition* Item(std::string_view name) { return Registry().FindItem(name); }
    // Fails the test when the item is unknown or doesn't fit. The asserts leave this helper only,
    // so the test itself runs on after a failure.
    void Give(std::string_view name, int amount = 1) {
        eng::ItemInfo info{Item(name), amount};
        ASSERT_NE(info.item, nullptr) << name;
        ASSERT_TRUE(inventory->TryAddItemToInventory(info, false)) << name;
    }
    void Open() {
        window->Show();
        Frames(1);
    }
    // Finds the first stack of that name and returns its anchor, the cell by which the grid places
    // an item that may cover several. When there is none the test is marked as failed and {0, 0}
    // comes back, so callers need no check of their own.
    eng::GridPosition CellOf(std::string_view name) {
        for (const eng::ItemStack* stack : inventory->InventoryCollection()->Stacks())
            if (stack->Item()->Name() == name) return *grid->Grid()->AnchorOf(*stack);
        ADD_FAILURE() << name << " is not in the main grid";
        return {};
    }
    // The position is looked up afresh on each call, since items move when others are equipped or
    // dragged. The frame lets the buttons and the description follow the selection.
    void Select(std::string_view name) {
        grid->Select(CellOf(name));
        Frames(1);
    }
    // Asks for the state in the hierarchy, so a button under a hidden parent counts as hidden too.
    // A missing button also reads as hidden.
    static bool Shown(const eng::Button* button) { return button && button->Object().ActiveInHierarchy(); }
    // Names the visible buttons in a fixed order, each followed by a space: "use " for one, "use
    // equip " for two, empty for none. One comparison then also catches a button that should not
    // be there.
    std::string Buttons() {
        std::string shown;
        if (Shown(actions->UseItemButton())) shown += "use ";
        if (Shown(actions->ChargeItemButton())) shown += "charge ";
        if (Shown(actions->DeployButton())) shown += "deploy ";
        if (Shown(actions->EquipButton())) shown += "equip ";
        return shown;
    }
    const eng::ItemStack* Equipped(int slot) { return inventory->EquipmentCollection()->StackInSlot(slot); }
    // A finger carries the item from one cell to another, as the player drags it.
    void DragCell(eng::ItemGridView& from, eng::GridPosition fromCell, eng::ItemGridView& to,
                  eng::GridPosition toCell) {
        // The drag goes through the real input and so needs screen points: each cell's centre is
        // taken from its own grid, and the canvas of the source grid turns both into screen
        // positions.
        auto& input = tw.world.Service<eng::Input>();
        const eng::Canvas* canvas = eng::RectTransform::RootCanvasOf(from.Object());
        ASSERT_NE(canvas, nullptr);
        const eng::Vector2 a = canvas->CanvasToScreen(from.CellCenter(fromCell));
        const eng::Vector2 b = canvas->CanvasToScreen(to.CellCenter(toCell));
        input.PointerDown(0, a);
        Frames(1);
        // Four moves of a quarter of the way each, with a frame after every one, so the window
        // sees a finger that travels and not one that jumps from start to end.
        for (int i = 1; i <= 4; ++i) {
            input.PointerMove(0, a + (b - a) * (static_cast<float>(i) / 4.0f));
            Frames(1);
        }
        // The finger is lifted exactly at the target's centre, where the last move has already
        // brought it.
        input.PointerUp(0, b);
        Frames(1);
    }
};

TEST_F(InventoryWindowTest, ActionButtonsFollowTheSelectedItem) {
    Give("RationBar", 2);
    Give("Fins");
    Give("Flashlight");
    Give("Beacon");
    Give("Battery");
    // Takes some energy away so that there is something to charge. The same 40 is given back at
    // the end, when the charge button has to go.
    player->ChangeItemEnergyAmount(game::ItemUsableType::Flashlight, -40.0f);
    Open();
    EXPECT_EQ(Buttons(), "") << "nothing selected";
    struct Case {
        const char* item;
        const char* expected;
    };
    // Over water: the beacon offers nothing, since deploying takes the sea.
    for (const Case& c : {Case{"RationBar", "use "}, Case{"Fins", "equip "}, Case{"Flashlight", "charge "},
                          Case{"Beacon", ""}, Case{"Battery", ""}}) {
        SCOPED_TRACE(c.item);
        Select(c.item);
        EXPECT_EQ(Buttons(), c.expected);
    }
    player->ChangeItemEnergyAmount(game::ItemUsableType::Flashlight, 40.0f);
    Select("Flashlight");
    EXPECT_EQ(Buttons(), "") << "a full flashlight has nothing to charge";
}

TEST_F(InventoryWindowTest, UsingOneOfSeveralKeepsTheSelectionAndTheLastHidesTheButtons) {
    Give("RationBar", 2);
    // Food is set low enough for the ration bar to have an effect that the check below can see.
    player->Food().SetupInitialValue(40.0f);
    Open();
    Select("RationBar");
    actions->UseItemButton()->Click();
    Frames(2);
    EXPECT_GT(player->Food().Value(), 40.0f);
    // The first click leaves one of the two bars. The selection has to outlive the change of the
    // stack, or the player would have to pick the item again for each use.
    ASSERT_NE(actions->SelectedItemInfo().item, nullptr) << "the slot is selected again";
    EXPECT_EQ(actions->SelectedItemInfo().amount, 1);
    EXPECT_EQ(Buttons(), "use ");
    actions->UseItemButton()->Click();
    Frames(2);
    // The second click takes the last bar, so the stack is gone, and the selection and the button
    // must go with it.
    EXPECT_EQ(actions->SelectedItemInfo().item, nullptr);
    EXPECT_EQ(Buttons(), "");
    EXPECT_EQ(inventory->GetItemAmount(*Item("RationBar")), 0);
}

TEST_F(InventoryWindowTest, EquippingSwapsWithTheItemOfTheSameSlot) {
    Give("Fins");
    Give("FinsMk2");
    Open();
    Select("Fins");
    actions->EquipButton()->Click();
    Frames(1);
    // Slot 0 is the one that fins go into. The assert comes before the name is read because an
    // empty slot gives null.
    ASSERT_NE(Equipped(0), nullptr);
    EXPECT_EQ(Equipped(0)->Item()->Name(), "Fins");
    Select("FinsMk2");
    EXPECT_EQ(Buttons(), "equip ");
    actions->EquipButton()->Click();
    Frames(1);
    ASSERT_NE(Equipped(0), nullptr);
    EXPECT_EQ(Equipped(0)->Item()->Name(), "FinsMk2");
    // The second pair takes the slot and the first returns to the grid, so neither pair is lost or
    // held twice.
    EXPECT_EQ(inventory->GetItemAmount(*Item("Fins")), 1) << "the old fins are back in the inventory";
    EXPECT_EQ(inventory->GetItemAmount(*Item("FinsMk2")), 0);
}

TEST_F(InventoryWindowTest, ARefusedEquipPutsTheOldItemBackAndKeepsTheNewOne) {
    // Gear of a kind no slot takes, above the fins: equipping it takes the fins out first.
    eng::ItemCategory* swimwear = Registry().AddCategory("Swimwear", Registry().FindCategory("Equipment"));
    // Swimwear now stands between Equipment and Fins. The wetsuit still counts as equipment, so
    // its button shows, but its category is the parent of the fins' and not one that a slot
    // accepts.
    ASSERT_TRUE(Registry().FindCategory("Fins")->SetParent(swimwear));
    Registry().AddItem(900, "Wetsuit", swimwear, 1);
    Give("Fins");
    Give("Wetsuit");
    Open();
    Select("Fins");
    actions->EquipButton()->Click();
    Frames(1);
    Select("Wetsuit");
    ASSERT_EQ(Buttons(), "equip ");
    actions->EquipButton()->Click();
    Frames(1);
    // The log shows that the equip was tried and refused. Without this, the fins in slot 0 could
    // also mean that the click had done nothing at all.
    EXPECT_TRUE(log.Contains("'Wetsuit' can't equip"));
    ASSERT_NE(Equipped(0), nullptr);
    EXPECT_EQ(Equipped(0)->Item()->Name(), "Fins");
    // One wetsuit in the grid and no fins there: the refused item stayed, and the fins went back
    // to their slot without leaving a second pair behind.
    EXPECT_EQ(inventory->GetItemAmount(*Item("Wetsuit")), 1);
    EXPECT_EQ(inventory->GetItemAmount(*Item("Fins")), 0);
}

TEST_F(InventoryWindowTest, AnUnequippedItemThatNoLongerFitsGoesToTheTrash) {
    // One-cell fins: taking them out frees one cell, where the two-cell fins cannot go.
    Registry().AddItem(901, "FinTips", Registry().FindCategory("Fins"), 1);
    Give("Fins");
    Open();
    Select("Fins");
    // The fins are equipped before the grid is filled, so they no longer take up cells in it when
    // the count below is made.
    actions->EquipButton()->Click();
    Frames(1);
    Give("FinTips");
    // Fills the grid's 18 open cells: one for the fin tips, sixteen for the ore in tens and one
    // for the bandage. Equipping the tips then frees a single cell.
    Give("CopperOre", 10 * 16);
    Give("Bandage");
    Select("FinTips");
    actions->EquipButton()->Click();
    Frames(1);
    ASSERT_NE(Equipped(0), nullptr);
    EXPECT_EQ(Equipped(0)->Item()->Name(), "FinTips");
    ASSERT_TRUE(inventory->Trash()->HasItemsInTrash());
    EXPECT_EQ(inventory->Trash()->TrashCollection()->GetAmount(*Item("Fins")), 1);
    // Items in the trash hold the window open, so the player has to deal with the displaced fins
    // before leaving.
    EXPECT_FALSE(window->CanBeClosed());
}

TEST_F(InventoryWindowTest, TheTrashKeepsTheWindowOpenUntilItIsEmptied) {
    // Put in before the window opens, so the opening itself has to choose the trash mode.
    inventory->Trash()->AddItemsToTrash({Item("Salt"), 2});
    Open();
    EXPECT_EQ(window->Mode(), Mode::MoveToTrash);
    EXPECT_FALSE(window->CanBeClosed());
    // TryClose asks first and is refused while the trash holds items. The Close used further down
    // is called without that question being tested.
    window->TryClose();
    EXPECT_TRUE(window->IsShowing());
    game::MoveItemsToTrashWidget* trash = window->GetMoveItemsToTrashWidget();
    ASSERT_TRUE(trash->ApplyButton()->Interactable());
    trash->ApplyButton()->Click();
    Frames(1);
    EXPECT_FALSE(inventory->Trash()->HasItemsInTrash());
    EXPECT_TRUE(window->CanBeClosed());
    // With nothing left to throw away the button goes dead, while the window itself stays open
    // until it is closed.
    EXPECT_FALSE(trash->ApplyButton()->Interactable());
    window->TryClose();
    EXPECT_FALSE(window->IsShowing());
    // The mode stays for the next opening; a chest mode would fall back to the equipment.
    Open();
    EXPECT_EQ(window->Mode(), Mode::MoveToTrash);
    // The mode is switched without a chest, which is enough here because the test looks at the
    // mode and the toggles, not at a chest's cells.
    window->SwitchToChestMode(nullptr);
    EXPECT_EQ(window->Mode(), Mode::Chest);
    // The toggles that change the mode are hidden while a chest is shown, and they come back with
    // the equipment mode.
    EXPECT_FALSE(window->TogglesRoot()->ActiveSelf());
    window->Close();
    Open();
    EXPECT_EQ(window->Mode(), Mode::Equipment);
    EXPECT_TRUE(window->TogglesRoot()->ActiveSelf());
}

TEST_F(InventoryWindowTest, TakingTheLastUntakenItemShowsTheEquipmentOneFrameLater) {
    Open();
    window->SwitchToUnTakenItems();
    ASSERT_EQ(window->Mode(), Mode::UnTakenItems);
    // The argument says that no untaken items are left. The toggle goes at once, but the mode
    // changes a frame later, so both moments are checked.
    window->OnUnTakenItemsChanged(false);
    EXPECT_EQ(window->Mode(), Mode::UnTakenItems) << "not in the same frame";
    EXPECT_FALSE(window->UnTakenItemsToggle()->Object().ActiveSelf());
    Frames(1);
    EXPECT_EQ(window->Mode(), Mode::Equipment);
}

TEST_F(InventoryWindowTest, DragAndDropMovesStacksAndLockedCellsRefuseThem) {
    Give("RationBar", 3);
    Open();
    const eng::GridPosition start = CellOf("RationBar");
    DragCell(*grid, start, *grid, {4, 2});
    EXPECT_EQ(CellOf("RationBar"), (eng::GridPosition{4, 2}));
    // Cell 18 (row 3) is the first lockable one, still locked.
    DragCell(*grid, {4, 2}, *grid, {0, 3});
    EXPECT_EQ(CellOf("RationBar"), (eng::GridPosition{4, 2}));
    EXPECT_TRUE(log.Contains("ItemGridView. 'RationBar' x3 cannot go to Inventory (0, 3); it stays."));
    // Into the trash and back, whole.
    window->SwitchToTrashMode();
    Frames(1);
    eng::ItemGridView* trash = window->GetMoveItemsToTrashWidget()->ItemShapeGrid();
    // From one grid to another: the stack leaves the inventory's count and appears in the trash
    // with its full amount of 3. That closes the window's way out until it is dragged back.
    DragCell(*grid, {4, 2}, *trash, {1, 1});
    EXPECT_EQ(inventory->GetItemAmount(*Item("RationBar")), 0);
    EXPECT_EQ(inventory->Trash()->TrashCollection()->GetAmount(*Item("RationBar")), 3);
    EXPECT_FALSE(window->CanBeClosed());
    DragCell(*trash, {1, 1}, *grid, {0, 0});
    EXPECT_EQ(inventory->GetItemAmount(*Item("RationBar")), 3);
    EXPECT_TRUE(window->CanBeClosed());
}

TEST_F(InventoryWindowTest, UnlockingASlotTakesKeysOrOpensTheKeysWindow) {
    Open();
    game::PlayerInventoryGrid* playerGrid = window->GetPlayerInventoryGrid();
    const auto& lockable = playerGrid->LockingSlots();
    // The 18 open cells are not in this list. Its index 0 is the first cell that has to be
    // unlocked.
    ASSERT_EQ(lockable.size(), 12u);
    using State = game::InventorySlotView::State;
    EXPECT_EQ(lockable[0]->CurrentState(), State::ReadyToUnlock);
    EXPECT_EQ(lockable[0]->UnlockPrice()->Text(), "1");
    // Cells unlock in order, so only the next one is ready and the ones after it stay locked,
    // whatever keys the player has.
    EXPECT_EQ(lockable[1]->CurrentState(), State::Locked);
    const int keys = player->Keys();
    ASSERT_GE(keys, 3);
    lockable[0]->UnlockButton()->Click();
    // This cell became ready through the click before it, in the same frame. The first costs 1 key
    // and the second 2, which makes the 3 keys checked below.
    lockable[1]->UnlockButton()->Click();
    EXPECT_EQ(inventory->UnlockedSlotsCount(), 2);
    EXPECT_EQ(player->Keys(), keys - 3);
    EXPECT_EQ(lockable[3]->CurrentState(), State::Locked);
    EXPECT_EQ(lockable[2]->UnlockPrice()->Text(), "3");
    // Takes the player's whole stock, so the next price of 3 can't be paid. The click must then
    // leave the count at 2 and offer the keys window.
    player->ConsumeKeys(player->Keys(), "test");
    lockable[2]->UnlockButton()->Click();
    EXPECT_EQ(inventory->UnlockedSlotsCount(), 2);
    EXPECT_TRUE(game->GetUI()->GetWindowsSystem()->GetBuyKeysWindow()->IsShowing());
}

}  // namespace
}  // namespace inventory_window_test

namespace inventory_window_test {
namespace {

TEST_F(InventoryWindowTest, TheDeployButtonShowsOnlyUnderWater) {
    Give("Beacon", 2);
    struct Case {
        game::GameplayType mode;
        const char* expected;
    };
    for (const Case& c : {Case{game::GameplayType::UnderWater, "deploy "}, Case{game::GameplayType::Room, ""},
                          Case{game::GameplayType::OverWater, ""}}) {
        SCOPED_TRACE(game::GameplayTypeName(c.mode));
        // The window of the round before is closed by force before the mode changes, so each round
        // opens it anew and the buttons are worked out for the new mode.
        window->ForceClose();
        game->GetGameplaySwitchingSystem()->SwitchTo(c.mode, false);
        // Under water only for a moment: at the surface the diver soon comes up again.
        Frames(c.mode == game::GameplayType::UnderWater ? 2 : 90);
        // Checked after the frames and not before, because the game could have changed the mode
        // again in the meantime, and the button would then be judged against the wrong one.
        ASSERT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), c.mode);
        Open();
        Select("Beacon");
        EXPECT_EQ(Buttons(), c.expected);
    }
}

TEST_F(InventoryWindowTest, TheFirstLockedSlotShowsTheNextPrice) {
    // The count is set directly, without spending keys, so this test depends on the drawing of the
    // slots alone.
    inventory->SetUnlockedSlotsCount(3);
    Open();
    const auto& lockable = window->GetPlayerInventoryGrid()->LockingSlots();
    using State = game::InventorySlotView::State;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // With three unlocked, indices 0 to 2 are normal, 3 is ready to unlock and 4 to 11 are
        // locked.
        const State expected = i < 3 ? State::Normal : i == 3 ? State::ReadyToUnlock : State::Locked;
        EXPECT_EQ(lockable[static_cast<std::size_t>(i)]->CurrentState(), expected);
    }
    // The price is the cell's place in the row of lockable ones counted from one: index 3 costs 4.
    EXPECT_EQ(lockable[3]->UnlockPrice()->Text(), "4");
}

}  // namespace
}  // namespace inventory_window_test

namespace inventory_window_test {
namespace {

TEST_F(InventoryWindowTest, AnEquipmentSlotShowsItsItemWithoutActions) {
    Give("Fins");
    Give("RationBar");
    Open();
    Select("Fins");
    actions->EquipButton()->Click();
    Frames(1);
    // The ration bar is picked first so that a button is showing. The empty string at the end then
    // proves that the click on the slot took it away.
    Select("RationBar");
    ASSERT_EQ(Buttons(), "use ");
    // The lookup is given the end of the path and not the full one. It returns the node with an
    // error text, which the assert prints if nothing was found.
    eng::UiNodeLookup found = tw.world.Service<eng::UiTree>().FindByPath("equipmentRoot/slotFins");
    ASSERT_NE(found.node, nullptr) << found.error;
    found.node->GetComponent<eng::Button>()->Click();
    Frames(1);
    const game::FullItemDescription* description = window->GetDescriptionBinder()->ItemDescription();
    ASSERT_NE(description->Item(), nullptr);
    EXPECT_EQ(description->Item()->Name(), "Fins");
    // The equipped fins are described, but they offer no button, not even "equip ", since they are
    // already worn.
    EXPECT_EQ(Buttons(), "");
}

}  // namespace
}  // namespace inventory_window_test

namespace inventory_window_test {
namespace {

// The description panel never stands empty: with nothing picked it says what it is for, in the player's
// language, and the hint gives way to the item picked.
TEST_F(InventoryWindowTest, TheDescriptionPanelHintsUntilAnItemIsPicked) {
    Give("RationBar");
    Open();
    eng::UiTree& tree = tw.world.Service<eng::UiTree>();
    eng::UiNodeLookup hint = tree.FindByPath("itemDescriptionRoot/itemDescription/emptyContent");
    ASSERT_NE(hint.node, nullptr) << hint.error;
    eng::UiNodeLookup text = tree.FindByPath("itemDescription/emptyContent/label");
    ASSERT_NE(text.node, nullptr) << text.error;
    const game::FullItemDescription* description = window->GetDescriptionBinder()->ItemDescription();
    // The state in the hierarchy is asked for, so the hint must really be visible and not just
    // switched on under a hidden panel.
    EXPECT_TRUE(hint.node->ActiveInHierarchy()) << "nothing picked";
    EXPECT_EQ(text.node->GetComponent<eng::TextLabel>()->Text(),
              "Pick an item to see what it is and what you can do with it. Drag an item to move it.");
    Select("RationBar");
    ASSERT_NE(description->Item(), nullptr);
    EXPECT_FALSE(hint.node->ActiveInHierarchy()) << "the item's own description shows";
    // Nothing has been equipped in this test, so the tool slot is empty and a click on it picks no
    // item.
    eng::UiNodeLookup empty = tree.FindByPath("equipmentRoot/slotTool");
    ASSERT_NE(empty.node, nullptr) << empty.error;
    empty.node->GetComponent<eng::Button>()->Click();
    Frames(1);
    // The ration bar was described a moment ago. The panel has to drop it here, or the hint and an
    // old item could show together.
    EXPECT_EQ(description->Item(), nullptr);
    EXPECT_TRUE(hint.node->ActiveInHierarchy()) << "an empty equipment slot clears the panel back to its hint";
}

}  // namespace
}  // namespace inventory_window_test
