/*
 * Exercises the main storage chest in the running game: its contents, its level table with locked
 * cells, the paid upgrade and the save section. An upgrade runs through `ChestUpgrader`, which
 * hands the price and a callback to a confirmation; the chest changes when that callback is called
 * and the player can pay. The fake confirmation keeps the callback, so a test decides when, or
 * after what, the player confirms. Level, keys and items are compared before and after.
 */
#include "Scripts/Game/Chests/MainStorageChest.h"

#include <functional>
#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Scripts/Game/Chests/ChestUpgrader.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemRegistry.h"
#include "tests/support/GameFixture.h"

namespace {

namespace dj = zenk::game::dictionary_json;

// Stands in for the buy-upgrade window: records what it was shown and confirms on request.
struct FakeConfirmation : game::IUpgradeConfirmation {
    std::vector<std::string> shown;
    std::function<void()> confirm;
    // Keeps the callback without running it, which lets a test look at the state between the
    // request and the confirm.
    void ShowUpgradeConfirmation(const std::vector<game::AmountItem>& ingredients, int keysPrice,
                                 game::BaseWindow*, std::function<void()> onConfirm) override {
        std::string line = std::to_string(keysPrice) + " keys";
        for (const game::AmountItem& item : ingredients)
            line += ", " + item.ItemDefinitionName() + " x" + std::to_string(item.Amount());
        shown.push_back(line);
        confirm = std::move(onConfirm);
    }
};

struct ChestFixture : testing_support::GameFixture {
    game::MainStorageChest* chest = nullptr;
    game::Player* player = nullptr;
    game::PlayerInventory* inventory = nullptr;

    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        chest = game->GetChestsSystem()->GetMainStorageChest();
        // A fatal failure in `SetUp` keeps the test body from running, so the tests can use the
        // chest without checking it again.
        ASSERT_NE(chest, nullptr);
        player = game->GetPlayer();
        inventory = player->Inventory();
    }
    const eng::ItemDefinition& Item(const char* name) {
        const eng::ItemDefinition* item = tw.world.Service<eng::ItemRegistry>().FindItem(name);
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }
    // Lists the stacks as text in the order of the collection, so comparisons cover the order of
    // the stacks as well as names and amounts.
    std::vector<std::string> ChestItems() const {
        std::vector<std::string> items;
        for (const eng::ItemStack* stack : chest->Collection()->Stacks())
            items.push_back(stack->Item()->Name() + " x" + std::to_string(stack->Amount()));
        return items;
    }
    // Every ingredient and key the whole level table asks for, carried.
    void GiveEverythingForAllUpgrades() {
        int keys = 0;
        for (const game::ChestUpgradeData& level : chest->Data()._upgrades) {
            keys += level._keysPrice;
            for (const game::AmountItem& item : level._ingredientItems)
                ASSERT_TRUE(inventory->TryAddItemToInventory({item.ItemDefinition(), item.Amount()}, false));
        }
        // Added as one sum. The total covers all levels, so a test that upgrades step by step can
        // pay each time without topping up.
        player->AddKeys(keys);
    }
};

TEST_F(ChestFixture, ANewGameLeavesExactlyTwoRubberInTheChest) {
    EXPECT_EQ(ChestItems(), (std::vector<std::string>{"Rubber x2"}));
    EXPECT_EQ(chest->LevelIndex(), 0);
    EXPECT_TRUE(chest->HasItem(Item("Rubber")));
    EXPECT_FALSE(chest->HasItem(Item("IronOre")));
}

// Checks the game's real level table for what the upgrade code relies on: each level opens more
// cells than the one before, costs keys and names items that exist.
TEST_F(ChestFixture, TheContentTableHasThreeLevelsThatOpenMoreCellsEachTime) {
    const auto& levels = chest->Data()._upgrades;
    ASSERT_GE(levels.size(), 3u);
    // Starts at 1 because level 0 is the state of a new chest, with no earlier level to compare
    // against.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(levels[i]._unlockedSlotsCount, levels[i - 1]._unlockedSlotsCount);
        EXPECT_GT(levels[i]._keysPrice, 0);
        for (const game::AmountItem& item : levels[i]._ingredientItems)
            EXPECT_NE(item.ItemDefinition(), nullptr);
    }
    // The last level has to open the whole grid, or some cells could never be used.
    EXPECT_EQ(levels.back()._unlockedSlotsCount, chest->ItemShapeGridData()->TotalSlotsCount());
}

