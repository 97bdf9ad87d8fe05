/*
 * Plays the return of lost items in the full game: a slot is loaded, restored, and its items are
 * looked for where they may end up. Worn items go to the equipment, others to the carried grid,
 * what has no room there to a holding inventory, and what fits nowhere stays in its slot. The
 * holding inventory is then tested by itself, as a grid the player can empty but not fill. The
 * last tests overfill a chest through a save and count the items, to show that a load loses and
 * doubles nothing.
 */
#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Chests/MainStorageChest.h"
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemRegistry.h"
#include "tests/support/GameFixture.h"

namespace {

namespace dj = zenk::game::dictionary_json;

// Lists stacks in collection order as name and amount, such as "Fins x1". Null gives an empty
// list, so a slot that can no longer be found by its time compares equal to an empty expectation.
std::vector<std::string> Names(const eng::ItemCollection* collection) {
    std::vector<std::string> items;
    if (!collection) return items;
    for (const eng::ItemStack* stack : collection->Stacks())
        items.push_back(stack->Item()->Name() + " x" + std::to_string(stack->Amount()));
    return items;
}

struct RestoreFixture : testing_support::GameFixture {
    game::DeadLostItemsSystem* lost = nullptr;
    game::UnTakenItemsSystem* holding = nullptr;
    game::PlayerInventory* inventory = nullptr;

    // The systems exist only after the scene has loaded, so their pointers are taken last. The
    // inventory and equipment are emptied so that items from the start of the game do not enter
    // the counts.
    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        lost = game->GetDeadLostItemsSystem();
        holding = game->GetUnTakenItemsSystem();
        inventory = game->GetPlayer()->Inventory();
        inventory->RemoveAllItemsFromInventory();
        inventory->EquipmentCollection()->RemoveAll();
    }
    const eng::ItemDefinition& Item(const char* name) {
        const eng::ItemDefinition* item = tw.world.Service<eng::ItemRegistry>().FindItem(name);
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }
    // Parses the text and loads it into the lost items directly, without going through a load of
    // the whole game.
    void LoadLost(const std::string& json) {
        const auto map = dj::DictionaryJsonSerializer::DictionaryToJson(json);
        ASSERT_TRUE(map.has_value()) << json;
        lost->LoadFromDictionary(&*map);
    }
    // Fills the carried grid with single-cell stacks, then frees `freeCells` of them.
    void FillInventoryLeaving(int freeCells) {
        // Adds until the inventory refuses a stack; the call in the condition does the work, so
        // the body stays empty.
        while (inventory->TryAddItemToInventory({&Item("Quartz"), 10}, false)) {
        }
        // Each stack holds 10, so freeing 3 cells means taking out 30 quartz.
        inventory->RemoveItemFromInventory(Item("Quartz"), 10 * freeCells);
    }
    // Leaves out the quartz, which is mere filling, and what is worn, since equipment is not a
    // carried collection.
    std::vector<std::string> Carried() const {
        std::vector<std::string> items;
        for (const eng::ItemInfo& info : inventory->GetAllItems())
            if (inventory->IsCarriedCollection(info.collection) && info.item->Name() != "Quartz")
                items.push_back(info.item->Name() + " x" + std::to_string(info.amount));
        return items;
    }
    game::InventoryWindow* InventoryWindow() const {
        return game->GetUI()->GetWindowsSystem()->GetInventoryWindow();
    }
};

// One slot with fins (7), three stacks of ten iron ore (22) and a tuna (30). Its time equals the
// target of 100, so it is the slot that a restore picks.
constexpr const char* MixedSlot =
    R"({"Target":100,"Times":[100,0,0],"Inv_0":{"Rows":1,"0_L":5,"0_0_ID":7,"0_0_AM":1,)"
    R"("0_1_ID":22,"0_1_AM":10,"0_2_ID":22,"0_2_AM":10,"0_3_ID":22,"0_3_AM":10,"0_4_ID":30,"0_4_AM":1}})";

