/*
 * Checks that items and grid layouts survive being saved to a flat key-value map and loaded again.
 * InventoryItemsSaver writes the stacks of each collection, and InventoryShapeGridSaver writes
 * which stack covers each cell. When both are loaded, the items go first, because the grid's load
 * matches saved cells to stacks the collection already holds. Several tests compare the maps as
 * JSON text, which pins the key names and their order. The remaining tests feed in maps with
 * unknown ids, another grid size or impossible counts and check what still loads.
 */
#include "Scripts/Game/Inventory/InventoryItemsSaver.h"
#include "Scripts/Game/Inventory/InventoryShapeGridSaver.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/core/Log.h"
#include "engine/inventory/Inventory.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ShapeGrid.h"
#include "tests/Scripts/Game/Inventory/InventoryTestScene.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using game::InventoryItemsSaver;
using game::InventoryShapeGridSaver;

// One string comparison then covers the keys, the values and their order.
std::string Json(const dj::SaveMap& map) {
    std::string json;
    dj::WriteJson(map, json);
    return json;
}

// The ids appear literally in the expected JSON, so changing one here means changing those strings
// too. The last argument of AddItem is the stack size, which decides how many stacks an amount
// makes: 7 of A become 5 + 2.
struct SaverFixture : ::testing::Test {
    eng::ItemRegistry registry;
    eng::LogCapture log;
    eng::ItemDefinition* a = registry.AddItem(11, "A", nullptr, 5);
    eng::ItemDefinition* b = registry.AddItem(12, "B", nullptr, 5);
    // 0x80000001 is 2147483649, too large for a signed int; less 2^32 it becomes the -2147483647
    // seen in the maps.
    eng::ItemDefinition* c = registry.AddItem(0x80000001u, "C", nullptr, 1);
    eng::ItemDefinition* square = registry.AddItem(14, "Square", nullptr, 1);

    SaverFixture() {
        // A 2 x 2 shape makes one stack cover four cells, which the grid tests need to tell stacks
        // from cells.
        square->SetAttribute(eng::ItemAttribute::Shape("Shape", eng::ItemShape::Rectangle(2, 2)));
    }
};

// The grid maps store this number under their "_CO" keys, as -756893933 for "Main". If the
// function returned something else, it would no longer agree with numbers in maps already written.
TEST(CollectionNameHash, IsTheValueStoredSavesHold) {
    EXPECT_EQ(game::CollectionNameHash("Main"), -756893933);
    EXPECT_EQ(game::CollectionNameHash("Equipped"), 1335001261);
    EXPECT_NE(game::CollectionNameHash("Mainx"), game::CollectionNameHash("Main"));
}

// "Rows" counts the collections, "0_L" is the length of collection 0, and "0_1_ID" with "0_1_AM"
// describe its entry 1. For equipment the length is the slot count, so "1_L" is 3 although one
// slot is filled.
TEST_F(SaverFixture, ItemsMapWritesEveryStackAndOnlyFilledSlots) {
    eng::Inventory inventory;
    eng::ItemCollection& main = *inventory.AddCollection("Main");
    eng::EquipmentSlotCollection& equipped = *inventory.AddEquipmentCollection(
        "Equipped", {{"Head", nullptr}, {"Body", nullptr}, {"Feet", nullptr}});
    main.Add(*a, 3);
    main.Add(*b, 1);
    // Filling the middle slot shows that the slot index is kept: the map has "1_1_ID" but no keys
    // for slots 0 and 2.
    ASSERT_EQ(equipped.AddToSlot(1, *c), 1);
    const dj::SaveMap map = InventoryItemsSaver::SaveToDictionary(inventory);
    // The id above 2^31 is written as the int with the same bits.
    EXPECT_EQ(
        Json(map),
        R"({"Rows":2,"0_L":2,"0_0_ID":11,"0_0_AM":3,"0_1_ID":12,"0_1_AM":1,"1_L":3,"1_1_ID":-2147483647,)"
        R"("1_1_AM":1})");

    eng::Inventory loaded;
    eng::ItemCollection& loadedMain = *loaded.AddCollection("Main");
    eng::EquipmentSlotCollection& loadedEquipped =
        *loaded.AddEquipmentCollection("Equipped", {{"Head", nullptr}, {"Body", nullptr}, {"Feet", nullptr}});
    loadedMain.Add(*b, 4);  // replaced by the load
    InventoryItemsSaver::LoadFromDictionary(&map, loaded, registry);
    // Saving the loaded inventory must give the same text, so the 4 of B put in beforehand cannot
    // have survived.
    EXPECT_EQ(Json(InventoryItemsSaver::SaveToDictionary(loaded)), Json(map));
    EXPECT_EQ(loadedEquipped.StackInSlot(1)->Item(), c);

    // A null map is a valid input and empties the collections, equipment included.
    InventoryItemsSaver::LoadFromDictionary(nullptr, loaded, registry);
    EXPECT_TRUE(loadedMain.IsEmpty());
    EXPECT_TRUE(loadedEquipped.IsEmpty());
}

