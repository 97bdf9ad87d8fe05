/*
 * Checks the player's inventory as a whole: adding, removing and searching across its collections,
 * equipment bonuses, trash, slot purchases, collecting, charging and saving. The carried part is
 * the main collection followed by the additional ones the player owns, and that order decides
 * where items go and where they are taken from. Equipment and trash are kept apart from it and are
 * asked through their own methods. Tests with a table of cases reuse one fixture, so they reset
 * its state at the start of each case.
 */
#include "Scripts/Game/Inventory/PlayerInventory.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/Scripts/Game/Inventory/InventoryTestScene.h"

namespace {

using InventoryFixture = testing_support::InventoryScene;
using game::ItemUsableType;
using game::ParameterType;

// A collection is asked for the whole amount and passed over if it cannot take it. The amount is
// not split, even when the free cells together would be enough.
TEST_F(InventoryFixture, AddIsAllOrNothingIntoTheFirstCarriedCollectionThatTakesTheWholeAmount) {
    // Main has 6 open cells, additional ones 12 each; single-cell pebbles do not stack.
    struct Case {
        const char* name;
        // How many additional inventories the player owns; the amounts in main, first and second
        // are the totals after the attempt.
        int owned;
        int amount;
        bool added;
        int main, first, second;
    };
    // Each case starts with 1 of 6 cells used in main and 2 of 12 in the first additional, leaving
    // 5 and 10 free. An amount of 8 therefore passes main and makes 2 + 8 = 10 in the first. An
    // amount of 11 passes both and goes to the empty second one, provided it is owned.
    const Case cases[] = {
        {"fits the main collection", 1, 5, true, 6, 2, 0},
        {"5 free in main, 10 in the first additional: 8 go there whole", 1, 8, true, 1, 10, 0},
        {"12 fit nowhere whole: nothing is added", 1, 12, false, 1, 2, 0},
        {"an additional inventory not owned takes nothing", 0, 8, false, 1, 2, 0},
        {"the second owned additional takes what the first cannot", 2, 11, true, 1, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inventory.RemoveAllItemsFromInventory();
        Main().Add(*pebble, 1);
        Additional(0).Add(*pebble, 2);
        inventory.SetAvailableAdditionalInventoriesCount(c.owned, {});
        const eng::ItemInfo info{pebble, c.amount};
        // The question comes before the attempt, so the two answers must agree and asking must not
        // add anything; otherwise the totals below would be off.
        EXPECT_EQ(inventory.CanAddItemToInventory(info), c.added);
        EXPECT_EQ(inventory.TryAddItemToInventory(info, false), c.added);
        EXPECT_EQ(Main().GetAmount(*pebble), c.main);
        EXPECT_EQ(Additional(0).GetAmount(*pebble), c.first);
        EXPECT_EQ(Additional(1).GetAmount(*pebble), c.second);
    }
}

TEST_F(InventoryFixture, RemovalWalksTheCarriedCollectionsAndPrefersTheInfosOwnStack) {
    inventory.SetAvailableAdditionalInventoriesCount(2, {});
    Main().Add(*ore, 2);
    Additional(0).Add(*ore, 2);
    Additional(1).Add(*ore, 4);
    EXPECT_EQ(inventory.GetItemAmount(*ore), 8);
    // Takes 2 from main, 2 from the first additional and the last 1 from the second, which keeps 3
    // of its 4.
    EXPECT_EQ(inventory.RemoveItemFromInventory(*ore, 5), 5);
    EXPECT_EQ(Main().GetAmount(*ore), 0);
    EXPECT_EQ(Additional(0).GetAmount(*ore), 0);
    EXPECT_EQ(Additional(1).GetAmount(*ore), 3);

    // The stack lies in additional 1; the main collection's stack of the same item stays.
    Main().Add(*ore, 6);
    // The info carries its stack and an amount of 2, so the removal goes to that stack first: 3 -
    // 2 = 1, and the 6 in main are not touched.
    const eng::ItemInfo found = eng::ItemInfo::FromStack(*Additional(1).Stacks()[0], 2);
    EXPECT_EQ(inventory.RemoveItemFromInventory(found), 2);
    EXPECT_EQ(Main().GetAmount(*ore), 6);
    EXPECT_EQ(Additional(1).GetAmount(*ore), 1);

    // What is asked beyond what is held is not removed and not an error.
    EXPECT_EQ(inventory.RemoveItemFromInventory(*ore, 20), 7);
    log.Clear();
    // Removing through an info with nothing held returns 0 and writes a log line. The log was
    // cleared just before, so the line comes from this call.
    EXPECT_EQ(inventory.RemoveItemFromInventory(eng::ItemInfo{ore, 1}), 0);
    EXPECT_TRUE(log.Contains("Item not removed: Ore"));
}

TEST_F(InventoryFixture, AnAdditionalInventoryNotOwnedIsIgnoredButEmptiedByRemoveAll) {
    Additional(1).Add(*ore, 3);
    // With one additional inventory owned, only index 0 is carried. The 3 ore at index 1 exist but
    // are invisible to the queries and the removal below.
    inventory.SetAvailableAdditionalInventoriesCount(1, {});
    EXPECT_FALSE(inventory.HasItem(*ore));
    EXPECT_EQ(inventory.GetItemAmount(*ore), 0);
    EXPECT_EQ(inventory.RemoveItemFromInventory(*ore, 3), 0);
    EXPECT_EQ(inventory.GetAllItems().size(), 0u);
    int changes = 0;
    // Subscribed after the setup, so the count covers only what RemoveAllItemsFromInventory
    // raises.
    inventory.InventoryItemsChangedEvent.Add([&] { ++changes; });
    inventory.RemoveAllItemsFromInventory();
    EXPECT_TRUE(Additional(1).IsEmpty());
    EXPECT_EQ(changes, 1);  // unowned collections still tell the carried inventory's listeners
    int counted = 0;
    inventory.AdditionalInventoriesCountChangedEvent.Add([&] { ++counted; });
    // Raises the owned count from 1 to 2 and must tell its listeners once.
    inventory.AddAvailableAdditionalInventory();
    EXPECT_EQ(inventory.AvailableAdditionalInventoriesCount(), 2);
    EXPECT_EQ(counted, 1);
}

TEST_F(InventoryFixture, EquipmentGivesItsBonusesAndSearchesFindItLast) {
    EXPECT_TRUE(inventory.TryAddItemToEquipment({flipper, 1}));
    EXPECT_TRUE(equipment.TryAddToEmptySlot({tank, 1}));
    // The equipment's change event recalculates the player's bonuses.
    EXPECT_FLOAT_EQ(player.GetParameterValue(ParameterType::OxygenAmount), 150.0f);
    EXPECT_FLOAT_EQ(player.GetParameterValue(ParameterType::SwimSpeed), 5.5f);
    EXPECT_EQ(inventory.GetEquippedItemAmount(*tank), 1);
    EXPECT_EQ(inventory.GetEquippedItem(*fins).item, flipper);
    // Equipped items are not part of the carried amount, although the same tank was just counted
    // by GetEquippedItemAmount.
    EXPECT_EQ(inventory.GetItemAmount(*tank), 0);

    // An equipped flashlight (in the slot that takes anything) counts as held, after every carried one.
    EXPECT_TRUE(inventory.TryAddItemToEquipment({flashlight, 1}));
    EXPECT_TRUE(equipment.HasAnyItemAtSlot(*tank));
    // The flipper, the first tank and the flashlight fill the three slots, so a second tank has
    // nowhere to go.
    EXPECT_FALSE(equipment.TryAddToEmptySlot({tank, 1}));
    EXPECT_TRUE(inventory.HasItemUsableTypeInInventory(ItemUsableType::Flashlight));
    EXPECT_EQ(inventory.GetUsableItemInInventory(ItemUsableType::Flashlight).collection,
              inventory.EquipmentCollection());
    // The search limited to carried collections does not see the equipped flashlight. An amount of
    // 0 is how it reports that nothing was found.
    EXPECT_EQ(inventory.GetUsableItemInCarriedCollections(ItemUsableType::Flashlight).amount, 0);
    Main().Add(*flashlight, 1);
    // Now that main holds a flashlight too, the carried one is returned ahead of the equipped one.
    EXPECT_EQ(inventory.GetUsableItemInInventory(ItemUsableType::Flashlight).collection, &Main());
    EXPECT_EQ(inventory.GetUsableItemInInventory(ItemUsableType::Radar).amount, 0);
    // Flipper, tank, the equipped flashlight and the carried one: GetAllItems includes the
    // equipment.
    EXPECT_EQ(inventory.GetAllItems().size(), 4u);

    EXPECT_TRUE(inventory.RemoveItemFromEquipment(*tank));
    // Taking the tank off removes its 50 again, which shows that the bonus is recalculated and not
    // just added up.
    EXPECT_FLOAT_EQ(player.GetParameterValue(ParameterType::OxygenAmount), 100.0f);
}

// One charm is carried and one equipped, and both count: 0.25 + 0.25 = 0.5. The broken charm has
// the same effect type but no value, so it adds nothing to the sum and is reported in the log.
TEST_F(InventoryFixture, PassiveEffectsAddUpOncePerStackAndAMissingValueLogs) {
    Main().Add(*charm, 1);
    EXPECT_TRUE(inventory.TryAddItemToEquipment({charm, 1}));
    EXPECT_FLOAT_EQ(inventory.GetItemsPassiveEffectValue(game::ItemPassiveEffectType::IncreaseExperience),
                    0.5f);
    Main().Add(*brokenCharm, 1);
    EXPECT_FLOAT_EQ(inventory.GetItemsPassiveEffectValue(game::ItemPassiveEffectType::IncreaseExperience),
                    0.5f);
    EXPECT_TRUE(log.Contains("Item. Attribute 'PassiveEffectValue' is not exist at item 'BrokenCharm'"));
}

TEST_F(InventoryFixture, TrashTellsWhetherItHoldsItems) {
    std::vector<bool> told;
    trash.TrashItemsChangedEvent.Add([&](bool holds) { told.push_back(holds); });
    EXPECT_FALSE(trash.HasItemsInTrash());
    EXPECT_EQ(trash.AddItemsToTrash({ore, 15}), 15);
    EXPECT_TRUE(trash.HasItemsInTrash());
    EXPECT_EQ(inventory.GetItemAmount(*ore), 0);  // the trash is not carried
    trash.RemoveItemsFromTrash();
    EXPECT_FALSE(trash.HasItemsInTrash());
    // Emptying raises once per stack: 15 ore lie in two stacks.
    EXPECT_EQ(told, (std::vector<bool>{true, true, false}));
}

TEST_F(InventoryFixture, SlotPricesRunOneToTwelveAndSpendTheKeys) {
    // Brings the keys to exactly 100 whatever the player starts with, which is enough for the 78
    // that twelve slots cost.
    player.AddKeys(100 - player.Keys());
    int spent = 0;
    for (int price = 1; price <= 12; ++price) {
        SCOPED_TRACE(price);
        // The price is read before the purchase, because buying a slot raises it by one for the
        // next.
        EXPECT_EQ(inventory.NextUnlockSlotPrice(), price);
        player.UnlockInventorySlot();
        spent += price;
        EXPECT_EQ(player.Keys(), 100 - spent);
    }
    EXPECT_EQ(inventory.UnlockedSlotsCount(), 12);
    EXPECT_EQ(spent, 78);

    // Too few keys: an error and nothing changes.
    player.ConsumeKeys(player.Keys(), "test");
    log.Clear();
    inventory.SetAvailableAdditionalInventoriesCount(1, {});
    player.UnlockAdditionalInventorySlot(0);
    EXPECT_TRUE(log.Contains("Not enough keys to unlock slot"));
    EXPECT_EQ(inventory.GetUnlockedSlotsCount(0), 0);
    // One key is enough because an additional inventory has its own price run starting at 1,
    // although twelve main slots have been sold.
    player.AddKeys(1);
    player.UnlockAdditionalInventorySlot(0);
    EXPECT_EQ(inventory.GetUnlockedSlotsCount(0), 1);
    EXPECT_EQ(inventory.GetNextUnlockSlotPrice(0), 2);
    EXPECT_EQ(player.Keys(), 0);

    // Bad indexes.
    player.AddKeys(10);
    // Index 1 is configured but not owned, so the purchase is refused. Index 2 does not exist at
    // all, and its price query answers 99 and logs; -1 answers 0 slots.
    player.UnlockAdditionalInventorySlot(1);
    EXPECT_TRUE(log.Contains("Wrong additionalInventoryIndex: 1. AvailableAdditionalInventoriesCount: 1"));
    EXPECT_EQ(inventory.GetNextUnlockSlotPrice(2), 99);
    EXPECT_TRUE(log.Contains("Wrong additionalInventoryIndex: 2. _unlockedSlotsCounts: 2"));
    EXPECT_EQ(inventory.GetUnlockedSlotsCount(-1), 0);
    // None of the bad indexes may cost keys.
    EXPECT_EQ(player.Keys(), 10);
}

TEST_F(InventoryFixture, LockedCellsAreTheLastOfTheGridAndTakeNoItem) {
    // A 6 x 4 additional grid with 3 unlocked slots refuses its last 9 cells.
    inventory.SetAvailableAdditionalInventoriesCount(1, std::vector<int>{3});
    game::PlayerInventoryItemShapeGridData& grid = *inventory.AdditionalShapeGridData(0);
    // 24 cells with 12 open from the start and 3 unlocked leave 24 - 15 = 9 locked.
    EXPECT_EQ(grid.LockedSlotsCount(), 9);
    for (int index = 0; index < grid.CellCount(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(grid.IsInventorySlotUnlocked(grid.ToPosition(index)), index < 15);
    }
    // The locked cells also limit the collection: of 20 single-cell pebbles only 15 would fit.
    EXPECT_EQ(Additional(0).CanAdd(*pebble, 20), 15);
    EXPECT_EQ(Additional(0).Add(*pebble, 1), 1);
    const eng::ItemInfo stack = eng::ItemInfo::FromStack(*Additional(0).Stacks()[0]);
    // Cell 15 is the first locked one and cell 14 the last open one, so the two placements test
    // both sides of the border.
    EXPECT_FALSE(grid.TryPlaceItemToPosition(stack, grid.ToPosition(15)));
    EXPECT_TRUE(grid.TryPlaceItemToPosition(stack, grid.ToPosition(14)));
    // A 2 x 2 block cannot reach across the lock line.
    EXPECT_FALSE(grid.CanPlace({block, 1}, {grid.ToPosition(8), 0}));
    EXPECT_TRUE(grid.CanPlace({block, 1}, {grid.ToPosition(2), 0}));
}

// The second helping is not added at once but after a delay, so the test has to advance frames to
// see it.
TEST_F(InventoryFixture, CollectingAddsAllOrNothingAndLuckAddsTheSameAgainLater) {
    // The draw is scripted so that the first collection stays at 7 and is not doubled.
    random.PushFloat(1.0f);
    EXPECT_TRUE(player.TryCollectItem(*ore, 7));
    EXPECT_EQ(inventory.GetItemAmount(*ore), 7);
    EXPECT_FALSE(player.TryCollectItem(*pebble, 7));  // six open cells
    EXPECT_EQ(inventory.GetItemAmount(*pebble), 0);

    container.SetBonus(ParameterType::CollectDoubleItemChance, 1.0f, false);
    // With the chance raised by 1, a draw of 0.5 grants the double.
    random.PushFloat(0.5f);
    EXPECT_TRUE(player.TryCollectItem(*ore, 3));
    EXPECT_EQ(inventory.GetItemAmount(*ore), 10);
    // The extra 3 must still be missing after 0.5 seconds and be there about 0.2 seconds later: 10
    // becomes 13.
    Seconds(0.5f);
    EXPECT_EQ(inventory.GetItemAmount(*ore), 10);
    Seconds(0.2f);
    EXPECT_EQ(inventory.GetItemAmount(*ore), 13);
}

// Charging takes one battery of the matching kind from the carried collections and fills the
// energy to 100. If there is none, the energy stays where it was and nothing is used up.
TEST_F(InventoryFixture, ChargingUsesOneCarriedBatteryNeverAnEquippedOne) {
    struct Case {
        const char* name;
        ItemUsableType type;
        // A null carried or equipped item means that the case has none; the checks below test for
        // null before they dereference.
        eng::ItemDefinition* carried;
        int carriedAmount;
        eng::ItemDefinition* equipped;
        float energyAfter;
        int carriedAfter;
    };
    const Case cases[] = {
        {"a stack of three loses one", ItemUsableType::Flashlight, battery, 3, nullptr, 100.0f, 2},
        {"the stun gun takes batteries too", ItemUsableType::StunGun, battery, 1, nullptr, 100.0f, 0},
        {"the glider takes glider batteries", ItemUsableType::Glider, gliderBattery, 2, nullptr, 100.0f, 1},
        {"the glider does not take batteries", ItemUsableType::Glider, battery, 2, nullptr, 40.0f, 2},
        {"an equipped battery is not used", ItemUsableType::Flashlight, nullptr, 0, battery, 40.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Carried items and equipment are emptied separately, so a battery from the previous case
        // cannot be used in this one.
        inventory.RemoveAllItemsFromInventory();
        inventory.EquipmentCollection()->RemoveAll();
        if (c.carried) Main().Add(*c.carried, c.carriedAmount);
        if (c.equipped) {
            ASSERT_TRUE(inventory.TryAddItemToEquipment({c.equipped, 1}));
        }
        // The energy belongs to the player and survives the emptying above, so the change is
        // worked out from the current value. After a case that ended at 100 it is 40 - 100 = -60.
        player.ChangeItemEnergyAmount(c.type, 40.0f - player.GetItemEnergyAmount(c.type));
        player.ChargeItemEnergy(c.type);
        EXPECT_FLOAT_EQ(player.GetItemEnergyAmount(c.type), c.energyAfter);
        if (c.carried) {
            // The count afterwards proves that one battery was used, not the whole stack, and that
            // a failed charge used none.
            EXPECT_EQ(inventory.GetItemAmount(*c.carried), c.carriedAfter);
        }
        if (c.equipped) {
            EXPECT_EQ(inventory.GetEquippedItemAmount(*c.equipped), 1);
        }
    }
}

TEST_F(InventoryFixture, SaveMapKeepsItsKeyOrderAndLoadsBack) {
    // One additional inventory is owned, but unlocked counts are given for both, which shows that
    // the two are saved independently.
    inventory.SetAvailableAdditionalInventoriesCount(1, std::vector<int>{2, 5});
    player.AddKeys(3);
    player.UnlockInventorySlot();
    Main().Add(*ore, 12);
    Additional(0).Add(*block, 1);
    // This collection is not owned, and yet its items and layout are expected among the saved
    // keys.
    Additional(1).Add(*pebble, 2);
    ASSERT_TRUE(inventory.TryAddItemToEquipment({flipper, 1}));
    trash.AddItemsToTrash({bottle, 2});
    const auto map = inventory.SaveToDictionary();
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.key);
    // The map is a sequence, so comparing the keys as a vector fixes their order as well as their
    // names.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"UnlockedSlots", "UnlockedSlotsCounts", "_AddiInventories",
                                        "Inventory", "InventoryShape", "Trash", "TrashShape", "Inventory_0",
                                        "InventoryShape_0", "Inventory_1", "InventoryShape_1"}));

