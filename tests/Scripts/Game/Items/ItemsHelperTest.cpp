/*
 * Checks the helpers that turn an item's raw attributes into game values: energy use, usable type,
 * passive effect, swim speed, name, description and icon. The tests change attributes on the
 * shared scene's items and then call the static helpers, which report failure by a false result,
 * the text "Error" or an empty icon name. Several failures are also matched by their log text.
 * Since the log is not cleared between steps, each step looks for a message of its own.
 */
#include "Scripts/Game/Items/ItemsHelper.h"

#include <gtest/gtest.h>

#include "engine/localization/Localization.h"
#include "tests/Scripts/Game/Inventory/InventoryTestScene.h"

namespace {

using ItemsHelperFixture = testing_support::InventoryScene;
using game::ItemsHelper;

TEST_F(ItemsHelperFixture, EnergyUseIsReducedByTheParameterAndAMissingValueLogs) {
    struct Case {
        float value;
        float reduction;
        float expected;
    };
    // The sign of the attribute does not matter: -10 and 10 both give 10 * (1 - 0.2) = 8. With a
    // reduction of 0.5, -4 gives 2.
    for (const Case& c : {Case{-10.0f, 0.2f, 8.0f}, Case{10.0f, 0.2f, 8.0f}, Case{-2.0f, 0.0f, 2.0f},
                          Case{-4.0f, 0.5f, 2.0f}}) {
        SCOPED_TRACE(c.value);
        flashlight->SetAttribute(eng::ItemAttribute::Float("EnergyUsingValue", c.value));
        // The scene's parameter already amounts to 0.2, so the bonus is only the difference to the
        // wanted reduction: 0 for 0.2, -0.2 for none and 0.3 for 0.5.
        container.SetBonus(game::ParameterType::ReduceEnergyConsumption, c.reduction - 0.2f, false);
        // Starts at a value that no case expects, so a helper that returned true without writing a
        // result would be noticed.
        float energy = -1.0f;
        EXPECT_TRUE(ItemsHelper::TryGetItemUsingEnergyAmount(*flashlight, container, energy));
        EXPECT_FLOAT_EQ(energy, c.expected);
    }
    float energy = -1.0f;
    EXPECT_FALSE(ItemsHelper::TryGetItemUsingEnergyAmount(*battery, container, energy));
    EXPECT_TRUE(log.Contains("GetItemUsingEnergyAmount. 'Battery'. Item not have use energy property."));
}

TEST_F(ItemsHelperFixture, UsableTypeAndPassiveEffectAreReadFromTheAttributes) {
    game::ItemUsableType type = game::ItemUsableType::NotSet;
    EXPECT_TRUE(ItemsHelper::TryGetItemUsableType(glider, type));
    EXPECT_EQ(type, game::ItemUsableType::Glider);
    // A missing attribute and a null item both give false, so callers need no null check before
    // asking for the usable type.
    EXPECT_FALSE(ItemsHelper::TryGetItemUsableType(ore, type));
    EXPECT_FALSE(ItemsHelper::TryGetItemUsableType(nullptr, type));
    game::ItemPassiveEffectType effect = game::ItemPassiveEffectType::None;
    EXPECT_TRUE(ItemsHelper::TryGetItemWithPassiveEffect(charm, effect));
    EXPECT_EQ(effect, game::ItemPassiveEffectType::IncreaseExperience);
    float speed = 0.0f;
    EXPECT_TRUE(ItemsHelper::TryGetItemSwimSpeed(*flipper, speed));
    EXPECT_FLOAT_EQ(speed, 1.0f);
}

TEST_F(ItemsHelperFixture, NamesComeFromTheTermsWithTheLevelWhenAsked) {
    eng::Localization localization;
    // The table is built in the test, so the expected names do not depend on the shipped
    // translations.
    ASSERT_TRUE(localization.LoadTableText(
        "en", R"({"format": 1, "terms": {"ItemName/Fins": "Fins", "Menu/Level": "Level",
                  "ItemDescription/Fins": "Swim faster."}})",
        "en.json"));
    flipper->SetAttribute(eng::ItemAttribute::String("LocalizationKey", "Fins"));
    flipper->SetAttribute(eng::ItemAttribute::Int("Level", 2));
    flipper->SetAttribute(eng::ItemAttribute::Icon("Icon", "Icons/Items/Fins"));
    // The level text is made of three parts: the item's name, the translated "Menu/Level" term and
    // the number from the Level attribute. Without the flag the Level attribute is ignored.
    EXPECT_EQ(ItemsHelper::GetItemName(localization, *flipper, true), "Fins Level 2");
    EXPECT_EQ(ItemsHelper::GetItemName(localization, *flipper, false), "Fins");
    EXPECT_EQ(ItemsHelper::GetItemDescription(localization, *flipper), "Swim faster.");
    EXPECT_EQ(ItemsHelper::GetItemIcon(*flipper), "Icons/Items/Fins");

    // The ore goes through three failures in turn: no key at all, an empty key, and a key that has
    // no term in the table. The order matters, because each SetAttribute call removes the cause of
    // the failure before it.
    EXPECT_EQ(ItemsHelper::GetItemName(localization, *ore, true), "Error");
    EXPECT_TRUE(log.Contains("No LocalizationKey attribute at item: Ore"));
    ore->SetAttribute(eng::ItemAttribute::String("LocalizationKey", ""));
    EXPECT_EQ(ItemsHelper::GetItemDescription(localization, *ore), "Error");
    EXPECT_TRUE(log.Contains("LocalizationKey is empty at item: Ore"));
    ore->SetAttribute(eng::ItemAttribute::String("LocalizationKey", "Ore"));
    EXPECT_EQ(ItemsHelper::GetItemName(localization, *ore, false), "Error");
    EXPECT_TRUE(log.Contains("Localization is empty for item: Ore"));
    // A missing icon gives an empty string and not "Error", unlike the name and the description.
    EXPECT_EQ(ItemsHelper::GetItemIcon(*ore), "");
    EXPECT_TRUE(log.Contains("No icon attribute at item: Ore"));
}

}  // namespace
