/*
 * Drives item stacks through an ItemCollection that has a ShapeGrid bound to it and checks where
 * they land. Adds, forced adds and loads go in through the collection, while moves and saved cells
 * go in through the grid; the outcome is read back as a Layout text, stack amounts, placements or
 * log lines. In a Layout text rows are split by '/', '.' is an empty cell, letters follow the
 * order of the collection's stacks, and the capital marks a stack's anchor cell. The later tests
 * share a 2x2 fixture that compares adding the same items inside and outside a load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/inventory/Inventory.h"
#include "engine/inventory/ItemCollection.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ShapeGrid.h"
#include "tests/engine/inventory/InventoryTestSupport.h"

namespace {

using inventory_test::AddShaped;
using inventory_test::Amounts;
using inventory_test::Layout;

// The registry comes first because members are initialised in declaration order and the references
// below are taken from what it registers. Ore is the one item given a stack size, 10; two singles
// never share a cell in these tests.
struct Shapes {
    eng::ItemRegistry registry;
    const eng::ItemDefinition& block = *AddShaped(registry, 1, "Block", {"XX", "XX"});
    const eng::ItemDefinition& bar = *AddShaped(registry, 2, "Bar", {"X", "X", "X"});
    const eng::ItemDefinition& single = *AddShaped(registry, 3, "Single", {"X"});
    const eng::ItemDefinition& corner = *AddShaped(registry, 4, "Corner", {"XX", "X."});
    const eng::ItemDefinition& pair = *AddShaped(registry, 5, "Pair", {"XX"});
    const eng::ItemDefinition& ore = *AddShaped(registry, 6, "Ore", {"X"}, 10);
};

// The last cells of the grid in cell order are locked, as keys-bought slots are.
class LockedCellsGrid : public eng::ShapeGrid {
public:
    using ShapeGrid::ShapeGrid;
    // Read on every query, so a test can change it while the grid is bound and the next placement
    // follows the new value.
    int lockedCount = 0;

    // Adds one condition to the base rule and never loosens it. On a 3x2 grid with lockedCount 2
    // the limit is 6 - 2 = 4, so cells 0 to 3 stay usable and cells 4 and 5 are refused. The base
    // check runs first, so ToIndex is only asked about a cell the base accepts.
    bool IsSingularPositionAvailable(const eng::ItemInfo& info, eng::GridPosition cell,
                                     const eng::ItemStack* ignoredStack) const override {
        return ShapeGrid::IsSingularPositionAvailable(info, cell, ignoredStack) &&
               ToIndex(cell) < CellCount() - lockedCount;
    }
};

TEST(InventoryGrid, FirstFitPlacesMultiCellShapesRowByRow) {
    Shapes s;
    eng::ItemCollection collection("Main");
    eng::ShapeGrid grid(4, 3);
    ASSERT_TRUE(grid.Bind(&collection));
    struct Step {
        const eng::ItemDefinition* item;
        int canAdd;
        const char* layout;
    };
    // The steps build on each other: each starts from the layout the one before left. The corner
    // is refused because the only two free neighbours in a row, (0,2) and (1,2), have no row below
    // them. The last pair is refused because the free cells (1,2) and (3,2) are parted by the
    // bar's foot.
    const Step steps[] = {
        {&s.block, 1, "Aa../aa../...."},  {&s.bar, 1, "AaB./aab./..b."},    {&s.single, 1, "AaBC/aab./..b."},
        {&s.corner, 0, "AaBC/aab./..b."}, {&s.single, 1, "AaBC/aabD/..b."}, {&s.single, 1, "AaBC/aabD/E.b."},
        {&s.pair, 0, "AaBC/aabD/E.b."},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item->Name() + " onto " + Layout(grid));
        // CanAdd is asked before Add and both must give the same number, so a forecast that
        // differs from the real placement shows up here. A refused step must also leave the layout
        // as it was.
        EXPECT_EQ(collection.CanAdd(*step.item, 1), step.canAdd);
        EXPECT_EQ(collection.Add(*step.item, 1), step.canAdd);
        EXPECT_EQ(Layout(grid), step.layout);
    }

    // What a saver reads: the block covers cells 0, 1, 4 and 5 with its anchor on cell 0.
    const eng::ItemStack& block = *collection.Stacks()[0];
    const std::span<const eng::GridCell> cells = grid.Cells();
    ASSERT_EQ(cells.size(), 12u);
    for (int index : {0, 1, 4, 5}) EXPECT_EQ(cells[index].stack, &block) << index;
    EXPECT_EQ(cells[0].isAnchor, true);
    EXPECT_EQ(cells[1].isAnchor || cells[4].isAnchor || cells[5].isAnchor, false);
    EXPECT_EQ(grid.PlacementOf(block), (eng::ItemPlacement{{0, 0}, 0}));
    EXPECT_EQ(grid.AnchorOf(*collection.Stacks()[1]), (eng::GridPosition{2, 0}));
    // Cells are numbered row by row: on this grid of width 4, column 2 of row 1 is 1 * 4 + 2 = 6,
    // and ToPosition goes the other way.
    EXPECT_EQ(grid.ToIndex({2, 1}), 6);
    EXPECT_EQ(grid.ToPosition(6), (eng::GridPosition{2, 1}));
}

TEST(InventoryGrid, RotationTurnsAShapeOnlyWhereUprightFindsNoPlace) {
    Shapes s;
    eng::ItemCollection collection("Main");
    eng::ShapeGrid grid(3, 2);
    grid.Bind(&collection);
    // The upright bar needs three rows and the grid has two.
    EXPECT_EQ(collection.CanAdd(s.bar, 1), 0);

    grid.SetRotationAllowed(true);
    EXPECT_EQ(collection.Add(s.bar, 1), 1);
    EXPECT_EQ(Layout(grid), "Aaa/...");
    // One turn lays the bar along row 0, so its placement is origin (0,0) with rotation 1.
    EXPECT_EQ(grid.PlacementOf(*collection.Stacks()[0]), (eng::ItemPlacement{{0, 0}, 1}));
    EXPECT_EQ(collection.Add(s.pair, 1), 1);
    EXPECT_EQ(Layout(grid), "Aaa/Bb.");
    // The pair fits upright in row 1, so it stays at rotation 0 although turning is allowed.
    EXPECT_EQ(grid.PlacementOf(*collection.Stacks()[1])->rotation, 0);
    EXPECT_EQ(collection.CanAdd(s.bar, 1), 0);

    // A turned corner keeps its anchor on its first covered cell.
    eng::ItemCollection other("Other");
    eng::ShapeGrid square(2, 2);
    square.Bind(&other);
    // An explicitly requested turn is refused too while rotation is off; the same call passes once
    // it is allowed.
    EXPECT_FALSE(square.TryPlaceItemToPosition({&s.corner, 1}, {0, 0}, 2));
    square.SetRotationAllowed(true);
    EXPECT_TRUE(square.TryPlaceItemToPosition({&s.corner, 1}, {0, 0}, 2));
    EXPECT_EQ(Layout(square), ".A/aa");
    // Two turns make "XX/X." into ".X/XX". The origin (0,0) is then not covered, and the first
    // covered cell in row order is (1,0).
    EXPECT_EQ(square.AnchorOf(*other.Stacks()[0]), (eng::GridPosition{1, 0}));
}

TEST(InventoryGrid, PlacementHookKeepsItemsOffLockedCells) {
    Shapes s;
    eng::ItemCollection collection("Main");
    LockedCellsGrid grid(3, 2);
    grid.lockedCount = 2;
    grid.Bind(&collection);

    // Six cells less two locked ones leave four, and each single takes a cell of its own, so 4 of
    // the 10 are accepted.
    EXPECT_EQ(collection.CanAdd(s.single, 10), 4);
    EXPECT_EQ(collection.Add(s.single, 10), 4);
    EXPECT_EQ(Layout(grid), "ABC/D..");
    // Frees cell 3, the last unlocked one. A pair starting there would also need cell 4, which is
    // locked, so both the automatic and the chosen placement fail.
    collection.RemoveFromStack(eng::ItemInfo::FromStack(*collection.Stacks()[3]));
    EXPECT_EQ(collection.CanAdd(s.pair, 1), 0);
    EXPECT_FALSE(grid.TryPlaceItemToPosition({&s.pair, 1}, {0, 1}));
    // Moving a stack onto a locked cell is refused as well.
    EXPECT_FALSE(grid.TryPlaceItemToPosition(eng::ItemInfo::FromStack(*collection.Stacks()[0]), {2, 1}));
    // One usable cell is left and an ore stack holds 10, so 10 of the 25 would go in.
    EXPECT_EQ(collection.CanAdd(s.ore, 25), 10);

    // With one locked cell the limit becomes 5, so cells 3 and 4 are both usable and the pair fits
    // across them.
    grid.lockedCount = 1;
    EXPECT_EQ(collection.CanAdd(s.pair, 1), 1);
    EXPECT_EQ(collection.Add(s.pair, 1), 1);
    EXPECT_EQ(Layout(grid), "ABC/Dd.");
}

TEST(InventoryGrid, MovesAStackOrTakesANewOneAtAChosenPlace) {
    Shapes s;
    eng::ItemCollection collection("Main");
    eng::ItemCollection chest("Chest");
    eng::ShapeGrid grid(3, 2);
    grid.Bind(&collection);
    collection.Add(s.block, 1);
    chest.Add(s.ore, 7);

    // The target overlaps the block's present cells in column 1. The move succeeds because a
    // stack's own cells do not count as taken against it.
    EXPECT_TRUE(grid.TryPlaceItemToPosition(eng::ItemInfo::FromStack(*collection.Stacks()[0]), {1, 0}));
    EXPECT_EQ(Layout(grid), ".Aa/.aa");
    // Cell (2,0) is now held by the moved block, so the stack from the chest is refused.
    EXPECT_FALSE(grid.TryPlaceItemToPosition(eng::ItemInfo::FromStack(*chest.Stacks()[0]), {2, 0}));
    // The cell is free; what stands against this is the amount, 11 being more than an ore stack's
    // 10.
    EXPECT_FALSE(grid.TryPlaceItemToPosition({&s.ore, 11}, {0, 0}));
    EXPECT_TRUE(grid.TryPlaceItemToPosition(eng::ItemInfo::FromStack(*chest.Stacks()[0]), {0, 1}));
    EXPECT_EQ(Layout(grid), ".Aa/Baa");
    EXPECT_EQ(Amounts(collection), (std::vector<int>{1, 7}));
    // The source is the caller's to empty.
    EXPECT_EQ(Amounts(chest), std::vector<int>{7});

    // A dragged reference to a stack that has gone meanwhile brings nothing back.
    const eng::ItemInfo gone = eng::ItemInfo::FromStack(*collection.Stacks()[1]);
    collection.RemoveFromStack(gone);
    EXPECT_FALSE(grid.TryPlaceItemToPosition(gone, {0, 1}));
    EXPECT_EQ(Amounts(collection), std::vector<int>{1});
}

TEST(InventoryGrid, ForcedAddKeepsEverySavedStackSeparate) {
    Shapes s;
    eng::ItemCollection loose("Loose");
    loose.ForceAdd(s.ore, 3);
    loose.ForceAdd(s.ore, 3);
    // A forced add neither merges the two stacks of 3 nor splits 25 at the stack size of 10, so a
    // saved list comes back stack for stack.
    loose.ForceAdd(s.ore, 25);
    EXPECT_EQ(Amounts(loose), (std::vector<int>{3, 3, 25}));

    eng::ItemCollection collection("Main");
    eng::ShapeGrid grid(4, 1);
    grid.Bind(&collection);
    // The limit of 1 does not hold back forced adds: both stacks of 3 still arrive and get cells.
    collection.SetStackLimit(1);
    collection.ForceAdd(s.ore, 3);
    collection.ForceAdd(s.ore, 3);
    EXPECT_EQ(Amounts(collection), (std::vector<int>{3, 3}));
    EXPECT_EQ(Layout(grid), "AB..");
}

TEST(InventoryGrid, ForcedAddTakesItsSavedPlaceOrTheFirstFreeOne) {
    Shapes s;
    eng::ItemCollection collection("Main");
    eng::ShapeGrid grid(3, 2);
    grid.Bind(&collection);
    const eng::ItemPlacement corner{{2, 1}, 0};
    // A block at (1,0) would cover (2,1), where the single already sits, so the wish is dropped
    // and the block takes the first free place, (0,0).
    const eng::ItemPlacement overlapping{{1, 0}, 0};
    EXPECT_TRUE(collection.ForceAdd(s.single, 1, &corner).Placed());
    EXPECT_TRUE(collection.ForceAdd(s.block, 1, &overlapping).Placed());
    EXPECT_EQ(Layout(grid), "Bb./bbA");

    // Saves record anchor cells; a corner turned half way has its anchor right of its origin.
    collection.RemoveAll();
    grid.SetRotationAllowed(true);
    // Turned twice, the corner's anchor lies one column right of its origin, so anchor (2,0) gives
    // origin (2 - 1, 0) = (1,0).
    const eng::ItemPlacement turned = grid.PlacementForAnchor(s.corner, {2, 0}, 2);
    EXPECT_EQ(turned, (eng::ItemPlacement{{1, 0}, 2}));
    EXPECT_TRUE(collection.ForceAdd(s.corner, 1, &turned).Placed());
    EXPECT_EQ(Layout(grid), "..A/.aa");
    EXPECT_EQ(grid.AnchorOf(*collection.Stacks()[0]), (eng::GridPosition{2, 0}));
}

TEST(InventoryGrid, WhatFindsNoPlaceGoesToOverflowNeverNowhere) {
    Shapes s;
    eng::LogCapture log;
    eng::ItemCollection main("Main");
    eng::ItemCollection trash("Trash");
    eng::ShapeGrid mainGrid(2, 1);
    eng::ShapeGrid trashGrid(1, 1);
    mainGrid.Bind(&main);
    trashGrid.Bind(&trash);
    main.SetOverflowCollection(&trash);
    // Fills both cells of the main grid, so each forced add after this has to look to the overflow
    // collection.
    main.Add(s.single, 2);

    const eng::ForcedAddResult first = main.ForceAdd(s.single, 1);
    EXPECT_EQ(first.collection, &trash);
    EXPECT_TRUE(first.overflowed);
    EXPECT_EQ(Layout(trashGrid), "A");
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Warning),
        std::vector<std::string>{"Inventory. 'Single' x1 does not fit into 'Main' and goes to 'Trash'."});

    // The last collection on the way is full too: the caller keeps the item and learns it from the result.
    const eng::ForcedAddResult second = main.ForceAdd(s.pair, 1);
    EXPECT_FALSE(second.Placed());
    EXPECT_EQ(second.collection, nullptr);
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        std::vector<std::string>{"Inventory. 'Pair' x1 does not fit into 'Trash' and has nowhere to go."});
    // Two singles in main and one in trash; the failed pair has left no stack behind.
    EXPECT_EQ(main.StackCount() + trash.StackCount(), 3u);

    // A ring of overflows ends instead of looping.
    trash.SetOverflowCollection(&main);
    EXPECT_FALSE(main.ForceAdd(s.pair, 1).Placed());
}

TEST(InventoryGrid, BindingAndResizingKeepEveryStackOnTheGrid) {
    Shapes s;
    eng::ItemCollection main("Main");
    eng::ItemCollection trash("Trash");
    main.SetOverflowCollection(&trash);
    // No grid is bound yet, so all three singles go in although the grid to come has only two
    // cells.
    main.Add(s.single, 3);
    eng::ShapeGrid grid(2, 1);
    {
        eng::LogCapture log;
        // Binding lays out the stacks already held. The third single finds no cell and moves on to
        // the overflow collection.
        ASSERT_TRUE(grid.Bind(&main));
    }
    EXPECT_EQ(Layout(grid), "AB");
    EXPECT_EQ(main.StackCount(), 2u);
    EXPECT_EQ(trash.GetAmount(s.single), 1);

    // Same stacks, new shape: cell (1,0) no longer exists in a one-column grid, so the second
    // single moves to (0,1).
    grid.Resize(1, 3);
    EXPECT_EQ(Layout(grid), "A/B/.");
    {
        eng::LogCapture log;
        // One cell is left, so the second single joins the one already in trash, which makes 2
        // there.
        grid.Resize(1, 1);
    }
    EXPECT_EQ(Layout(grid), "A");
    EXPECT_EQ(trash.GetAmount(s.single), 2);
    for (const eng::ItemStack* stack : main.Stacks()) EXPECT_TRUE(stack->IsPlaced());
}

// A tight saved layout that first fit in stack order cannot rebuild: the single first takes the corner's
// only place.
struct InventoryTightLayout : ::testing::Test {
    // Members are destroyed in reverse order, so the grid goes before the collections, and the
    // item definitions go last.
    Shapes s;
    eng::LogCapture log;
    eng::ItemCollection main{"Main"};
    eng::ItemCollection trash{"Trash"};
    eng::ShapeGrid grid{2, 2};

    void SetUp() override {
        grid.Bind(&main);
        main.SetOverflowCollection(&trash);
    }
    // The order matters. The single comes first and takes (0,0), which the unturned corner needs,
    // since its three cells fit a 2x2 grid in one way only.
    void LoadItems() {
        main.ForceAdd(s.single, 1);
        main.ForceAdd(s.corner, 1);
    }
    // Needs both stacks to be in main, so call it inside a load scope after LoadItems; outside a
    // load the corner has gone to trash and there is no second stack. The entries follow cell
    // order: the corner on cells 0 to 2 with its anchor on 0, the single on cell 3.
    std::vector<eng::GridCell> SavedCells() const {
        const eng::ItemStack* single = main.Stacks()[0];
        const eng::ItemStack* corner = main.Stacks()[1];
        return {{corner, true}, {corner, false}, {corner, false}, {single, true}};
    }
};

TEST_F(InventoryTightLayout, ForcedAddsOutsideALoadOverflow) {
    LoadItems();
    EXPECT_EQ(Layout(grid), "A./..");
    EXPECT_EQ(trash.GetAmount(s.corner), 1);
}

TEST_F(InventoryTightLayout, ALoadWaitsForTheSavedCells) {
    std::vector<std::string> told;
    main.CollectionChangedEvent.Add([&] { told.push_back("changed"); });
    {
        // Scopes close in reverse order: the load ends first and the bulk change after it, and the
        // whole sequence is heard as a single "changed".
        eng::BulkChangeScope bulk(main);
        eng::ItemLoadScope load(main);
        LoadItems();
        // During a load a stack is held without a place, which keeps the single off the corner's
        // cells until SetCells hands out the saved ones.
        EXPECT_FALSE(main.Stacks()[0]->IsPlaced());
        EXPECT_TRUE(grid.SetCells(SavedCells()));
    }
    EXPECT_EQ(Layout(grid), "Bb/bA");
    EXPECT_TRUE(trash.IsEmpty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(told, std::vector<std::string>{"changed"});
}

TEST_F(InventoryTightLayout, CellsThatDoNotMatchTheShapeAreReplacedByAFreePlace) {
    {
        eng::ItemLoadScope load(main);
        LoadItems();
        std::vector<eng::GridCell> cells = SavedCells();
        // The corner now has two cells instead of three, so its saved cells are rejected. The
        // single still gets cell 3, which leaves cells 0 to 2 free, and the corner ends up in the
        // same place after all.
        cells[2] = {};
        EXPECT_TRUE(grid.SetCells(cells));
    }
    EXPECT_EQ(Layout(grid), "Bb/bA");
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Warning),
        std::vector<std::string>{
            "Inventory. The cells of 'Corner' in 'Main' do not match its shape; it takes a free place."});
}

TEST_F(InventoryTightLayout, AGridOfAnotherSizeKeepsWhatTheLoadChose) {
    {
        eng::ItemLoadScope load(main);
        LoadItems();
        std::vector<eng::GridCell> cells = SavedCells();
        cells.pop_back();
        // Three cells cannot describe a 2x2 grid, so the list is refused as a whole. When the
        // scope ends the stacks are placed by first fit, with the same result as adding them
        // outside a load.
        EXPECT_FALSE(grid.SetCells(cells));
    }
    EXPECT_EQ(Layout(grid), "A./..");
    EXPECT_EQ(trash.GetAmount(s.corner), 1);
}

TEST_F(InventoryTightLayout, CellsOfAStackFromAnotherCollectionAreIgnored) {
    eng::ItemCollection other("Other");
    other.Add(s.pair, 1);
    LoadItems();
    std::vector<eng::GridCell> cells(4);
    // The pair belongs to another collection, so its entry is skipped with a log line. The call
    // still succeeds, and the single, which this list does not mention, ends up on cell 0.
    cells[1] = {other.Stacks()[0], true};
    EXPECT_TRUE(grid.SetCells(cells));
    EXPECT_EQ(Layout(grid), "A./..");
    EXPECT_TRUE(log.Contains("Inventory. The layout given to 'Main' names a stack it does not hold."));
}

}  // namespace