TEST_F(ChestFixture, LockedCellsRefuseItemsUntilAnUpgradeOpensThem) {
    // The rubber of a new game would take up room, so it goes first and the unlocked cells are all
    // free.
    chest->RemoveAllItems();
    chest->Prepare();
    const int unlocked = chest->UnlockedSlotsCount();
    const int total = chest->ItemShapeGridData()->TotalSlotsCount();
    ASSERT_LT(unlocked, total);
    // Rubber lies on one cell and stacks; a stack per cell needs the stack limit, so count cells of stacks.
    int placed = 0;
    // One try per cell of the whole grid is more than enough to use up the unlocked part. A try
    // counts if the grid reports a free placement and the chest then really takes the item.
    for (int i = 0; i < total; ++i)
        placed += chest->ItemShapeGridData()->CountFreePlacements(Item("Glider"), 1) > 0 &&
                          chest->AddItem({&Item("Glider"), 1}) == 1
                      ? 1
                      : 0;
    // An item may cover several cells, so the number placed is multiplied by the cells of its
    // shape before it is compared with the unlocked count.
    const eng::ItemShape shape = chest->ItemShapeGridData()->ShapeOf(Item("Glider"));
    EXPECT_LE(placed * shape.CellCount(), unlocked);
    // Unlocked cells come first in the cell list, so everything from index `unlocked` onwards is
    // locked and must hold no stack.
    for (const eng::GridCell& cell :
         std::span(chest->ItemShapeGridData()->Cells()).subspan(static_cast<std::size_t>(unlocked)))
        EXPECT_EQ(cell.stack, nullptr);
}

// Climbs through every level with one confirmation per step and checks that exactly the price of
// that level is taken. After the last level a further upgrade is refused with a log line and the
// level stays.
TEST_F(ChestFixture, UpgradesThroughTheConfirmationToTheLastLevelThenRefuse) {
    GiveEverythingForAllUpgrades();
    FakeConfirmation confirmation;
    int successes = 0;
    std::vector<std::string> expectedShown;
    const int maxLevel = chest->MaxLevelIndex();
    for (int level = 1; level <= maxLevel; ++level) {
        SCOPED_TRACE(level);
        const game::ChestUpgradeData& next = chest->Data()._upgrades[static_cast<std::size_t>(level)];
        // Keys and items are noted before each step because the inventory carries the supplies for
        // all levels; what counts is the difference.
        const int keysBefore = player->Keys();
        std::vector<int> heldBefore;
        for (const game::AmountItem& item : next._ingredientItems)
            heldBefore.push_back(inventory->GetItemAmount(*item.ItemDefinition()));
        // Has to stay alive until the confirm below, since a confirm that comes after its upgrader
        // is gone does nothing.
        game::ChestUpgrader upgrader(&confirmation, player);
        upgrader.StartUpgradeChest(*chest, game->GetUI()->GetWindowsSystem()->GetInventoryWindow(),
                                   [&] { ++successes; });
        ASSERT_TRUE(confirmation.confirm);
        EXPECT_EQ(chest->LevelIndex(), level - 1) << "nothing happens before the confirm";
        confirmation.confirm();
        // Emptied so that the assertion in the next round cannot pass on the callback of this one.
        confirmation.confirm = nullptr;
        EXPECT_EQ(chest->LevelIndex(), level);
        EXPECT_EQ(chest->UnlockedSlotsCount(), next._unlockedSlotsCount);
        EXPECT_EQ(player->Keys(), keysBefore - next._keysPrice);
        for (std::size_t i = 0; i < next._ingredientItems.size(); ++i)
            EXPECT_EQ(inventory->GetItemAmount(*next._ingredientItems[i].ItemDefinition()),
                      heldBefore[i] - next._ingredientItems[i].Amount());
        // One success per level, so the running count equals the level just reached.
        EXPECT_EQ(successes, level);
    }
    EXPECT_FALSE(chest->IsUpgradeAvailable());
    chest->Upgrade();
    EXPECT_EQ(chest->LevelIndex(), maxLevel);
    EXPECT_TRUE(log.Contains(
        fmt::format("Can't upgrade chest. Already max level. level: {}. maxLevel: {}", maxLevel, maxLevel)));
}

// The price is checked when the player confirms, and both parts of it are needed. Each case
// supplies one part and withholds the other; level and keys have to stay as they were.
TEST_F(ChestFixture, AConfirmWithoutThePriceChangesNothing) {
    struct Case {
        const char* name;
        bool giveItems;
        bool giveKeys;
    };
    for (const Case& c : {Case{"no ingredients", false, true}, Case{"no keys", true, false}}) {
        SCOPED_TRACE(c.name);
        // Takes away what the start of the game or the previous case left, so that only the part
        // given below is present.
        inventory->RemoveAllItemsFromInventory();
        player->ConsumeKeys(player->Keys(), "test");
        // Entry 1 is the right one in both cases, because a refused upgrade leaves the chest at
        // level 0.
        const game::ChestUpgradeData& next = chest->Data()._upgrades[1];
        if (c.giveItems)
            for (const game::AmountItem& item : next._ingredientItems)
                ASSERT_TRUE(inventory->TryAddItemToInventory({item.ItemDefinition(), item.Amount()}, false));
        if (c.giveKeys) player->AddKeys(next._keysPrice);
        const int keys = player->Keys();
        FakeConfirmation confirmation;
        game::ChestUpgrader upgrader(&confirmation, player);
        bool succeeded = false;
        upgrader.StartUpgradeChest(*chest, nullptr, [&] { succeeded = true; });
        ASSERT_TRUE(confirmation.confirm);
        confirmation.confirm();
        EXPECT_EQ(chest->LevelIndex(), 0);
        EXPECT_FALSE(succeeded);
        // Matters most in the case without ingredients: the keys are there, but may not be spent
        // on an upgrade that does not happen.
        EXPECT_EQ(player->Keys(), keys);
    }
}

