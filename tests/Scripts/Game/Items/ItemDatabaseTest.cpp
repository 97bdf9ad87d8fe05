/*
 * Loads the shipped Items.json through the engine's loader and checks that the rest of the game
 * can rely on what comes out. The first test walks the filled registry to count the kinds of items
 * and then looks up each item's terms in twelve language tables. The second starts the real game
 * scene and reads the registry that the world itself holds. The third goes through the raw text,
 * so that one enum value can be altered in memory and the refusal compared with the unaltered
 * load.
 */
#include "Scripts/Game/Items/ItemDatabase.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/Items/ItemUseProcessor.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "engine/content/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDatabaseLoader.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/localization/Localization.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::SourceDir;

// What the shipped item database must give the rest of the game.
TEST(ShippedItemDatabase, HoldsEveryKindTheGameReadsAndNamesEveryItemInEveryLanguage) {
    eng::ItemRegistry registry;
    eng::ItemDatabaseLoader loader(registry);
    // Fatal on failure, because each later check reads this registry. No enum types are given to
    // the loader here; the last test covers loading with them.
    ASSERT_TRUE(loader.LoadFile(SourceDir() / "content" / "items" / "Items.json"))
        << testing::PrintToString(loader.Errors());

    const eng::ItemCategory* equipment = registry.FindCategory("Equipment");
    ASSERT_NE(equipment, nullptr);
    for (const char* name : {"Food", "Water", "Medical", "Tools", "Resources", "Fish"})
        EXPECT_NE(registry.FindCategory(name), nullptr) << name;
    // The lookup has to be fatal here, since the next line dereferences the category to compare
    // its parent.
    for (const char* name : {"Fins", "OxygenTank"}) {
        ASSERT_NE(registry.FindCategory(name), nullptr) << name;
        EXPECT_EQ(registry.FindCategory(name)->Parent(), equipment) << name;
    }

    // A set collapses repeats, so it shows which usable types occur and not how often. Removing
    // the last item of one type, or adding an item with a value outside 1 to 9, breaks the
    // equality below.
    std::set<int> usableTypes;
    int consumables = 0, resources = 0, passive = 0, leveled = 0, multiCell = 0;
    const eng::ItemCategory* resourceCategory = registry.FindCategory("Resources");
    for (std::size_t i = 0; i < registry.ItemCount(); ++i) {
        const eng::ItemDefinition& item = registry.ItemAt(i);
        game::ItemUsableType type = game::ItemUsableType::NotSet;
        if (game::ItemsHelper::TryGetItemUsableType(&item, type)) usableTypes.insert(static_cast<int>(type));
        int value = 0;
        if (item.TryGetInt(game::ItemUseProcessor::UseAttributeName, value)) ++consumables;
        // Categories are compared by pointer, so an item in a category below Resources would not
        // count.
        if (item.Category() == resourceCategory) ++resources;
        if (item.HasAttribute("PassiveEffectValue")) ++passive;
        // The number read is thrown away: here and for the use attribute above, only the presence
        // of an integer attribute counts.
        if (item.TryGetInt("Level", value)) ++leveled;
        if (item.GetShape().CellCount() > 1) ++multiCell;
    }
    EXPECT_EQ(usableTypes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_GE(consumables, 3);
    EXPECT_GE(resources, 3);
    EXPECT_GE(passive, 1);
    EXPECT_GE(leveled, 2);
    EXPECT_GE(multiCell, 3);

    // A new Localization for each code keeps one language's terms from hiding a gap in another. An
    // item whose LocalizationKey is "Fins" needs both "ItemName/Fins" and "ItemDescription/Fins"
    // in each table.
    for (const char* code : {"en", "de", "fr", "es", "it", "pt", "id", "ru", "tr", "hi", "ja", "ko"}) {
        SCOPED_TRACE(code);
        eng::Localization localization;
        localization.SetContentRoot(SourceDir() / "content");
        ASSERT_TRUE(localization.LoadTables("localization", {code}));
        const eng::Localization::Table* table = localization.FindTable(code);
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->count("Menu/Level"));
        for (std::size_t i = 0; i < registry.ItemCount(); ++i) {
            std::string_view key;
            // The key is a precondition for the two lookups below, so an item without one ends the
            // test and is named in the message.
            ASSERT_TRUE(registry.ItemAt(i).TryGetString("LocalizationKey", key)) << registry.ItemAt(i).Name();
            EXPECT_TRUE(table->count("ItemName/" + std::string(key))) << key;
            EXPECT_TRUE(table->count("ItemDescription/" + std::string(key))) << key;
        }
    }
}

using testing_support::GameFixture;

TEST_F(GameFixture, TheGameSceneLoadsTheItemDatabaseAndWiresThePlayersInventory) {
    LoadScene();
    RunStartUp();
    const eng::ItemRegistry& registry = tw.world.Service<eng::ItemRegistry>();
    EXPECT_GE(registry.ItemCount(), 30u);
    // These are fragments of log messages, so one matching line from any part of the start-up
    // fails the test. The last fragment is the broadest and catches each message containing "is
    // not set".
    EXPECT_FALSE(log.Contains("ItemUseProcessor. Unknown item category"));
    EXPECT_FALSE(log.Contains("names the unknown category"));
    EXPECT_FALSE(log.Contains("is not set"));
}

// The game's enum table covers every enum the shipped file uses, and a value outside its enum is refused.
TEST(ShippedItemDatabase, EnumAttributesHoldValuesOfTheGamesEnums) {
    const std::filesystem::path path = SourceDir() / "content" / "items" / "Items.json";
    std::vector<std::string> errors;
    const std::optional<std::string> text = eng::content::ReadContentFile(path, errors);
    ASSERT_TRUE(text);
    {
        // The unaltered text must load with the enum types first. Otherwise the failure expected
        // further down could come from something other than the edited value.
        eng::ItemRegistry registry;
        eng::ItemDatabaseLoader loader(registry);
        loader.SetEnumTypes(game::ItemDatabase::ItemEnumTypes());
        EXPECT_TRUE(loader.LoadText(*text, "Items.json")) << testing::PrintToString(loader.Errors());
    }
    // The search text includes the line break and ten spaces of indentation, so reformatting
    // Items.json makes the lookup fail at the assertion below. Only the first match is replaced.
    const std::string usable = "\"enum\": \"ItemUsableType\",\n          \"value\": 1";
    const std::size_t at = text->find(usable);
    ASSERT_NE(at, std::string::npos);
    std::string broken = *text;
    // 999 lies outside the accepted range of 0 to 9, while the rest of the text stays as it was.
    // That is why exactly one error is expected.
    broken.replace(at, usable.size(), "\"enum\": \"ItemUsableType\",\n          \"value\": 999");
    eng::LogCapture log;
    eng::ItemRegistry registry;
    eng::ItemDatabaseLoader loader(registry);
    loader.SetEnumTypes(game::ItemDatabase::ItemEnumTypes());
    EXPECT_FALSE(loader.LoadText(broken, "Items.json"));
    ASSERT_EQ(loader.Errors().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the message must begin with the name passed to LoadText and the item's index.
    EXPECT_EQ(loader.Errors()[0].rfind("Items.json: items[", 0), 0u) << loader.Errors()[0];
    EXPECT_NE(loader.Errors()[0].find("].value: expected a value of ItemUsableType from 0 to 9"),
              std::string::npos)
        << loader.Errors()[0];
    // One bad value refuses the whole text: the valid items are not left behind in the registry
    // either.
    EXPECT_EQ(registry.ItemCount(), 0u);
}

}  // namespace