TEST_F(RestoreFixture, FinsGoOnMetalGoesInAndTheLargeItemWaitsInTheHoldingInventory) {
    // Three free cells are just enough for the three stacks of ore. The tuna then finds no room
    // and has to go to the holding inventory.
    FillInventoryLeaving(3);
    LoadLost(MixedSlot);
    int changes = 0;
    lost->LostItemsChangedEvent.Add([&] { ++changes; });

    lost->RestoreLostItems();

    EXPECT_EQ(Names(inventory->EquipmentCollection()), (std::vector<std::string>{"Fins x1"}));
    EXPECT_EQ(inventory->GetItemAmount(Item("IronOre")), 30);
    EXPECT_EQ(Names(holding->Collection()), (std::vector<std::string>{"Tuna x1"}));
    EXPECT_TRUE(holding->HasItems());
    EXPECT_EQ(lost->DeathTimes()[0], 0);
    EXPECT_EQ(lost->GetActiveSlotsCount(), 0);
    // The change is told once for the whole restore, not once for each item or stack.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(InventoryWindow()->IsShowing());
    EXPECT_EQ(InventoryWindow()->Mode(), game::InventoryWindowShowingMode::UnTakenItems);
}

// Covers a stack split between equipment and grid, a target that matches no slot, and a restore
// with no room anywhere. In the last case the slot must keep both the item and its time, or the
// item could not be restored later.
TEST_F(RestoreFixture, WhatFitsNowhereStaysInTheSlotWithItsDeathTime) {
    struct Case {
        const char* name;
        const char* slot;
        int freeCells;
        bool fillHolding;
        std::vector<std::string> equipped, carried, held, left;
    };
    const std::vector<Case> cases = {
        {"three batteries: one worn, two carried",
         R"({"Target":5,"Times":[5,0,0],"Inv_0":{"Rows":1,"0_L":1,"0_0_ID":12,"0_0_AM":3}})",
         30,
         false,
         {"Battery x1"},
         {"Battery x2"},
         {},
         {}},
        {"no target time: the first slot",
         R"({"Target":9,"Times":[5,0,0],"Inv_0":{"Rows":1,"0_L":1,"0_0_ID":22,"0_0_AM":4}})",
         30,
         false,
         {},
         {"IronOre x4"},
         {},
         {}},
        {"nothing has room",
         R"({"Target":5,"Times":[5,0,0],"Inv_0":{"Rows":1,"0_L":1,"0_0_ID":30,"0_0_AM":1}})",
         0,
         true,
         {},
         {},
         {},
         {"Tuna x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one game, so the inventory, the equipment and the holding inventory are
        // emptied before each one is set up.
        inventory->RemoveAllItemsFromInventory();
        inventory->EquipmentCollection()->RemoveAll();
        holding->Collection()->RemoveAll();
        FillInventoryLeaving(c.freeCells);
        // AddItem returns the amount it took; the loop ends with the first tuna that is refused.
        if (c.fillHolding)
            while (holding->AddItem(Item("Tuna"), 1) == 1) {
            }
        // The filling tuna stays in the holding inventory, so the later check looks at the growth
        // in stacks rather than the total.
        const std::size_t heldBefore = holding->Collection()->StackCount();
        LoadLost(c.slot);

        lost->RestoreLostItems();

        EXPECT_EQ(Names(inventory->EquipmentCollection()), c.equipped);
        EXPECT_EQ(Carried(), c.carried);
        EXPECT_EQ(holding->Collection()->StackCount() - heldBefore, c.held.size());
        // 5 is the time of the loaded slot. Once everything has been restored the time becomes 0,
        // the lookup finds nothing and the list is empty.
        EXPECT_EQ(Names(lost->GetItemsCollection(5)), c.left);
        EXPECT_EQ(lost->DeathTimes()[0], c.left.empty() ? 0 : 5);
    }
}

// The system can put items into the holding grid, but the grid itself answers no to a drop at a
// position and to a search for a free place.
TEST_F(RestoreFixture, ThePlayerCannotDropIntoTheHoldingGridButMayTakeOut) {
    ASSERT_EQ(holding->AddItem(Item("IronOre"), 3), 3);
    game::UnTakenItemsInventoryItemShapeGridData* grid = holding->ItemShapeGridData();
    EXPECT_FALSE(grid->CanPlace({&Item("Quartz"), 1}, {{4, 4}, 0}));
    EXPECT_FALSE(grid->TryPlaceItemToPosition({&Item("Quartz"), 1}, {4, 4}));
    EXPECT_FALSE(grid->FindFirstFit({&Item("Quartz"), 1}).has_value());
    // Taking out: the holding stack moves to the inventory and leaves the holding grid.
    const eng::ItemStack* stack = holding->Collection()->Stacks()[0];
    // Both calls read the holding stack, so the copy into the inventory comes before the removal,
    // which takes the last 3 and empties the stack.
    ASSERT_TRUE(inventory->TryAddItemToInventory(eng::ItemInfo::FromStack(*stack), false));
    EXPECT_EQ(holding->Collection()->RemoveFromStack(eng::ItemInfo::FromStack(*stack)), 3);
    EXPECT_FALSE(holding->HasItems());
}

TEST_F(RestoreFixture, TheHoldingInventoryRoundTripsAndTellsWhenItEmpties) {
    std::vector<bool> told;
    holding->UnTakenItemsChangedEvent.Add([&](bool has) { told.push_back(has); });
    ASSERT_EQ(holding->AddItem(Item("DrillingRig"), 1), 1);
    // The 12 are stored as stacks of 10 and 2, and the list after the load expects that split in
    // the same order.
    ASSERT_EQ(holding->AddItem(Item("IronOre"), 12), 12);
    const dj::SaveMap saved = holding->SaveToDictionary();
    const std::string json = dj::DictionaryJsonSerializer::DictionaryToJson(saved);
    // Loading null empties the holding inventory, so what is found after the second load comes
    // from the saved map and not from before.
    holding->LoadFromDictionary(nullptr);
    EXPECT_FALSE(holding->HasItems());
    holding->LoadFromDictionary(&saved);
    EXPECT_EQ(Names(holding->Collection()),
              (std::vector<std::string>{"DrillingRig x1", "IronOre x10", "IronOre x2"}));
    EXPECT_EQ(dj::DictionaryJsonSerializer::DictionaryToJson(holding->SaveToDictionary()), json);
    ASSERT_FALSE(told.empty());
    // The adds tell true, the empty load false and the second load true again, so the first and
    // last entries are true with a false in between.
    EXPECT_TRUE(told.front());
    EXPECT_TRUE(told.back());
    EXPECT_NE(std::find(told.begin(), told.end(), false), told.end()) << "the empty load is told";
    // After the load the grid refuses the player again.
    EXPECT_FALSE(holding->ItemShapeGridData()->IsAllowAddingItem());
}

}  // namespace

namespace {

// A chest save of `stacks` single-cell stacks of quartz, more than its open cells.
std::string ChestSaveOf(int stacks) {
    // In a format string a doubled brace stands for one, so this opens four objects. The closing
    // text below is no format string, and its four braces are taken as they are.
    std::string items = fmt::format(R"({{"CH":{{"MainChest":{{"Inventory":{{"Rows":1,"0_L":{})", stacks);
    for (int i = 0; i < stacks; ++i) items += fmt::format(R"(,"0_{}_ID":25,"0_{}_AM":10)", i, i);
    return items + "}}}}";
}

// Sums the amount of one item among those the holding system lists as waiting, which the holding
// collection itself does not count.
int Waiting(game::Game& game, const eng::ItemDefinition& item) {
    int amount = 0;
    for (const eng::ItemInfo& info : game.GetUnTakenItemsSystem()->WaitingItems())
        if (info.item == &item) amount += info.amount;
    return amount;
}

// Adds up the four places where a stack can end after a load: chest, holding grid, carried
// inventory and the waiting list. The sum must equal what the save held.
int QuartzEverywhere(game::Game& game, const eng::ItemDefinition& quartz) {
    const game::MainStorageChest* chest = game.GetChestsSystem()->GetMainStorageChest();
    return chest->Collection()->GetAmount(quartz) +
           game.GetUnTakenItemsSystem()->Collection()->GetAmount(quartz) +
           game.GetPlayer()->Inventory()->GetItemAmount(quartz) + Waiting(game, quartz);
}

TEST_F(RestoreFixture, StacksWithoutACellAfterALoadWaitInTheHoldingInventoryAndNothingIsLost) {
    struct Case {
        int stacks;
        // Stacks that find a cell neither in the chest nor in the holding grid. With 7 more than
        // both can take together, 7 remain without a cell.
        int cellLessInHolding;
    };
    // The sizes of both grids are read from the game, so the table follows them if the scene
    // changes.
    const int chestCells = game->GetChestsSystem()->GetMainStorageChest()->UnlockedSlotsCount();
    const int holdingCells = holding->ItemShapeGridData()->CellCount();
    for (const Case& c :
         {Case{chestCells, 0}, Case{chestCells + 5, 0}, Case{chestCells + holdingCells + 7, 7}}) {
        SCOPED_TRACE(c.stacks);
        const auto document = dj::DictionaryJsonSerializer::DictionaryToJson(ChestSaveOf(c.stacks));
        ASSERT_TRUE(document.has_value());
        game->LoadFromDictionary(&*document);
        EXPECT_EQ(QuartzEverywhere(*game, Item("Quartz")), 10 * c.stacks);
        // What the chest could not take is split between holding cells and stacks without a cell.
        // In the third row that is the full grid plus 7.
        EXPECT_EQ(static_cast<int>(holding->Collection()->StackCount()) + holding->CellLessStacksCount(),
                  c.stacks - chestCells);
        EXPECT_EQ(holding->CellLessStacksCount(), c.cellLessInHolding);
        // Saved and loaded again, the same.
        const dj::SaveMap saved = game->SaveToDictionary();
        // Loads over the live state it was just saved from. A load that added to the present items
        // instead of replacing them would double the sum.
        game->LoadFromDictionary(&saved);
        EXPECT_EQ(QuartzEverywhere(*game, Item("Quartz")), 10 * c.stacks);
        EXPECT_EQ(holding->CellLessStacksCount(), c.cellLessInHolding);
    }
}

// With exactly one stack too many, taking out a full holding stack must let the waiting one move
// in.
TEST_F(RestoreFixture, ACellLessHoldingStackTakesTheCellThatFrees) {
    const int chestCells = game->GetChestsSystem()->GetMainStorageChest()->UnlockedSlotsCount();
    const int holdingCells = holding->ItemShapeGridData()->CellCount();
    const auto document =
        dj::DictionaryJsonSerializer::DictionaryToJson(ChestSaveOf(chestCells + holdingCells + 1));
    ASSERT_TRUE(document.has_value());
    game->LoadFromDictionary(&*document);
    ASSERT_EQ(holding->CellLessStacksCount(), 1);
    const eng::ItemStack* first = holding->Collection()->Stacks()[0];
    // Removes all 10 of the first stack, which frees its cell. The check follows with no frame in
    // between, so the waiting stack has to move in during the removal.
    ASSERT_EQ(holding->Collection()->RemoveFromStack(eng::ItemInfo::FromStack(*first)), 10);
    EXPECT_EQ(holding->CellLessStacksCount(), 0);
}

}  // namespace