// Entry 1 of row 0 has an id that is not registered, and entry 2 after it must still load. Row 1
// has no collection to go to, so its single A is dropped and the amount of A stays at the 2 from
// row 0.
TEST_F(SaverFixture, AnUnknownIdWarnsOnceAndTheRestLoads) {
    eng::Inventory inventory;
    eng::ItemCollection& main = *inventory.AddCollection("Main");
    const dj::SaveMap map{{"Rows", 2},    {"0_L", 3},     {"0_0_ID", 11}, {"0_0_AM", 2},
                          {"0_1_ID", 99}, {"0_1_AM", 4},  {"0_2_ID", 12}, {"0_2_AM", 1},
                          {"1_L", 1},     {"1_0_ID", 11}, {"1_0_AM", 1}};
    InventoryItemsSaver::LoadFromDictionary(&map, inventory, registry);
    EXPECT_EQ(main.GetAmount(*a), 2);
    EXPECT_EQ(main.GetAmount(*b), 1);
    EXPECT_EQ(log.Count("Saved Item ID 99 could not be retrieved from the Inventory System Manager."), 1);
    EXPECT_EQ(log.Count("Item Collection from save data is missing in the scene."), 1);
}

// Stacks are numbered from 1 in the order their first cell is met, so the square is 1 and A is 2.
// The four cells of the square repeat its number, id and amount. "_IA" is left out at cells 0 and
// 2, the first cells of the two stacks, and written as 0 elsewhere; the empty cell 3 writes
// nothing more than that.
TEST_F(SaverFixture, GridMapNumbersStacksAndWritesOnlyWhatDiffersFromTheDefaults) {
    eng::Inventory inventory;
    eng::ItemCollection& main = *inventory.AddCollection("Main");
    eng::ShapeGrid grid(4, 3);
    grid.Bind(&main);
    main.Add(*square, 1);  // cells 0, 1, 4, 5
    main.Add(*a, 2);       // cell 2
    const dj::SaveMap map = InventoryShapeGridSaver::SaveToDictionary(grid);
    std::string expected = R"({"Length":12,"0_SI":1,"0_ID":14,"0_AM":1,"0_CO":-756893933,)"
                           R"("1_IA":0,"1_SI":1,"1_ID":14,"1_AM":1,"1_CO":-756893933,)"
                           R"("2_SI":2,"2_ID":11,"2_AM":2,"2_CO":-756893933,"3_IA":0,)"
                           R"("4_IA":0,"4_SI":1,"4_ID":14,"4_AM":1,"4_CO":-756893933,)"
                           R"("5_IA":0,"5_SI":1,"5_ID":14,"5_AM":1,"5_CO":-756893933,)"
                           R"("6_IA":0,"7_IA":0,"8_IA":0,"9_IA":0,"10_IA":0,"11_IA":0})";
    EXPECT_EQ(Json(map), expected);
}

