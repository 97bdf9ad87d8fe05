/*
 * Checks which grid cells take an item, what text is shown for attribute values and when a drawn
 * item view has an energy bar. The tests run on the InventoryScene fixture, so the grids, the
 * inventory, the parameter container and the player come from one prepared scene. Grid acceptance
 * is read either by probing cell by cell or by adding through a collection bound to the grid. The
 * display tests first set a bonus or an energy amount and then read what is shown for it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Game/Inventory/GameValueAttributeView.h"
#include "Scripts/Game/Inventory/UnlockingSlotsItemShapeGridData.h"
#include "Scripts/Game/Inventory/UsableItemShapeItemView.h"
#include "engine/inventory/ItemCollection.h"
#include "engine/inventory/ItemGridView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "tests/Scripts/Game/Inventory/InventoryTestScene.h"

namespace inventory_grids_test {
namespace {

using testing_support::InventoryScene;

// Which cells of a grid take an item, as a string of '.' (takes) and 'x' (refuses) in cell order.
std::string OpenCells(const eng::ShapeGrid& grid, const eng::ItemDefinition& item) {
    std::string cells;
    // The probe is one item with no stack behind it, and only the cell's answer is read, so
    // nothing is placed in the grid.
    eng::ItemInfo info{&item, 1};
    for (int i = 0; i < grid.CellCount(); ++i)
        cells += grid.IsSingularPositionAvailable(info, grid.ToPosition(i), nullptr) ? '.' : 'x';
    return cells;
}

TEST_F(InventoryScene, LockedCellsAreTheLastOnesOfEachGrid) {
    struct Case {
        const char* name;
        int width, height, unlocked;
        bool chest;
        // Expected number of accepting cells counted from cell 0; the remaining cells must refuse.
        int open;
    };
    // A player grid of 24 cells has 12 open from the start and adds the bought ones: 12 + 3 = 15.
    // A chest counts its unlocked slots from zero, so 16 opens 16, and a count of 30 is held at
    // the 24 cells that exist.
    for (const Case& c : {Case{"player 6x4, 3 bought", 6, 4, 3, false, 15},
                          Case{"player 6x4, none bought", 6, 4, 0, false, 12},
                          Case{"player 6x4, all 12 bought", 6, 4, 12, false, 24},
                          Case{"chest of 24, 16 unlocked", 6, 4, 16, true, 16},
                          Case{"chest of 24, more unlocked than cells", 6, 4, 30, true, 24}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<game::UnlockingSlotsItemShapeGridData> grid;
        if (c.chest) {
            auto chest = std::make_unique<game::ChestItemShapeGridData>(c.width, c.height);
            chest->SetUnlockedSlotsCount(c.unlocked);
            grid = std::move(chest);
        } else {
            // The player grid reads its count from the fixture's inventory, which the cases share,
            // so the count is set anew even when it is 0.
            inventory.SetUnlockedSlotsCount(c.unlocked);
            auto player = std::make_unique<game::PlayerInventoryItemShapeGridData>(c.width, c.height);
            player->SetPlayerInventory(&inventory);
            grid = std::move(player);
        }
        const int cells = c.width * c.height;
        // Comparing the whole string checks the position of the locked cells as well as their
        // number.
        EXPECT_EQ(OpenCells(*grid, *pebble), std::string(c.open, '.') + std::string(cells - c.open, 'x'));
    }
}

TEST_F(InventoryScene, TheUntakenGridTakesOnlyWhatItsSystemAdds) {
    game::UnTakenItemsInventoryItemShapeGridData grid(4, 2);
    eng::ItemCollection holding("Main");
    ASSERT_TRUE(grid.Bind(&holding));
    // A drop from the player's inventory is a placement of a stack the grid does not hold.
    ASSERT_EQ(Main().Add(*ore, 3), 3);
    // This info points at a stack in the main collection, so placing it asks the grid to accept
    // something from outside.
    const eng::ItemInfo dragged = eng::ItemInfo::FromStack(*Main().Stacks()[0]);
    EXPECT_FALSE(grid.TryPlaceItemToPosition(dragged, {0, 0}));
    // The same add is refused here and accepted after the flag is set, so the flag alone decides.
    EXPECT_EQ(holding.Add(*ore, 3), 0);
    grid.SetAllowAddingItem(true);
    EXPECT_EQ(holding.Add(*ore, 3), 3);
    grid.SetAllowAddingItem(false);
    EXPECT_FALSE(grid.TryPlaceItemToPosition(dragged, {1, 0}));
    // Still the 3 added while the flag was on: switching it off keeps what is held, and the
    // refused placements added nothing.
    EXPECT_EQ(holding.GetAmount(*ore), 3);
}

TEST_F(InventoryScene, ShownValuesIncludeThePlayersBonus) {
    using game::ParameterType;
    // 5 authored and 0.7 from leveling: the food bonus of 5.7 counts as 5.
    container.SetBonus(ParameterType::FoodEatingBonus, 0.7f, false);
    eng::ItemDefinition& stew = *Consumable(40, "Stew", food, 20, 1);
    stew.SetAttribute(eng::ItemAttribute::Enum("PlayerLevelingParameterType", 2));
    eng::ItemDefinition& lamp = *flashlight;
    // The fixture gives the flashlight an EnergyUsingValue of -10 and authors
    // ReduceEnergyConsumption as 0.2, so 2 is saved and -8 is shown.
    lamp.SetAttribute(eng::ItemAttribute::Enum("PlayerLevelingParameterType", 4));
    eng::ItemDefinition& plain = *Consumable(41, "Plain", food, 20, 1);
    eng::ItemDefinition& fish = *Consumable(42, "Fish", food, 7, 1);
    fish.SetAttribute(eng::ItemAttribute::Enum("PlayerLevelingParameterType", 3));
    struct Case {
        const char* name;
        const eng::ItemDefinition* item;
        const char* attribute;
        bool percent;
        std::string expected;
    };
    for (const Case& c : {Case{"food 20 + trunc(5.7)", &stew, "ConsumableValue", false, "25"},
                          Case{"no leveling type", &plain, "ConsumableValue", false, "20"},
                          Case{"water with a bonus of 0", &fish, "ConsumableValue", false, "7"},
                          Case{"energy -10 saves trunc(10 x 0.2)", &lamp, "EnergyUsingValue", false, "-8"},
                          Case{"as a percentage", &stew, "ConsumableValue", true, "25%"}}) {
        SCOPED_TRACE(c.name);
        const eng::ItemAttribute* attribute = c.item->FindAttribute(c.attribute);
        // Ends the test before the dereference below if an item lacks the attribute.
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(game::GameValueAttributeView::FormatValue(*c.item, *attribute, &container, c.percent),
                  c.expected);
    }
    auto& view = world.CreateObject("value").AddComponent<game::GameValueAttributeView>();
    // Without an attribute there is no value to format, and the text must be empty even though
    // item and container are given.
    view.SetValue(&stew, nullptr, &container);
    EXPECT_EQ(view.Text(), "");
}

TEST_F(InventoryScene, OnlyPoweredItemsShowAnEnergyBar) {
    eng::SceneObject& node = world.CreateObject("grid");
    node.AddComponent<eng::RectTransform>();
    auto& view = node.AddComponent<eng::ItemGridView>();
    // The handler is added before SetGrid so that the views drawn for the two stacks pass through
    // it.
    view.ItemViewDrawnEvent.Add([this](eng::ItemViewNodes& item, const eng::ItemInfo& info) {
        game::UsableItemShapeItemView::SetValue(item, info, &player);
    });
    // Takes the energy from 100 down to 37.5, which the bar shows as a fill of 0.375.
    player.ChangeItemEnergyAmount(game::ItemUsableType::Flashlight, -62.5f);
    ASSERT_EQ(Main().Add(*flashlight, 1), 1);
    ASSERT_EQ(Main().Add(*battery, 1), 1);
    view.SetGrid(inventory.InventoryShapeGridData());
    ASSERT_EQ(view.ItemViews().size(), 2u);
    const eng::ItemViewNodes& lamp = view.ItemViews()[0];
    const eng::ItemViewNodes& cell = view.ItemViews()[1];
    // The views are read by index, so this confirms that view 0 belongs to the flashlight, the
    // stack added first.
    ASSERT_EQ(lamp.stack->Item(), flashlight);
    EXPECT_TRUE(lamp.barRoot->ActiveSelf());
    EXPECT_FLOAT_EQ(lamp.bar->FillAmount(), 0.375f);
    EXPECT_FALSE(cell.barRoot->ActiveSelf());
}

}  // namespace
}  // namespace inventory_grids_test
