/*
 * Plays pointer input into two grid views on a test canvas and checks whether the stacks move,
 * stay or get selected. An ItemCollection holds the amounts, a ShapeGrid bound to it gives each
 * stack its cells, and an ItemGridView shows that grid and turns pointer input into moves and
 * selections. SetUp has to load the scene first, because the views it hands the grids to are found
 * there. Results are read from the grids as letter layouts, from the log, and from the events
 * gathered in `selected`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/inventory/ItemGridView.h"
#include "tests/engine/inventory/InventoryTestSupport.h"
#include "tests/engine/ui/UiTestScene.h"

namespace item_grid_view_test {
namespace {

using inventory_test::Layout;

// Two grid views on a canvas: "Left" (3 x 2 cells of 100 with 10 between, top-left at 100, 900) and
// "Right" (2 x 2, top-left at 700, 900); pointers feed canvas units.
struct GridViews : ::testing::Test, ui_test::UiScene {
    // Members are initialised in the order of declaration, so the registry has to come before the
    // category and items made from it.
    eng::ItemRegistry registry;
    eng::ItemCategory* things = registry.AddCategory("Things");
    // Ore stacks up to 10, so the amounts used below stay in one stack; a plank does not stack.
    eng::ItemDefinition* ore = registry.AddItem(1, "Ore", things, 10);
    eng::ItemDefinition* plank = registry.AddItem(2, "Plank", things, 1);
    // The collections bear other names than the views, so "Left" and "Right" in the log lines can
    // only come from the views.
    eng::ItemCollection left{"Main"};
    eng::ItemCollection right{"Trash"};
    // Declared after the collections, so that the grids are destroyed before the collections they
    // are bound to.
    eng::ShapeGrid leftGrid{3, 2};
    eng::ShapeGrid rightGrid{2, 2};
    eng::ItemGridView* leftView = nullptr;
    eng::ItemGridView* rightView = nullptr;
    eng::LogCapture log;
    std::vector<std::string> selected;

    // With the anchors at the canvas corner and the pivot at (0, 1), the position is the node's
    // top-left corner. The width has to match the columns: three cells of 100 with two gaps of 10
    // make 320, two cells make 210. The height is fixed at 210 because both grids have two rows.
    static std::string GridNode(const char* name, float x, float w) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform", "fields": {
            "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 1], "_anchoredPosition": [)" +
               std::to_string(x) + R"(, 900], "_sizeDelta": [)" + std::to_string(w) + R"(, 210]}},
            {"type": "Image", "fields": {"_color": [0, 0, 0, 0.1]}},
            {"type": "ItemGridView", "fields": {"_cellSize": [100, 100], "_spacing": 10, "_gridName": ")" +
               name + R"("}}]})";
    }
    void SetUp() override {
        // Has to come before Load, which meets this component type by name in the scene text.
        types.Register<eng::ItemGridView>();
        plank->SetAttribute(eng::ItemAttribute::Shape("Shape", eng::ItemShape::Rectangle(2, 1)));
        Load(ui_test::CanvasWith("[" + GridNode("Left", 100, 320) + ", " + GridNode("Right", 700, 210) + "]"));
        leftView = &Get<eng::ItemGridView>("Left");
        rightView = &Get<eng::ItemGridView>("Right");
        ASSERT_TRUE(leftGrid.Bind(&left));
        ASSERT_TRUE(rightGrid.Bind(&right));
        leftView->SetGrid(&leftGrid);
        rightView->SetGrid(&rightGrid);
        leftView->ItemSelectedEvent.Add([this](eng::ItemGridView& view, const eng::ItemInfo& info) {
            selected.push_back(view.GridName() + " " + info.item->Name() + " x" + std::to_string(info.amount));
        });
        leftView->SelectionClearedEvent.Add([this](eng::ItemGridView&) { selected.push_back("cleared"); });
        Frames(1);
    }
    // A finger (pointer `id`) carries what lies under `from` to `to`, in four moves.
    void Carry(int id, eng::ItemGridView& a, eng::GridPosition from, eng::ItemGridView& b, eng::GridPosition to) {
        const eng::Vector2 start = a.CellCenter(from);
        const eng::Vector2 end = b.CellCenter(to);
        Down(id, start);
        Frames(1);
        // Goes in quarters of the way; the fourth move already reaches `end`, so the release
        // happens where the pointer stands.
        for (int i = 1; i <= 4; ++i) {
            Move(id, start + (end - start) * (static_cast<float>(i) / 4.0f));
            Frames(1);
        }
        Up(id, end);
        Frames(1);
    }
};

TEST_F(GridViews, CellsMapToCanvasPointsAndBack) {
    // The first centre is half a cell in from the corner at (100, 900). A step to the next cell is
    // 110, so cell (2, 1) lies at 100 + 220 + 50 = 370 and 900 - 110 - 50 = 740: rows count
    // downwards while y grows upwards.
    EXPECT_EQ(leftView->CellCenter({0, 0}), eng::Vector2(150.0f, 850.0f));
    EXPECT_EQ(leftView->CellCenter({2, 1}), eng::Vector2(370.0f, 740.0f));
    for (int i = 0; i < leftGrid.CellCount(); ++i) {
        const eng::GridPosition cell = leftGrid.ToPosition(i);
        EXPECT_EQ(leftView->CellAt(leftView->CellCenter(cell)), cell);
    }
    // The grid spans x from 100 to 420, so these points miss it on either side and give no cell.
    EXPECT_FALSE(leftView->CellAt({90.0f, 850.0f}).has_value());
    EXPECT_FALSE(leftView->CellAt({450.0f, 850.0f}).has_value()) << "right of the last column";
}

TEST_F(GridViews, DragsMoveWholeStacksWithinAndBetweenGridsAndRefusalsLeaveThemWhereTheyWere) {
    ASSERT_EQ(left.Add(*ore, 7), 7);
    ASSERT_EQ(left.Add(*plank, 1), 1);
    // Each letter is a stack, with a capital on its anchor and small letters on its other cells.
    // Letters are dealt out per grid, so the plank turns from B into A once the ore has left.
    ASSERT_EQ(Layout(leftGrid), "ABb/...");
    struct Step {
        const char* name;
        int pointer;
        bool toRight;
        eng::GridPosition from, to;
        const char* left;
        const char* right;
        const char* line;
    };
    // The plank is taken one cell right of its anchor and dropped at (1, 1), so its anchor lands
    // on (0, 1), while the log names the cell under the pointer. In the last step, taken by its
    // anchor, it would need a column 2 that the right grid lacks.
    const Step steps[] = {
        {"ore to an empty cell", 0, false, {0, 0}, {2, 1}, ".Bb/..A", "../..",
         "ItemGridView. 'Ore' x7 moved from Left to Left (2, 1)."},
        // Taken by its right cell, the plank keeps that offset from the pointer.
        {"plank by its right half", 0, false, {2, 0}, {1, 1}, ".../BbA", "../..",
         "ItemGridView. 'Plank' x1 moved from Left to Left (1, 1)."},
        {"ore onto the plank", 0, false, {2, 1}, {0, 1}, ".../BbA", "../..",
         "ItemGridView. 'Ore' x7 cannot go to Left (0, 1); it stays."},
        {"ore to the other grid by a second finger", 3, true, {2, 1}, {1, 0}, ".../Aa.", ".A/..",
         "ItemGridView. 'Ore' x7 moved from Left to Right (1, 0)."},
        {"plank where the other grid is too narrow", 0, true, {0, 1}, {1, 1}, ".../Aa.", ".A/..",
         "ItemGridView. 'Plank' x1 cannot go to Right (1, 1); it stays."},
    };
    // The steps build on one another: only the log is cleared, and each starts from the layout the
    // last one left.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        log.Clear();
        Carry(s.pointer, *leftView, s.from, s.toRight ? *rightView : *leftView, s.to);
        EXPECT_EQ(Layout(leftGrid), s.left);
        EXPECT_EQ(Layout(rightGrid), s.right);
        EXPECT_TRUE(log.Contains(s.line)) << ::testing::PrintToString(log.Texts());
        // Every stack has its view back in its own place, drawn once.
        std::size_t shown = 0;
        // The list may hold inactive views as well, so only the active ones are counted.
        for (const eng::ItemViewNodes& view : leftView->ItemViews())
            if (view.root->ActiveSelf()) ++shown;
        EXPECT_EQ(shown, left.StackCount());
    }
    EXPECT_EQ(left.GetAmount(*ore) + right.GetAmount(*ore), 7) << "nothing lost or made";
}

TEST_F(GridViews, AClickSelectsTheStackUnderItAndAClickOnAnEmptyCellClears) {
    ASSERT_EQ(left.Add(*plank, 1), 1);
    ASSERT_EQ(left.Add(*ore, 4), 4);
    // The plank was added first and covers (0, 0) and (1, 0), so this click hits its second cell.
    // The next ones hit the ore and an empty cell.
    Click(leftView->CellCenter({1, 0}));
    Click(leftView->CellCenter({2, 0}));
    Click(leftView->CellCenter({1, 1}));
    // Going straight from one stack to another raises no "cleared" in between; only the click on
    // the empty cell does.
    EXPECT_EQ(selected, (std::vector<std::string>{"Left Plank x1", "Left Ore x4", "cleared"}));
    EXPECT_FALSE(leftView->SelectedAnchor().has_value());
    Click(leftView->CellCenter({1, 0}));
    ASSERT_TRUE(leftView->SelectedAnchor().has_value());
    EXPECT_EQ(*leftView->SelectedAnchor(), (eng::GridPosition{0, 0})) << "a stack is selected by its anchor";
    // Only the selected stack's view shows the selection.
    const eng::ItemViewNodes* plankView = leftView->ViewAtAnchor({0, 0});
    const eng::ItemViewNodes* oreView = leftView->ViewAtAnchor({2, 0});
    ASSERT_TRUE(plankView && oreView);
    EXPECT_TRUE(plankView->selectedBackground->Object().ActiveSelf());
    EXPECT_FALSE(oreView->selectedBackground->Object().ActiveSelf());
}

}  // namespace
}  // namespace item_grid_view_test