TEST_F(SaverFixture, AGridComesBackAsSavedAndTwinStacksKeepTheirCells) {
    eng::Inventory inventory;
    eng::ItemCollection& main = *inventory.AddCollection("Main");
    eng::ShapeGrid grid(4, 3);
    grid.Bind(&main);
    // ForceAdd keeps two stacks of 2 apart although 4 would fit in one stack of 5. Item and amount
    // cannot tell such twins apart, so the load has to match them by saved stack number.
    main.ForceAdd(*a, 2);
    main.ForceAdd(*a, 2);  // a twin: same item and amount
    main.ForceAdd(*square, 1);
    // First fit puts the square on cells 2, 3, 6 and 7. It moves down first so that cell 3, which
    // is {3, 0}, is free for the twin placed last.
    ASSERT_TRUE(grid.TryPlaceItemToPosition(eng::ItemInfo::FromStack(*main.Stacks()[2]), {2, 1}));
    ASSERT_TRUE(grid.TryPlaceItemToPosition(eng::ItemInfo::FromStack(*main.Stacks()[1]), {0, 2}));
    ASSERT_TRUE(grid.TryPlaceItemToPosition(eng::ItemInfo::FromStack(*main.Stacks()[0]), {3, 0}));
    const dj::SaveMap items = InventoryItemsSaver::SaveToDictionary(inventory);
    // Both maps are taken from the same state; the cell map describes stacks that the item map
    // must recreate.
    const dj::SaveMap cells = InventoryShapeGridSaver::SaveToDictionary(grid);

    eng::Inventory loaded;
    eng::ItemCollection& loadedMain = *loaded.AddCollection("Main");
    eng::ShapeGrid loadedGrid(4, 3);
    loadedGrid.Bind(&loadedMain);
    {
        // Both loads run inside the same two scopes. The order within matters: the cells can only
        // be matched once the item load has filled the collection.
        eng::BulkChangeScope bulk(loaded);
        eng::ItemLoadScope load(loaded);
        InventoryItemsSaver::LoadFromDictionary(&items, loaded, registry);
        InventoryShapeGridSaver::LoadFromDictionary(&cells, loadedGrid);
    }
    EXPECT_EQ(Json(InventoryShapeGridSaver::SaveToDictionary(loadedGrid)), Json(cells));
    // The first saved stack number took the first matching stack of the loaded list.
    EXPECT_EQ(loadedGrid.StackAt({3, 0}), loadedMain.Stacks()[0]);
    // The other twin keeps the lower cell, so the two have not been merged or both matched to the
    // first stack.
    EXPECT_EQ(loadedGrid.StackAt({0, 2}), loadedMain.Stacks()[1]);
}

// The saved map describes 6 x 4 = 24 cells and the loading grid has 6 x 5 = 30. The layout may
// change, but no item may be lost.
TEST_F(SaverFixture, AGridSavedAtOneSizeAndLoadedAtAnotherKeepsItsItems) {
    eng::Inventory inventory;
    eng::ItemCollection& main = *inventory.AddCollection("Main");
    eng::ShapeGrid grid(6, 4);
    grid.Bind(&main);
    main.Add(*square, 3);
    main.Add(*a, 7);
    // Moves one square into the bottom right corner, so the saved layout is not what first fit
    // alone would give.
    ASSERT_TRUE(grid.TryPlaceItemToPosition(eng::ItemInfo::FromStack(*main.Stacks()[0]), {4, 2}));
    const dj::SaveMap items = InventoryItemsSaver::SaveToDictionary(inventory);
    const dj::SaveMap cells = InventoryShapeGridSaver::SaveToDictionary(grid);

    eng::Inventory loaded;
    eng::ItemCollection& loadedMain = *loaded.AddCollection("Main");
    eng::ShapeGrid bigger(6, 5);
    bigger.Bind(&loadedMain);
    {
        eng::BulkChangeScope bulk(loaded);
        eng::ItemLoadScope load(loaded);
        InventoryItemsSaver::LoadFromDictionary(&items, loaded, registry);
        InventoryShapeGridSaver::LoadFromDictionary(&cells, bigger);
    }
    EXPECT_EQ(loadedMain.GetAmount(*square), 3);
    EXPECT_EQ(loadedMain.GetAmount(*a), 7);
    // Three squares of four cells make 12, and 7 of A lie in two stacks of one cell each: 12 + 2 =
    // 14.
    int covered = 0;
    for (const eng::GridCell& cell : bigger.Cells()) covered += cell.stack ? 1 : 0;
    EXPECT_EQ(covered, 14);  // every stack has its cells, first fit
}