// The confirmation can outlive the upgrader that opened it, so its callback must notice that the
// upgrader is gone. The full price is in hand here, so a lack of keys or items cannot be what
// stops the upgrade.
TEST_F(ChestFixture, AConfirmAfterTheUpgraderIsGoneDoesNothing) {
    GiveEverythingForAllUpgrades();
    const int keys = player->Keys();
    FakeConfirmation confirmation;
    {
        game::ChestUpgrader upgrader(&confirmation, player);
        // The upgrader ends with this block, while the callback it handed over stays in the fake
        // confirmation.
        upgrader.StartUpgradeChest(*chest, nullptr, nullptr);
    }
    ASSERT_TRUE(confirmation.confirm);
    confirmation.confirm();
    EXPECT_EQ(chest->LevelIndex(), 0);
    EXPECT_EQ(player->Keys(), keys);
}

TEST_F(ChestFixture, TheSectionRoundTripsAndBadMapsLoadNeutrally) {
    GiveEverythingForAllUpgrades();
    // Called directly, without the confirmation, since this test just needs a level other than 0
    // to save.
    chest->Upgrade();
    ASSERT_EQ(chest->AddItem({&Item("IronOre"), 5}), 5);
    const dj::SaveMap saved = game->GetChestsSystem()->SaveToDictionary();
    const std::string json = dj::DictionaryJsonSerializer::DictionaryToJson(saved);
    EXPECT_NE(json.find("\"MainChest\""), std::string::npos);
    EXPECT_NE(json.find("\"Level\":1"), std::string::npos);

    // Emptied by hand first, so the null load is checked for resetting the level and for putting
    // nothing into the chest.
    chest->RemoveAllItems();
    game->GetChestsSystem()->LoadFromDictionary(nullptr);
    EXPECT_EQ(chest->LevelIndex(), 0);
    EXPECT_TRUE(ChestItems().empty());

    // The map was saved by value, so it still has the level and both stacks after the chest itself
    // was cleared.
    game->GetChestsSystem()->LoadFromDictionary(&saved);
    EXPECT_EQ(chest->LevelIndex(), 1);
    EXPECT_EQ(ChestItems(), (std::vector<std::string>{"Rubber x2", "IronOre x5"}));
    // Saving again must give the very same text, which also covers details the two checks above do
    // not look at.
    EXPECT_EQ(dj::DictionaryJsonSerializer::DictionaryToJson(game->GetChestsSystem()->SaveToDictionary()),
              json);

    // Given text, this overload of `DictionaryToJson` works the other way round and returns the
    // parsed map, or nothing if the text cannot be read.
    const auto broken = dj::DictionaryJsonSerializer::DictionaryToJson(R"({"MainChest":{"Level":99}})");
    ASSERT_TRUE(broken.has_value());
    game->GetChestsSystem()->LoadFromDictionary(&*broken);
    // A level beyond the table is brought down to the highest one, here from 99 to 2, and the log
    // names both numbers.
    EXPECT_EQ(chest->LevelIndex(), chest->MaxLevelIndex());
    EXPECT_TRUE(log.Contains("MainStorageChest. Level 99 is out of 0..2; 2 is used"));
}

// An index outside the table gives null, so a caller has to check the result. The log line carries
// the table's name to tell which data asset was asked.
TEST_F(ChestFixture, AWrongLevelIndexNamesTheTableInItsError) {
    EXPECT_EQ(chest->Data().GetUpgrade(7), nullptr);
    EXPECT_TRUE(
        log.Contains("ChestData 'MainChestData'. GetUpgrade. Wrong levelIndex. LevelIndex: 7. "
                     "MaxLevelIndex: 2"));
}

// The chest has no window of its own: opening it shows the inventory window, and the mode is what
// sets it apart from a plain look into the bag.
TEST_F(ChestFixture, OpeningTheChestShowsTheInventoryWindowInChestMode) {
    game->GetUI()->OpenMainStorageChest();
    game::InventoryWindow* window = game->GetUI()->GetWindowsSystem()->GetInventoryWindow();
    EXPECT_TRUE(window->IsShowing());
    EXPECT_EQ(window->Mode(), game::InventoryWindowShowingMode::Chest);
}

}  // namespace
