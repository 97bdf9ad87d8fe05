/*
 * Checks a collection made of named slots, each of which takes one category of item. The tests
 * fill, swap, force-load and empty the slots, and mostly compare the result as a list of item
 * names in slot order with "-" for an empty slot. The shared setup has two ring slots, so the
 * choice between several matching slots can be seen, and a category below Helmets, so that
 * matching down the category tree can be seen too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ShapeGrid.h"

namespace {

struct Equipment {
    // The registry comes first because the categories and items are made in it, and the slots come
    // last because they refer to the categories. Rings stack to 5, so a slot that takes a single
    // ring does so by its own rule, not because of the item's stack size.
    eng::ItemRegistry registry;
    const eng::ItemCategory* gear = registry.AddCategory("Gear");
    const eng::ItemCategory* helmets = registry.AddCategory("Helmets", gear);
    const eng::ItemCategory* fins = registry.AddCategory("Fins", gear);
    const eng::ItemCategory* rings = registry.AddCategory("Rings", gear);
    const eng::ItemCategory* food = registry.AddCategory("Food");
    const eng::ItemCategory* deepHelmets = registry.AddCategory("DeepHelmets", helmets);
    const eng::ItemDefinition& helmet = *registry.AddItem(1, "Helmet", helmets);
    const eng::ItemDefinition& deepHelmet = *registry.AddItem(2, "DeepHelmet", deepHelmets);
    const eng::ItemDefinition& flippers = *registry.AddItem(3, "Flippers", fins);
    const eng::ItemDefinition& ring = *registry.AddItem(4, "Ring", rings, 5);
    const eng::ItemDefinition& fish = *registry.AddItem(5, "Fish", food, 5);
    const eng::ItemDefinition& anyGear = *registry.AddItem(6, "Toolbelt", gear);
    eng::EquipmentSlotCollection slots{
        "Equipped", {{"Head", helmets}, {"Feet", fins}, {"LeftHand", rings}, {"RightHand", rings}}};
};

std::vector<std::string> SlotNames(const eng::EquipmentSlotCollection& slots) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < slots.SlotCount(); ++i) {
        const eng::ItemStack* stack = slots.StackInSlot(i);
        names.push_back(stack ? stack->Item()->Name() : "-");
    }
    return names;
}

TEST(InventoryEquipment, SlotsAcceptByCategoryAndFillEmptySlotsOnly) {
    Equipment e;
    struct Case {
        const eng::ItemDefinition* item;
        int amount;
        int canAdd;
        int added;
        std::vector<std::string> slots;
    };
    // The rows run on one collection, so each starts from what the rows above left. Three rings go
    // in as one although both hands are free: a call fills a single slot, and the second ring
    // needs a call of its own.
    const Case cases[] = {
        {&e.fish, 1, 0, 0, {"-", "-", "-", "-"}},                 // wrong category
        {&e.anyGear, 1, 0, 0, {"-", "-", "-", "-"}},              // the parent category is not enough
        {&e.deepHelmet, 1, 1, 1, {"DeepHelmet", "-", "-", "-"}},  // a category below the slot's
        {&e.helmet, 1, 0, 0, {"DeepHelmet", "-", "-", "-"}},      // slot taken: no implicit swap
        {&e.ring, 3, 1, 1, {"DeepHelmet", "-", "Ring", "-"}},     // one item per slot
        {&e.ring, 1, 1, 1, {"DeepHelmet", "-", "Ring", "Ring"}},
        {&e.ring, 1, 0, 0, {"DeepHelmet", "-", "Ring", "Ring"}},
        {&e.flippers, 0, 0, 0, {"DeepHelmet", "-", "Ring", "Ring"}},
        {&e.flippers, 1, 1, 1, {"DeepHelmet", "Flippers", "Ring", "Ring"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->Name());
        EXPECT_EQ(e.slots.CanAdd(*c.item, c.amount), c.canAdd);
        EXPECT_EQ(e.slots.Add(*c.item, c.amount), c.added);
        EXPECT_EQ(SlotNames(e.slots), c.slots);
    }
    // The stacks are the filled slots in slot order, whatever order they were filled in.
    std::vector<int> slotOfStack;
    for (const eng::ItemStack* stack : e.slots.Stacks()) slotOfStack.push_back(stack->Slot());
    EXPECT_EQ(slotOfStack, (std::vector<int>{0, 1, 2, 3}));
}

TEST(InventoryEquipment, TheSlotAnItemWouldGoToAndWhetherItIsTaken) {
    Equipment e;
    EXPECT_EQ(e.slots.FindSlotFor(e.fish), -1);
    EXPECT_FALSE(e.slots.HasItemAtSlotFor(e.fish));
    EXPECT_EQ(e.slots.FindSlotFor(e.ring), 2);
    EXPECT_FALSE(e.slots.HasItemAtSlotFor(e.ring));
    e.slots.AddToSlot(3, e.ring);
    // Slot 3 is filled and slot 2 still free, so the answer is the free one. Once both are taken
    // it is the first match, again 2, and only HasItemAtSlotFor tells the two situations apart.
    EXPECT_EQ(e.slots.FindSlotFor(e.ring), 2);
    EXPECT_FALSE(e.slots.HasItemAtSlotFor(e.ring));
    e.slots.Add(e.ring, 1);
    EXPECT_EQ(e.slots.FindSlotFor(e.ring), 2);
    EXPECT_TRUE(e.slots.HasItemAtSlotFor(e.ring));
    EXPECT_EQ(e.slots.AddToSlot(0, e.ring), 0);
    EXPECT_EQ(e.slots.AddToSlot(9, e.helmet), 0);
}

TEST(InventoryEquipment, ReplaceIsTheOneSwapAndHandsBackWhatWasThere) {
    Equipment e;
    std::vector<std::string> told;
    e.slots.ItemAddedEvent.Add(
        [&](const eng::ItemInfo& info) { told.push_back("added " + info.item->Name()); });
    e.slots.ItemRemovedEvent.Add(
        [&](const eng::ItemInfo& info) { told.push_back("removed " + info.item->Name()); });
    e.slots.CollectionChangedEvent.Add([&] { told.push_back("changed"); });
    e.slots.Add(e.helmet, 1);
    told.clear();

    eng::ItemInfo replaced;
    EXPECT_TRUE(e.slots.Replace(0, e.deepHelmet, replaced));
    EXPECT_EQ(replaced.item, &e.helmet);
    EXPECT_EQ(replaced.amount, 1);
    EXPECT_EQ(SlotNames(e.slots), (std::vector<std::string>{"DeepHelmet", "-", "-", "-"}));
    EXPECT_EQ(told, (std::vector<std::string>{"removed Helmet", "added DeepHelmet", "changed"}));

    // A refused swap clears the out value, which still held the helmet, and leaves the slot as it
    // was.
    EXPECT_FALSE(e.slots.Replace(0, e.fish, replaced));
    EXPECT_EQ(replaced.item, nullptr);
    // Filling an empty slot succeeds with nothing handed back, so the return value, not the item,
    // tells whether the call worked.
    EXPECT_TRUE(e.slots.Replace(1, e.flippers, replaced));
    EXPECT_EQ(replaced.item, nullptr);
    EXPECT_EQ(SlotNames(e.slots), (std::vector<std::string>{"DeepHelmet", "Flippers", "-", "-"}));
}

TEST(InventoryEquipment, SwapSlotsOnlyWhenEachItemFitsTheOtherSlot) {
    Equipment e;
    e.slots.AddToSlot(0, e.helmet);
    e.slots.AddToSlot(2, e.ring);
    EXPECT_FALSE(e.slots.SwapSlots(0, 1));  // a helmet on the feet
    EXPECT_FALSE(e.slots.SwapSlots(0, 2));
    EXPECT_TRUE(e.slots.SwapSlots(2, 3));
    EXPECT_EQ(SlotNames(e.slots), (std::vector<std::string>{"Helmet", "-", "-", "Ring"}));
    // A stack's slot number moves with it. Stacks leaves out empty slots, so the ring is at index
    // 1 there but lies in slot 3.
    EXPECT_EQ(e.slots.Stacks()[1]->Slot(), 3);
    EXPECT_FALSE(e.slots.SwapSlots(3, 7));
}

TEST(InventoryEquipment, ForcedLoadKeepsTheSavedSlotOrFindsAnotherOrOverflows) {
    Equipment e;
    eng::LogCapture log;
    eng::ItemCollection trash("Trash");
    e.slots.SetOverflowCollection(&trash);

    // A forced add keeps the whole amount in one slot, here 2, where Add would place a single
    // ring.
    EXPECT_EQ(e.slots.ForceIntoSlot(3, e.ring, 2).collection, &e.slots);
    EXPECT_EQ(e.slots.StackInSlot(3)->Amount(), 2);
    // A slot that no longer takes the item: the first one that does.
    const eng::ForcedAddResult second = e.slots.ForceIntoSlot(0, e.ring, 1);
    EXPECT_EQ(second.stack, e.slots.StackInSlot(2));
    // Both ring slots are taken by now, so this ring goes to the overflow collection; the fish
    // below goes there because no slot accepts food.
    const eng::ForcedAddResult third = e.slots.ForceIntoSlot(2, e.ring, 1);
    EXPECT_EQ(third.collection, &trash);
    EXPECT_TRUE(third.overflowed);
    const eng::ForcedAddResult fish = e.slots.ForceIntoSlot(1, e.fish, 4);
    EXPECT_EQ(fish.collection, &trash);
    EXPECT_EQ(SlotNames(e.slots), (std::vector<std::string>{"-", "-", "Ring", "Ring"}));
    EXPECT_EQ(trash.GetAmount(e.ring), 1);
    EXPECT_EQ(trash.GetAmount(e.fish), 4);
    EXPECT_EQ(log.Count("Inventory. 'Fish' x4 does not fit into 'Equipped' and goes to 'Trash'."), 1);
}

TEST(InventoryEquipment, RemovingEmptiesTheSlot) {
    Equipment e;
    e.slots.Add(e.ring, 1);
    e.slots.Add(e.ring, 1);
    // The ring in the later slot goes first, so slot 2 stays filled and slot 3 is free for the
    // next add.
    EXPECT_EQ(e.slots.Remove(e.ring, 1), 1);
    EXPECT_EQ(SlotNames(e.slots), (std::vector<std::string>{"-", "-", "Ring", "-"}));
    EXPECT_EQ(e.slots.Add(e.ring, 1), 1);
    e.slots.RemoveAll();
    EXPECT_EQ(SlotNames(e.slots), (std::vector<std::string>{"-", "-", "-", "-"}));
    EXPECT_EQ(e.slots.StackCount(), 0u);
}

TEST(InventoryEquipment, NeverLiesOnAGrid) {
    Equipment e;
    eng::LogCapture log;
    eng::ShapeGrid grid(2, 2);
    // A refused bind returns false, logs the reason and leaves the collection without a grid.
    EXPECT_FALSE(grid.Bind(&e.slots));
    EXPECT_EQ(e.slots.Grid(), nullptr);
    EXPECT_TRUE(log.Contains("Inventory. Collection 'Equipped' cannot lie on a shape grid."));
}

}  // namespace