// Counts read from a damaged map must not drive the load through billions of absent keys (a start-up that
// never ends, on every launch), nor make more or bigger stacks than the inventory can hold.
TEST_F(SaverFixture, HostileCountsLoadWhatTheMapHoldsAndEndAtOnce) {
    struct Case {
        const char* map;
        std::vector<std::string> loaded;  // "collection:item xamount", in order
        const char* error;                // start of the error line, or nullptr for none
    };
    // A bad "Rows" loads nothing, even when row 0 is complete, as in the -3 case. A bad length
    // touches only its own row: with "0_L" at -1, row 1 still loads C into its slot. A length that
    // is too large still loads the entries present, and an amount above the stack size is cut to
    // it, here 5.
    const Case cases[] = {
        {R"({"Rows":2147483647})", {}, "InventoryItemsSaver. Inventory 'Saved': \"Rows\" 2147483647"},
        {R"({"Rows":-3,"0_L":1,"0_0_ID":11,"0_0_AM":1})",
         {},
         "InventoryItemsSaver. Inventory 'Saved': \"Rows\" -3"},
        {R"({"Rows":1,"0_L":1000000000,"0_0_ID":11,"0_0_AM":2})",
         {"Main:A x2"},
         "InventoryItemsSaver. Inventory 'Saved': \"0_L\" 1000000000"},
        {R"({"Rows":2,"0_L":-1,"1_L":2147483647,"1_1_ID":-2147483647,"1_1_AM":1})",
         {"Equipped:C x1"},
         "InventoryItemsSaver. Inventory 'Saved': \"0_L\" -1"},
        // A stack above its item's size would overflow the sums over stacks.
        {R"({"Rows":1,"0_L":1,"0_0_ID":11,"0_0_AM":2147483647})",
         {"Main:A x5"},
         "InventoryItemsSaver. Inventory 'Saved': A x2147483647"},
        // The grid has four cells: a fifth stack has nowhere to be.
        {R"({"Rows":1,"0_L":5,"0_0_ID":11,"0_0_AM":1,"0_1_ID":11,"0_1_AM":1,"0_2_ID":11,"0_2_AM":1,)"
         R"("0_3_ID":11,"0_3_AM":1,"0_4_ID":12,"0_4_AM":1})",
         {"Main:A x1", "Main:A x1", "Main:A x1", "Main:A x1"},
         "InventoryItemsSaver. Collection 'Main' of inventory 'Saved' has room for 4 stacks"},
        // The equipment writes its slot count even when every slot is empty.
        {R"({"Rows":2,"1_L":3})", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        // The log is shared by the cases, so a message from an earlier one could satisfy or spoil
        // the checks below.
        log.Clear();
        // The expected error lines contain this name.
        eng::Inventory inventory("Saved");
        eng::ItemCollection& main = *inventory.AddCollection("Main");
        inventory.AddEquipmentCollection("Equipped",
                                         {{"Head", nullptr}, {"Body", nullptr}, {"Feet", nullptr}});
        // Four cells give the main collection its limit of four single-cell stacks. The grid must
        // be bound before the load for that limit to apply.
        eng::ShapeGrid grid(2, 2);
        grid.Bind(&main);
        const auto map = dj::DictionaryJsonSerializer::DictionaryToJson(c.map);
        // A typing mistake in a map literal stops here instead of passing as a map that loads
        // nothing.
        ASSERT_TRUE(map.has_value());
        InventoryItemsSaver::LoadFromDictionary(&*map, inventory, registry);
        std::vector<std::string> loaded;
        // Collections are visited in the order they were added, so entries of Main come before
        // those of Equipped in the expected lists.
        for (std::size_t i = 0; i < inventory.CollectionCount(); ++i)
            for (const eng::ItemStack* stack : inventory.CollectionAt(i).Stacks())
                loaded.push_back(inventory.CollectionAt(i).Name() + ":" + stack->Item()->Name() + " x" +
                                 std::to_string(stack->Amount()));
        EXPECT_EQ(loaded, c.loaded);
        // A case with an expected error needs at least one line that starts with it, since the
        // full text goes on after the prefix. A case without one allows no error lines.
        const auto errors = log.Texts(eng::LogLevel::Error);
        if (c.error) {
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& text) {
                return text.starts_with(c.error);
            })) << ::testing::PrintToString(log.Texts());
        } else {
            EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        }
    }
}

}  // namespace
