/*
 * Checks item collections: how much they take, how they remove, what they tell their listeners and
 * how they list their stacks. The usual pattern builds a collection, makes a change and compares
 * the amounts of its stacks in order, since that order decides which stack is filled or emptied
 * next. The notification tests record events as text lines and compare the whole list, so a
 * missing, doubled or misplaced event fails. The enumeration test relies on the allocation counter
 * from the test support.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/inventory/Inventory.h"
#include "engine/inventory/ItemCollection.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ShapeGrid.h"
#include "tests/engine/inventory/InventoryTestSupport.h"

namespace {

using inventory_test::Amounts;

// Metal and stone hold 10 to a stack and knives 1; the amounts expected below rest on these sizes.
struct Items {
    eng::ItemRegistry registry;
    const eng::ItemCategory* resources = registry.AddCategory("Resources");
    const eng::ItemDefinition& metal = *registry.AddItem(1, "Metal", resources, 10);
    const eng::ItemDefinition& stone = *registry.AddItem(2, "Stone", resources, 10);
    const eng::ItemDefinition& knife = *registry.AddItem(3, "Knife", resources, 1);
};

TEST(InventoryCollection, HowMuchAndAddFillStacksUpToTheirLimits) {
    struct Case {
        const char* name;
        std::vector<int> metalStacks;  // made before, in this order
        int stoneStacksFirst;          // stacks of another item in front of them
        int stackLimit;
        int request;
        int expected;
        std::vector<int> after;  // every stack's amount after Add
    };
    // A stack limit of 0 means no limit. With {4, 9} and 7 asked, the first stack takes 6 and the
    // second 1, giving {10, 10}. With two stone stacks and a limit of 3, one new metal stack is
    // left, so 10 of the 15 go in.
    const Case cases[] = {
        {"empty, several new stacks", {}, 0, 0, 25, 25, {10, 10, 5}},
        {"tops up the open stack first", {7}, 0, 0, 5, 5, {10, 2}},
        {"tops up every open stack in order", {4, 9}, 0, 0, 7, 7, {10, 10}},
        {"full collection takes nothing", {10, 10}, 0, 2, 1, 0, {10, 10}},
        {"open room only, when stacks are at the limit", {4, 9}, 0, 2, 10, 7, {10, 10}},
        {"limit counts other items' stacks", {}, 2, 3, 15, 10, {10, 10, 10}},
        {"limit reached by other items", {}, 2, 2, 5, 0, {10, 10}},
        {"nothing asked", {3}, 0, 0, 0, 0, {3}},
        {"negative asked", {3}, 0, 0, -4, 0, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Items items;
        eng::ItemCollection collection("Main");
        for (int i = 0; i < c.stoneStacksFirst; ++i) collection.ForceAdd(items.stone, 10);
        for (int amount : c.metalStacks) collection.ForceAdd(items.metal, amount);
        collection.SetStackLimit(c.stackLimit);
        // CanAdd is asked first and must name the very amount Add then takes, which also shows
        // that asking uses up no room.
        EXPECT_EQ(collection.CanAdd(items.metal, c.request), c.expected);
        EXPECT_EQ(collection.Add(items.metal, c.request), c.expected);
        EXPECT_EQ(Amounts(collection), c.after);
    }
}

TEST(InventoryCollection, ItemsOfStackSizeOneNeverShareAStack) {
    Items items;
    eng::ItemCollection collection("Main");
    collection.SetStackLimit(3);
    EXPECT_EQ(collection.CanAdd(items.knife, 5), 3);
    EXPECT_EQ(collection.Add(items.knife, 5), 3);
    EXPECT_EQ(Amounts(collection), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(collection.GetAmount(items.knife), 3);
}

TEST(InventoryCollection, GridSpaceLimitsHowMuchNewStacksTake) {
    Items items;
    eng::ItemCollection collection("Main");
    eng::ShapeGrid grid(3, 1);
    ASSERT_TRUE(grid.Bind(&collection));
    // No stack limit is set, so the three cells are the bound. An item without a shape takes one
    // cell, which gives 3 x 10 = 30.
    EXPECT_EQ(collection.CanAdd(items.metal, 50), 30);
    collection.Add(items.metal, 2);
    collection.Add(items.stone, 1);
    // 8 more on the open metal stack, one free cell for a new stack of 10.
    EXPECT_EQ(collection.CanAdd(items.metal, 50), 18);
    EXPECT_EQ(collection.Add(items.metal, 50), 18);
    EXPECT_EQ(Amounts(collection), (std::vector<int>{10, 1, 10}));
    EXPECT_EQ(collection.CanAdd(items.metal, 1), 0);
    // The grid is full, yet the stone stack of 1 still has room for 9.
    EXPECT_EQ(collection.CanAdd(items.stone, 20), 9);
}

TEST(InventoryCollection, RemovalsByStackByItemAndByAmount) {
    struct Case {
        const char* name;
        int op;  // 0: by item and amount, 1: from stack `stack`, 2: by info (stack lies elsewhere)
        int stack;
        int amount;
        int removed;
        std::vector<int> after;
    };
    // Each row starts from {10, 10, 3}. Removing 14 by amount empties the 3 and one 10 and takes
    // the last 1 from the first stack, leaving {9}. Removal from one stack stops there, so asking
    // 5 of the stack of 3 gives 3.
    const Case cases[] = {
        {"by amount takes the last stacks first", 0, 0, 5, 5, {10, 8}},
        {"by amount empties stacks on the way", 0, 0, 14, 14, {9}},
        {"by amount takes what there is", 0, 0, 40, 23, {}},
        {"from one stack", 1, 0, 4, 4, {6, 10, 3}},
        {"from one stack, not beyond it", 1, 2, 5, 3, {10, 10}},
        {"an info from elsewhere removes by item", 2, 0, 4, 4, {10, 9}},
        {"nothing asked", 0, 0, 0, 0, {10, 10, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Items items;
        eng::ItemCollection collection("Main");
        eng::ItemCollection elsewhere("Other");
        collection.Add(items.metal, 20);
        collection.ForceAdd(items.metal, 3);
        elsewhere.Add(items.metal, 10);
        int removed = 0;
        if (c.op == 0) removed = collection.Remove(items.metal, c.amount);
        if (c.op == 1)
            removed =
                collection.RemoveFromStack(eng::ItemInfo::FromStack(*collection.Stacks()[c.stack], c.amount));
        if (c.op == 2) {
            const eng::ItemInfo info = eng::ItemInfo::FromStack(*elsewhere.Stacks()[0], c.amount);
            // The info points to a stack of the other collection, so removal by stack finds
            // nothing here. Removal by info goes by the item instead and takes 3 + 1 from the end.
            EXPECT_EQ(collection.RemoveFromStack(info), 0);
            removed = collection.Remove(info);
        }
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(Amounts(collection), c.after);
        EXPECT_EQ(Amounts(elsewhere), std::vector<int>{10});
    }
}

TEST(InventoryCollection, AReferenceToARemovedStackNeverReachesItsSuccessor) {
    Items items;
    eng::ItemCollection collection("Main");
    collection.Add(items.metal, 4);
    const eng::ItemInfo old = eng::ItemInfo::FromStack(*collection.Stacks()[0]);
    EXPECT_TRUE(collection.ContainsStack(old));
    EXPECT_EQ(collection.RemoveFromStack(old), 4);

    // The new stack reuses the old object, so only the serial tells them apart.
    collection.Add(items.metal, 6);
    // Asserts the reuse itself, since with a new address the checks below could pass without the
    // serial.
    ASSERT_EQ(collection.Stacks()[0], old.stack);
    EXPECT_FALSE(collection.ContainsStack(old));
    EXPECT_EQ(collection.RemoveFromStack(old), 0);
    EXPECT_EQ(Amounts(collection), std::vector<int>{6});
    // By item it still removes, as callers of Remove(info) expect.
    EXPECT_EQ(collection.Remove(old), 4);
    EXPECT_EQ(Amounts(collection), std::vector<int>{2});
}

TEST(InventoryCollection, InventoryFindsCollectionsByNameInAFixedOrder) {
    eng::LogCapture log;
    eng::Inventory inventory("Player");
    eng::ItemCollection* main = inventory.AddCollection("Main");
    eng::EquipmentSlotCollection* equipped =
        inventory.AddEquipmentCollection("Equipped", {{"Head", nullptr}});
    ASSERT_NE(main, nullptr);
    ASSERT_NE(equipped, nullptr);
    // A name already taken gives null and a log entry and adds nothing: the count below stays 2.
    EXPECT_EQ(inventory.AddCollection("Main"), nullptr);
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              std::vector<std::string>{"Inventory. 'Player' has a collection 'Main' already."});

    EXPECT_EQ(inventory.FindCollection("Main"), main);
    EXPECT_EQ(inventory.FindCollection("Equipped"), equipped);
    EXPECT_EQ(inventory.FindCollection("Trash"), nullptr);
    EXPECT_EQ(inventory.FindEquipmentCollection("Equipped"), equipped);
    // Main exists but is a plain collection, so the lookup for equipment does not return it.
    EXPECT_EQ(inventory.FindEquipmentCollection("Main"), nullptr);
    EXPECT_EQ(inventory.CollectionCount(), 2u);
    EXPECT_EQ(&inventory.CollectionAt(1), equipped);
    EXPECT_EQ(inventory.IndexOf(*main), 0);
    EXPECT_EQ(main->Owner(), &inventory);
}

// Writes what the collection tells its listeners, one line per notification.
struct Recorder {
    std::vector<std::string> lines;
    // The listeners keep the addresses of this recorder and of the collection, so neither may move
    // or go away while the collection can still notify.
    void Watch(eng::ItemCollection& collection) {
        collection.ItemAddedEvent.Add([this, &collection](const eng::ItemInfo& info) {
            lines.push_back(
                fmt::format("{} added {} x{}", collection.Name(), info.item->Name(), info.amount));
        });
        collection.ItemRemovedEvent.Add([this, &collection](const eng::ItemInfo& info) {
            lines.push_back(
                fmt::format("{} removed {} x{}", collection.Name(), info.item->Name(), info.amount));
        });
        collection.CollectionChangedEvent.Add(
            [this, &collection] { lines.push_back(collection.Name() + " changed"); });
    }
};

TEST(InventoryNotifications, EachChangeIsToldOnce) {
    Items items;
    eng::ItemCollection collection("Main");
    collection.SetStackLimit(3);
    Recorder recorder;
    recorder.Watch(collection);

    collection.Add(items.metal, 30);  // three stacks, one change
    collection.Add(items.metal, 1);   // full: no change
    // {10, 10, 10} loses 12 from the end and becomes {10, 8}. That is one line though two stacks
    // were touched, whereas RemoveAll tells each stack, so two metal stacks of 8 give two lines
    // there.
    collection.Remove(items.metal, 12);
    collection.Remove(items.stone, 3);  // none there: no change
    collection.Add(items.stone, 4);
    collection.RemoveFromStack(eng::ItemInfo::FromStack(*collection.Stacks()[0], 2));
    collection.RemoveAll();
    collection.RemoveAll();  // empty: no change
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{
                                  "Main added Metal x30",
                                  "Main changed",
                                  "Main removed Metal x12",
                                  "Main changed",
                                  "Main added Stone x4",
                                  "Main changed",
                                  "Main removed Metal x2",
                                  "Main changed",
                                  "Main removed Metal x8",
                                  "Main removed Metal x8",
                                  "Main removed Stone x4",
                                  "Main changed",
                              }));
}

TEST(InventoryNotifications, BulkScopeHoldsThemBackAndTellsOneChange) {
    Items items;
    eng::Inventory inventory("Player");
    eng::ItemCollection& main = *inventory.AddCollection("Main");
    eng::ItemCollection& other = *inventory.AddCollection("Other");
    eng::ItemCollection& quiet = *inventory.AddCollection("Quiet");
    Recorder recorder;
    recorder.Watch(main);
    recorder.Watch(other);
    recorder.Watch(quiet);
    {
        // A scope on the inventory covers its collections, and the end of the nested scope must
        // release nothing while this one is open.
        eng::BulkChangeScope bulk(inventory);
        main.Add(items.metal, 5);
        {
            eng::BulkChangeScope nested(main);
            main.Remove(items.metal, 2);
            main.ForceAdd(items.stone, 3);
        }
        EXPECT_TRUE(recorder.lines.empty());
        other.Add(items.stone, 1);
        other.RemoveAll();
        EXPECT_TRUE(recorder.lines.empty());
    }
    // The added and removed events are dropped, not told late. Other ends up empty again and is
    // still told as changed, while Quiet was never touched and says nothing.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"Main changed", "Other changed"}));

    recorder.lines.clear();
    { eng::BulkChangeScope bulk(main); }
    // A scope with no change inside ends silently, and the next change is told in full again.
    EXPECT_TRUE(recorder.lines.empty());
    main.Add(items.metal, 1);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"Main added Metal x1", "Main changed"}));
}

TEST(InventoryNotifications, AListenerMayChangeTheCollectionItIsToldAbout) {
    Items items;
    eng::ItemCollection collection("Main");
    int added = 0;
    collection.ItemAddedEvent.Add([&](const eng::ItemInfo& info) {
        // Reacts to the first add only, so 5 become 4 and the stone added later is left alone.
        if (++added == 1) collection.Remove(*info.item, 1);
    });
    collection.Add(items.metal, 5);
    EXPECT_EQ(Amounts(collection), std::vector<int>{4});
    // Removing a stone would call this listener again and add another stone, so RemoveAll must not
    // go on to stacks added while it runs. One metal stack is removed here, which leaves exactly
    // one stone.
    collection.ItemRemovedEvent.Add([&](const eng::ItemInfo&) { collection.Add(items.stone, 1); });
    collection.RemoveAll();
    // Each stone added while emptying is one the loop did not know about.
    EXPECT_EQ(collection.GetAmount(items.metal), 0);
    EXPECT_EQ(collection.GetAmount(items.stone), 1);
}

TEST(InventoryEnumeration, FillsTheCallersBufferWithoutAllocating) {
    Items items;
    eng::ItemCollection collection("Main");
    collection.Add(items.metal, 25);
    collection.Add(items.stone, 4);
    collection.Add(items.knife, 1);

    std::array<eng::ItemInfo, 8> buffer{};
    std::vector<eng::ItemInfo> kept;
    // Room reserved beforehand, which clear() keeps, lets the vector be filled without growing.
    kept.reserve(16);
    std::size_t count = 0;
    std::size_t fewer = 0;
    std::int64_t allocations = 0;
    {
        inventory_test::AllocationCounter counter;
        count = collection.GetItemInfos(buffer);
        // The return value is the number of stacks, not of entries written: it is 5 although only
        // 2 fit, so a caller can tell that the buffer was too small.
        fewer = collection.GetItemInfos(std::span(buffer).first(2));
        kept.clear();
        collection.GetItemInfos(kept);
        // Read before any EXPECT runs, so that allocations made by the test framework stay out of
        // the count.
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(fewer, 5u);
    ASSERT_EQ(kept.size(), 5u);
    const int expectedAmounts[] = {10, 10, 5, 4, 1};
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buffer[i].amount, expectedAmounts[i]);
        EXPECT_EQ(buffer[i].stack, collection.Stacks()[i]);
        EXPECT_EQ(buffer[i].collection, &collection);
        EXPECT_TRUE(collection.ContainsStack(buffer[i]));
        EXPECT_EQ(kept[i].stack, buffer[i].stack);
    }
    EXPECT_EQ(buffer[4].item, &items.knife);
}

}  // namespace
