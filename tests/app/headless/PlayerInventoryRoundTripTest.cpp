/*
 * Carries one player state through three runs of the executable and compares what comes out with
 * what went in. The fixture's in-process game is first brought to a chosen layout and written as
 * JSON to a temporary folder. The executable then imports that file, plays 130 frames and prints
 * its save. The three runs share one data directory, so their order is what moves the state along.
 * Meters that fall during play are compared with a tolerance, the inventory as exact text.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/inventory/ItemRegistry.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

// Passes false to keep stderr out of the returned text, where the UI scenario tests join the two:
// the printed save is parsed as JSON, and a log line in it would break that.
std::string RunUndersea(const std::string& arguments, int& exitCode) {
    const testing_support::ProgramRun run = testing_support::RunUndersea(arguments, false);
    exitCode = run.exitCode;
    return run.out;
}

struct RoundTrip : testing_support::GameFixture {
    testing_support::TempFolder folder{"undersea-inventory"};
    // Refers to the folder's path, so it must stay declared after folder: members are initialized
    // in declaration order.
    const std::filesystem::path& dir = folder.Path();
};

// A game played to a known state is saved, the executable restarts from that save, plays and quits; what
// it stores holds the same player.
TEST_F(RoundTrip, PlayerInventoryAndMetersSurviveARestartOfTheGame) {
    LoadScene();
    RunStartUp();
    PassStartGates();
    game::Player& player = *game->GetPlayer();
    game::PlayerInventory& inventory = *player.Inventory();
    const eng::ItemRegistry& items = tw.world.Service<eng::ItemRegistry>();
    auto item = [&](const char* name) { return items.FindItem(name); };
    // The lookups give pointers that are dereferenced below; this stops the test first if the item
    // data did not load.
    ASSERT_NE(item("Glider"), nullptr);
    // Room for the layout below: the new game's starting items are not part of it.
    inventory.RemoveAllItemsFromInventory();

    // Keys come first because the unlocks spend them. The additional inventory must likewise exist
    // before its slot 0 is unlocked and before the tuna goes into collection 0.
    player.AddKeys(20);
    player.UnlockInventorySlot();
    player.UnlockInventorySlot();
    inventory.AddAvailableAdditionalInventory();
    player.UnlockAdditionalInventorySlot(0);
    player.Health().SetupInitialValue(63.5f);
    player.Food().SetupInitialValue(120.0f);
    // Negative amounts drain the charges, so a restart that reset them to their starting values
    // would be noticed.
    player.ChangeItemEnergyAmount(game::ItemUsableType::Flashlight, -37.5f);
    player.ChangeItemEnergyAmount(game::ItemUsableType::Glider, -12.25f);
    ASSERT_TRUE(player.TryCollectItem(*item("Glider"), 1));
    ASSERT_TRUE(player.TryCollectItem(*item("CopperOre"), 14));
    ASSERT_TRUE(player.TryCollectItem(*item("Battery"), 3));
    ASSERT_TRUE(inventory.TryAddItemToInventory({item("DrillingRig"), 1}, false));
    ASSERT_TRUE(inventory.AdditionalInventoryCollections()[0]->Add(*item("Tuna"), 1) == 1);
    ASSERT_TRUE(inventory.TryAddItemToEquipment({item("FinsMk2"), 1}));
    ASSERT_TRUE(inventory.TryAddItemToEquipment({item("OxygenTank"), 1}));
    // The tank raised the oxygen maximum; a full meter stays full over water.
    EXPECT_FLOAT_EQ(player.Oxygen().MaxValue(), 185.0f);
    player.Oxygen().SetupInitialValue(185.0f);
    // The attributes raise the stamina maximum above a new game's 100: a full meter does not refill meanwhile.
    player.Stamina().SetupInitialValue(player.Stamina().MaxValue());
    ASSERT_EQ(inventory.Trash()->AddItemsToTrash({item("Salt"), 4}), 4);
    // A layout first fit would not choose: the batteries in the gap of the glider's shape.
    const eng::ItemStack& batteries = *inventory.InventoryCollection()->FindStack(*item("Battery"));
    ASSERT_TRUE(inventory.InventoryShapeGridData()->TryPlaceItemToPosition(
        eng::ItemInfo::FromStack(batteries), {1, 1}));

    const dj::SaveMap saved = game->SaveToDictionary();
    std::string json;
    dj::WriteJson(saved, json);
    const std::filesystem::path file = dir / "save.json";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the executable opens it.
    std::ofstream(file) << json;
    const std::string dataDir = "--data-dir '" + (dir / "data").string() + "'";
    int code = -1;
    RunUndersea("--import-save '" + file.string() + "' " + dataDir, code);
    ASSERT_EQ(code, 0);
    RunUndersea("--headless --frames 130 " + dataDir, code);
    ASSERT_EQ(code, 0);
    const std::string printed = RunUndersea("--print-save " + dataDir, code);
    ASSERT_EQ(code, 0) << printed;
    const auto document = dj::ReadJson(printed);
    ASSERT_TRUE(document.has_value()) << printed;
    const dj::SaveMap* after = DE::GetDictionary(document->TryGet<dj::SaveMap>(), "P");
    const dj::SaveMap* before = DE::GetDictionary(&saved, "P");
    ASSERT_NE(after, nullptr) << printed;

    // Shows that the restarted game really played and stored its progress; without this, an
    // untouched import would pass the comparisons below.
    EXPECT_GT(DE::GetInt(after, "Time", 0), DE::GetInt(before, "Time", 0));
    for (const char* key : {"Keys", "Level", "Deaths", "AfterDeaths", "IsDead"}) {
        SCOPED_TRACE(key);
        // The default of -1 makes a value lost in the restart differ from a saved count or flag.
        EXPECT_EQ(DE::GetInt(after, key, -1), DE::GetInt(before, key, -1));
    }
    // Comes to 20: 4 keys before the 20 added, less 1 and 2 for the two inventory slots and 1 for
    // the additional slot.
    EXPECT_EQ(DE::GetInt(after, "Keys", 0), 4 + 20 - 1 - 2 - 1);
    for (const char* key : {"Health", "FlashlightEnergy", "GliderEnergy", "StunGunEnergy"}) {
        SCOPED_TRACE(key);
        EXPECT_FLOAT_EQ(DE::GetFloat(after, key, -1), DE::GetFloat(before, key, -1));
    }
    // The needs may fall a little while the restarted game plays.
    for (const char* key : {"Oxygen", "Food", "Water", "Stamina"}) {
        SCOPED_TRACE(key);
        EXPECT_NEAR(DE::GetFloat(after, key, -1), DE::GetFloat(before, key, -1), 2.0f);
    }
    const dj::SaveMap* inventoryAfter = DE::GetDictionary(after, "Inventory");
    const dj::SaveMap* inventoryBefore = DE::GetDictionary(before, "Inventory");
    ASSERT_NE(inventoryAfter, nullptr);
    // Comparing the written text covers positions, amounts and key order at once, so a stack that
    // merely moved also fails.
    std::string jsonBefore, jsonAfter;
    dj::WriteJson(*inventoryBefore, jsonBefore);
    dj::WriteJson(*inventoryAfter, jsonAfter);
    EXPECT_EQ(jsonAfter, jsonBefore);
    EXPECT_EQ(DE::GetInt(inventoryAfter, "UnlockedSlots", 0), 2);
    EXPECT_EQ(DE::GetInt(inventoryAfter, "_AddiInventories", 0), 1);
    // The amount 4 is the salt put in the trash above.
    EXPECT_NE(jsonAfter.find(R"("Trash":{"Rows":1,"0_L":1,"0_0_ID":27,"0_0_AM":4})"), std::string::npos)
        << jsonAfter;
    EXPECT_NE(jsonAfter.find(R"("7_ID":12,"7_AM":3)"), std::string::npos) << jsonAfter;
}

}  // namespace
