/*
 * Opens the main storage chest in the inventory window and checks which of its cells can be used
 * at each level. The chest holds the level and the items, and the widget draws an open and a
 * locked picture for each cell, which the fixture turns into a string of letters. The level is set
 * before the window opens, or the widget is refreshed after an upgrade, and then the string is
 * compared. Dropping an item on the last cell shows that the grid's rules agree with the picture.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Chests/MainStorageChest.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Inventory/InventoryWidgets.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/inventory/ItemGridView.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ShapeGrid.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GameFixture.h"

namespace chest_view_test {
namespace {

// The storage chest as the home room opens it, past the start gates.
struct ChestViewTest : testing_support::GameFixture {
    game::MainStorageChest* chest = nullptr;
    game::ChestInventoryWidget* widget = nullptr;

    // Start-up and the gates come before the lookups, which stop the test at the first thing that
    // isn't found. The asserts here end SetUp only, and GoogleTest then skips the test body.
    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        PassStartGates();
        Frames(2);
        chest = game->GetChestsSystem()->GetMainStorageChest();
        ASSERT_NE(chest, nullptr);
        eng::SceneObject* node = tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/InventoryWindow/panel/chestRoot");
        ASSERT_NE(node, nullptr);
        widget = node->GetComponent<game::ChestInventoryWidget>();
        ASSERT_NE(widget, nullptr);
    }
    // "o" for an open cell, "x" for a locked one, as the view shows them; "?" where both or neither show.
    std::string Cells() const {
        std::string cells;
        for (std::size_t i = 0; i < widget->Slots().size(); ++i) {
            const bool open = widget->Slots()[i]->ActiveInHierarchy();
            // The index is checked first, so a shorter list of locked pictures reads as "not
            // locked" and is not read past its end. With three cells of which two are open, the
            // result is "oox".
            const bool locked = i < widget->LockedSlots().size() && widget->LockedSlots()[i]->ActiveInHierarchy();
            cells += open && !locked ? 'o' : locked && !open ? 'x' : '?';
        }
        return cells;
    }
};

TEST_F(ChestViewTest, CellsBeyondTheLevelShowLockedAndRefuseItems) {
    struct Case {
        int level;
        int open;
    };
    // The chest's table: 18, 24 and then all 30 of its cells.
    const Case cases[] = {{0, 18}, {1, 24}, {2, 30}};
    const eng::ItemDefinition* quartz = tw.world.Service<eng::ItemRegistry>().FindItem("Quartz");
    ASSERT_NE(quartz, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        chest->SetLevelIndex(c.level);
        game->GetUI()->OpenMainStorageChest();
        Frames(2);

        ASSERT_EQ(widget->Slots().size(), 30u);
        ASSERT_EQ(widget->LockedSlots().size(), 30u);
        EXPECT_EQ(Cells(), std::string(c.open, 'o') + std::string(30 - c.open, 'x'));

        // A drop on the last cell lands only when it is open.
        game::PlayerInventory* inventory = game->GetPlayer()->Inventory();
        // Emptied for each level, so the quartz looked up below is the one just given and not one
        // left over from an earlier round.
        inventory->RemoveAllItemsFromInventory();
        ASSERT_TRUE(inventory->TryAddItemToInventory({quartz, 1}, false));
        // The stack's full info is needed as the source of the move, so it is taken from the
        // inventory's own list and not built by hand.
        eng::ItemInfo carried;
        for (const eng::ItemInfo& info : inventory->GetAllItems())
            if (info.item == quartz) carried = info;
        ASSERT_EQ(carried.item, quartz);
        // Cell {5, 4} is column 5 of row 4. With six cells to a row that is 4 * 6 + 5 = 29, the
        // last of the 30 counted from zero. The move must therefore fail with 18 or 24 open cells
        // and succeed with 30.
        EXPECT_EQ(eng::ItemGridView::MoveStack(carried, *widget->ItemShapeGrid(), {5, 4}), c.open == 30);
        chest->RemoveAllItems();
        // The window is closed so that the next round opens it afresh and has to draw the cells
        // for the new level.
        game->GetUI()->ForceCloseAllWindows();
        Frames(1);
    }
}

TEST_F(ChestViewTest, AnUpgradeOpensTheNextCellsAtOnce) {
    game->GetUI()->OpenMainStorageChest();
    Frames(2);
    chest->Upgrade();
    // The window stays open through the upgrade. The refresh alone has to turn six locked cells
    // into open ones, from 18 to 24.
    widget->Refresh();
    EXPECT_EQ(Cells(), std::string(24, 'o') + std::string(6, 'x'));
}

}  // namespace
}  // namespace chest_view_test