    // The state is cleared after saving so that the checks below can only pass through the load.
    inventory.RemoveAllItemsFromInventory();
    inventory.EquipmentCollection()->RemoveAll();
    trash.RemoveItemsFromTrash();
    inventory.SetUnlockedSlotsCount(0);
    auto withoutSecond = map;
    // The map is copied before the key is removed. The ore added next differs from the saved
    // pebbles, so it shows whether the load touched that collection.
    withoutSecond.Remove("Inventory_1");
    Additional(1).Add(*ore, 1);
    inventory.LoadFromDictionary(&withoutSecond);
    EXPECT_EQ(inventory.UnlockedSlotsCount(), 1);
    // The count for the second inventory is restored even though its items are missing from the
    // map and it is not owned.
    EXPECT_EQ(inventory.GetUnlockedSlotsCount(1), 5);
    EXPECT_EQ(inventory.AvailableAdditionalInventoriesCount(), 1);
    EXPECT_EQ(Main().GetAmount(*ore), 12);
    EXPECT_EQ(Additional(0).GetAmount(*block), 1);
    EXPECT_EQ(Additional(1).GetAmount(*ore), 1);  // absent: left as it was
    // No key is named after the equipment, but the flipper must come back with the rest.
    EXPECT_EQ(inventory.GetEquippedItemAmount(*flipper), 1);
    EXPECT_TRUE(trash.HasItemsInTrash());
}

}  // namespace
