/*
 * Uses items through the player and checks three effects together: the meters, the number of items
 * left and the log. Each test puts stacks into the shared inventory scene, takes an ItemInfo from
 * one of them and hands it to UseItem. The first test runs a table of accepted and refused items,
 * while the other two settle which stack pays for the use when the same item lies in several
 * places.
 */
#include "Scripts/Game/Items/ItemUseProcessor.h"

#include <gtest/gtest.h>

#include "tests/Scripts/Game/Inventory/InventoryTestScene.h"

namespace {

using ItemUseFixture = testing_support::InventoryScene;

TEST_F(ItemUseFixture, AConsumableRestoresItsMeterWithTheBonusAndOneIsUsedUp) {
    // The first three numbers are the meters before the use and the next three those expected
    // after it. A null error means that the log is not checked for that case.
    struct Case {
        const char* name;
        eng::ItemDefinition* item;
        float foodBefore, waterBefore, healthBefore;
        float food, water, health;
        bool used;
        const char* error;
    };
    // A ration gives 20 + 5 = 25, so 50 becomes 75, while 90 would reach 115 and stops at 100. The
    // bandage gives 20 with its bonus included, from 50 to 70.
    const Case cases[] = {
        {"food: 20 and the eating bonus 5", ration, 50, 50, 50, 75, 50, 50, true, nullptr},
        {"food is not raised above its maximum", ration, 90, 50, 50, 100, 50, 50, true, nullptr},
        {"a full meter stays, the item is still used", ration, 100, 50, 50, 100, 50, 50, true, nullptr},
        {"water: 30 with no bonus", bottle, 50, 50, 50, 50, 80, 50, true, nullptr},
        {"healing adds the first-aid bonus", bandage, 50, 50, 50, 50, 50, 70, true, nullptr},
        {"a category below food is not food", candy, 50, 50, 50, 50, 50, 50, false,
         "UseItem. Item 'Candy' is not used"},
        {"no consumable value", ore, 50, 50, 50, 50, 50, 50, false,
         "UseItem. Attribute 'ConsumableValue' is not exist at item 'Ore'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the inventory first makes the case's item the only one in the main collection,
        // so Stacks()[0] below is certain to be its stack.
        inventory.RemoveAllItemsFromInventory();
        Main().Add(*c.item, 3);
        player.Food().SetupInitialValue(c.foodBefore);
        player.Water().SetupInitialValue(c.waterBefore);
        player.Health().SetupInitialValue(c.healthBefore);
        log.Clear();
        const eng::ItemInfo where = eng::ItemInfo::FromStack(*Main().Stacks()[0]);
        // Only the ore, which lacks the consumable value, is turned down here. Candy passes this
        // check and is still refused by UseItem because of its category, so a true result does not
        // promise that the use succeeds.
        EXPECT_EQ(itemUse.CanUseItem(c.item), c.item != ore);
        player.UseItem(where);
        EXPECT_FLOAT_EQ(player.Food().Value(), c.food);
        EXPECT_FLOAT_EQ(player.Water().Value(), c.water);
        EXPECT_FLOAT_EQ(player.Health().Value(), c.health);
        // Three were added, so a successful use leaves 2 and a refused one must cost nothing.
        EXPECT_EQ(inventory.GetItemAmount(*c.item), c.used ? 2 : 3);
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error)) << testing::PrintToString(log.Texts());
        }
    }
    itemUse.UseItem(nullptr, {});
    EXPECT_TRUE(log.Contains("UseItem. item is null"));
}

TEST_F(ItemUseFixture, OneItemIsTakenFromTheStackItWasUsedFrom) {
    // Opens one additional inventory, so that Additional(0) exists before it is filled.
    inventory.SetAvailableAdditionalInventoriesCount(1, {});
    Main().Add(*ration, 2);
    Additional(0).Add(*ration, 4);
    player.Food().SetupInitialValue(10.0f);
    // The main inventory holds rations too. The stack named by the ItemInfo must decide, so the
    // additional one drops from 4 to 3 and the main one stays at 2.
    player.UseItem(eng::ItemInfo::FromStack(*Additional(0).Stacks()[0]));
    EXPECT_EQ(Main().GetAmount(*ration), 2);
    EXPECT_EQ(Additional(0).GetAmount(*ration), 3);
}

TEST_F(ItemUseFixture, AnEquippedConsumableIsNeverEatenForFree) {
    ASSERT_TRUE(inventory.TryAddItemToEquipment({ration, 1}));
    player.Food().SetupInitialValue(10.0f);
    // Taken once and used for both calls below, so the second call still points at the equipped
    // stack although a carried ration exists by then.
    const eng::ItemInfo equipped = eng::ItemInfo::FromStack(*inventory.EquipmentCollection()->Stacks()[0]);
    player.UseItem(equipped);
    EXPECT_FLOAT_EQ(player.Food().Value(), 10.0f);
    EXPECT_EQ(inventory.GetEquippedItemAmount(*ration), 1);
    EXPECT_TRUE(log.Contains("UseItem. Item 'Ration' is not in the inventory"));

    // With one carried as well, that one is eaten and the equipped one stays.
    Main().Add(*ration, 1);
    player.UseItem(equipped);
    // 10 plus the ration's 25 gives 35, the effect of exactly one ration.
    EXPECT_FLOAT_EQ(player.Food().Value(), 35.0f);
    // GetItemAmount leaves equipment out: it reports 0 here while one ration is still equipped.
    EXPECT_EQ(inventory.GetItemAmount(*ration), 0);
    EXPECT_EQ(inventory.GetEquippedItemAmount(*ration), 1);
}

}  // namespace
