/*
 * Plays the ways a game can begin again: a new game, continuing after death, and restarting with
 * the items lost. The tests first fill the real game scene with equipment, carried items, meters
 * and a death, then call the preparer or the game and check what was kept, reset or moved. Items
 * lost at a death go into a slot identified by the death time, which the system takes from a
 * replaceable clock. One test carries such a slot through a save into a second session, and the
 * last two check the sounds and start position of a new game.
 */
#include "Scripts/Game/NewGame/NewGamePreparer.h"

#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Chests/MainStorageChest.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/GameSaveLoader.h"
#include "engine/audio/Audio.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemRegistry.h"
#include "tests/support/GameFixture.h"

namespace {

// The real game scene past its start gates, holding what a played game would hold.
struct NewGameFixture : testing_support::GameFixture {
    // These pointers are borrowed from the running game and are null until SetUp has passed the
    // start gates.
    game::Player* player = nullptr;
    game::PlayerInventory* inventory = nullptr;
    game::NewGamePreparer* preparer = nullptr;

    // The order matters: the scene must be loaded before start-up can run, and the player,
    // inventory and preparer are fetched only once the gates are behind.
    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        player = game->GetPlayer();
        inventory = player->Inventory();
        preparer = game->GetNewGamePreparer();
    }
    const eng::ItemDefinition& Item(const char* name) {
        const eng::ItemDefinition* item = tw.world.Service<eng::ItemRegistry>().FindItem(name);
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }
    // Fins and a tank worn, ore and a glider carried.
    void GiveItems() {
        // Starts from nothing, so a repeated call gives the same four stacks instead of piling up;
        // the table of death times relies on this.
        inventory->RemoveAllItemsFromInventory();
        ASSERT_TRUE(inventory->TryAddItemToEquipment({&Item("Fins"), 1}));
        ASSERT_TRUE(inventory->TryAddItemToEquipment({&Item("OxygenTank"), 1}));
        ASSERT_TRUE(inventory->TryAddItemToInventory({&Item("CopperOre"), 7}, false));
        ASSERT_TRUE(inventory->TryAddItemToInventory({&Item("Glider"), 1}, false));
    }
    // Worn equipment is filtered out, because GetAllItems covers it as well; EquippedStacks counts
    // that part.
    std::vector<std::string> Carried() const {
        std::vector<std::string> items;
        for (const eng::ItemInfo& info : inventory->GetAllItems())
            if (inventory->IsCarriedCollection(info.collection))
                items.push_back(info.item->Name() + " x" + std::to_string(info.amount));
        return items;
    }
    std::vector<std::string> SlotItems(std::int64_t deathTime) const {
        std::vector<std::string> items;
        const eng::ItemCollection* slot = game->GetDeadLostItemsSystem()->GetItemsCollection(deathTime);
        // A time without a slot yields this marker, so it cannot be mistaken for a slot that
        // exists but is empty.
        if (!slot) return {"no slot"};
        for (const eng::ItemStack* stack : slot->Stacks())
            items.push_back(stack->Item()->Name() + " x" + std::to_string(stack->Amount()));
        return items;
    }
    // Counts stacks, not amounts: fins and a tank give 2.
    int EquippedStacks() const {
        std::vector<eng::ItemInfo> stacks;
        inventory->EquipmentCollection()->GetItemInfos(stacks);
        return static_cast<int>(stacks.size());
    }
};

TEST_F(NewGameFixture, ANewGameHoldsExactlyTheStartingItemsWhateverWasHeldBefore) {
    GiveItems();
    game::MainStorageChest* chest = game->GetChestsSystem()->GetMainStorageChest();
    ASSERT_NE(chest, nullptr);
    // Emptied first, so the chest holds only the ore; the new game must replace those 9 with its
    // own two pieces of Rubber.
    chest->RemoveAllItems();
    ASSERT_EQ(chest->AddItem({&Item("CopperOre"), 9}), 9);
    // The start-up scans one record already; a new game forgets it.
    ASSERT_FALSE(game->GetScanSystem()->ScannedObjectIds().empty());
    // Research of an earlier game, as a loaded save would leave it.
    const auto research = zenk::game::dictionary_json::DictionaryJsonSerializer::DictionaryToJson(
        R"({"ResearchedKeys":[2],"ResearchedValues":[1],"Watched":[2]})");
    ASSERT_TRUE(research.has_value());
    // Goes in through the normal load path, so both the researched stages and the watched recipes
    // are filled before the reset is checked.
    game->GetCraftSystem()->LoadFromDictionary(&*research);
    ASSERT_FALSE(game->GetCraftSystem()->ResearchedStagesRecords().empty());
    // Low meters and a dead player must not carry over: health 12 and food 3 both end at exactly
    // 100.
    player->Health().SetupInitialValue(12.0f);
    player->Food().SetupInitialValue(3.0f);
    player->SetDeadForTests(true);

    preparer->PrepareNewGame();

    EXPECT_EQ(Carried(), (std::vector<std::string>{"RationBar x3", "WaterBottle x3", "MedKit x1"}));
    EXPECT_EQ(EquippedStacks(), 0);
    std::vector<std::string> chestItems;
    for (const eng::ItemStack* stack : chest->Collection()->Stacks())
        chestItems.push_back(stack->Item()->Name() + " x" + std::to_string(stack->Amount()));
    EXPECT_EQ(chestItems, (std::vector<std::string>{"Rubber x2"}));
    EXPECT_TRUE(game->GetScanSystem()->ScannedObjectIds().empty());
    EXPECT_TRUE(game->GetCraftSystem()->ResearchedStagesRecords().empty());
    EXPECT_TRUE(game->GetCraftSystem()->WatchedRecordResearchedRecipeIds().empty());
    for (const game::PlayerParameter* meter : {&player->Health(), &player->Food(), &player->Water()})
        EXPECT_FLOAT_EQ(meter->Value(), 100.0f);
    EXPECT_FALSE(player->IsDead());
}

TEST_F(NewGameFixture, ContinuingAfterDeathKeepsTheItemsAndHalvesEveryMeter) {
    GiveItems();
    // The worn tank lifts the oxygen maximum, so half of it is not half of the others.
    const float oxygenMax = player->Oxygen().MaxValue();
    ASSERT_GT(oxygenMax, player->Health().MaxValue());
    // Starts under water, so the check for OverWater below proves that continuing changes the
    // gameplay type.
    game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::UnderWater, true);
    player->SetDeadForTests(true);

    preparer->ContinueGameAfterDeath();

    EXPECT_FLOAT_EQ(player->Health().Value(), player->Health().MaxValue() * 0.5f);
    // Uses the maximum read before the call; it still applies because continuing leaves the tank
    // on.
    EXPECT_FLOAT_EQ(player->Oxygen().Value(), oxygenMax * 0.5f);
    EXPECT_FLOAT_EQ(player->Food().Value(), player->Food().MaxValue() * 0.5f);
    EXPECT_FLOAT_EQ(player->Water().Value(), player->Water().MaxValue() * 0.5f);
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::OverWater);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"CopperOre x7", "Glider x1"}));
    EXPECT_EQ(EquippedStacks(), 2);
}

TEST_F(NewGameFixture, RestartingWithItemsLostMovesEverythingIntoALostItemsSlot) {
    GiveItems();
    game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::UnderWater, true);
    player->Health().SetupInitialValue(0.0f);
    player->SetDeadForTests(true);

    preparer->LostItemsAndStartGameAfterDeath();

    const auto* lost = game->GetDeadLostItemsSystem();
    // The whole loss shares a single slot, however many stacks were worn or carried.
    EXPECT_EQ(lost->GetActiveSlotsCount(), 1);
    ASSERT_FALSE(lost->DeathTimes().empty());
    // The equipment first, then the carried collections.
    EXPECT_EQ(SlotItems(lost->DeathTimes()[0]),
              (std::vector<std::string>{"Fins x1", "OxygenTank x1", "CopperOre x7", "Glider x1"}));
    EXPECT_TRUE(Carried().empty());
    EXPECT_EQ(EquippedStacks(), 0);
    // The maximum is read after the restart, with the equipment already gone. Health returns to
    // its maximum, while food and water start a quarter above theirs: a maximum of 100 would give
    // 125.
    EXPECT_FLOAT_EQ(player->Health().Value(), player->Health().MaxValue());
    EXPECT_FLOAT_EQ(player->Food().Value(), player->Food().MaxValue() * 1.25f);
    EXPECT_FLOAT_EQ(player->Water().Value(), player->Water().MaxValue() * 1.25f);
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::OverWater);
}

// With nothing to lose the death time is not recorded and no change is announced, yet the player
// is still revived.
TEST_F(NewGameFixture, ADeathWithNothingCarriedOrWornFillsNoSlot) {
    inventory->RemoveAllItemsFromInventory();
    player->SetDeadForTests(true);
    int changes = 0;
    game->GetDeadLostItemsSystem()->LostItemsChangedEvent.Add([&] { ++changes; });
    preparer->LostItemsAndStartGameAfterDeath();
    EXPECT_EQ(game->GetDeadLostItemsSystem()->GetActiveSlotsCount(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(player->IsDead());
}

TEST_F(NewGameFixture, TheOldestDeathGivesWayToTheNextOne) {
    namespace dj = zenk::game::dictionary_json;
    // Holds the stored death times before the restart and the list expected after it, place by
    // place.
    struct Case {
        const char* times;
        std::vector<std::int64_t> after;
    };
    // The smallest time is replaced, and the first one on a tie. As 0 marks a free slot and is
    // below a real time, free slots are used up first: 100, 50, 0 fills the third place, while
    // 100, 50, 70 gives up the 50. Equal times of 60 lose the first.
    const Case cases[] = {
        {R"({"Times":[100,50,0]})", {100, 50, 2000}},
        {R"({"Times":[100,50,70]})", {100, 2000, 70}},
        {R"({"Times":[0,0,0]})", {2000, 0, 0}},
        {R"({"Times":[60,60,60]})", {2000, 60, 60}},
    };
    auto* lost = game->GetDeadLostItemsSystem();
    // A fixed clock makes the new slot's time known, so the expected lists and the SlotItems
    // lookup can name 2000.
    lost->SetClock([] { return std::int64_t{2000}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        const auto map = dj::DictionaryJsonSerializer::DictionaryToJson(c.times);
        ASSERT_TRUE(map.has_value());
        // Resets the three times for each row; without it the slot filled by the previous row
        // would still be there.
        lost->LoadFromDictionary(&*map);
        GiveItems();
        int changes = 0;
        // Subscribed after the load and the item setup, so only notices from the restart itself
        // are counted.
        const auto subscription = lost->LostItemsChangedEvent.Add([&] { ++changes; });
        preparer->LostItemsAndStartGameAfterDeath();
        // The callback refers to changes, which ends with this round of the loop, so it must be
        // removed before the next round.
        lost->LostItemsChangedEvent.Remove(subscription);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(std::vector<std::int64_t>(lost->DeathTimes().begin(), lost->DeathTimes().end()), c.after);
        EXPECT_EQ(SlotItems(2000),
                  (std::vector<std::string>{"Fins x1", "OxygenTank x1", "CopperOre x7", "Glider x1"}));
    }
}

// One session of the game; the test hands the stored save from one to the next.
struct Session : NewGameFixture {
    // GoogleTest leaves this function pure virtual, so it needs a body before a fixture can be
    // created by hand inside a plain TEST.
    void TestBody() override {}
};

TEST(LostItemsSave, ARestartWithTheItemsLostComesBackAtTheNextStart) {
    const std::int64_t deathTime = 4102444800;  // past 2038: the time needs its 64 bits
    const std::vector<std::string> items{"Fins x1", "OxygenTank x1", "CopperOre x7", "Glider x1"};
    std::string saved;
    {
        // The block ends this session before the next one starts; the saved string is all that
        // passes between them.
        Session first;
        // Called by hand, because GoogleTest runs SetUp only for the fixtures it creates itself.
        first.SetUp();
        first.GiveItems();
        first.game->GetDeadLostItemsSystem()->SetClock([=] { return deathTime; });
        first.game->LostItemsAndStartGameAfterDeath();
        ASSERT_EQ(first.SlotItems(deathTime), items);
        first.game->QuickSave();
        saved = first.tw.store.GetString(game::GameSaveLoader::ProgressSaveKey, "");
        ASSERT_FALSE(saved.empty());
    }
    Session next;
    // The save must be in the store before start-up, which reads it. SetUp is not used here, since
    // it would run start-up before the text could be stored.
    next.tw.store.SetString(game::GameSaveLoader::ProgressSaveKey, saved);
    next.LoadScene();
    next.RunStartUp();
    // Filled in by hand in place of SetUp, because Carried() reads this pointer.
    next.inventory = next.game->GetPlayer()->Inventory();
    const auto* lost = next.game->GetDeadLostItemsSystem();
    EXPECT_EQ(std::vector<std::int64_t>(lost->DeathTimes().begin(), lost->DeathTimes().end()),
              (std::vector<std::int64_t>{deathTime, 0, 0}));
    // The two places holding 0 count as free, so one slot is active.
    EXPECT_EQ(lost->GetActiveSlotsCount(), 1);
    EXPECT_EQ(next.SlotItems(deathTime), items);
    EXPECT_TRUE(next.Carried().empty());
}

TEST_F(NewGameFixture, TheNewGameSoundsComeAtTheirDelaysAfterTheGateChain) {
    auto& recorder = tw.world.Service<eng::Audio>().Recorder();
    // Drops the sounds already recorded during the start gates, so the search finds only those of
    // this activation.
    recorder.Clear();
    const std::int64_t start = tw.Frame();
    game->ActivateGameplay(true);
    // -1 means not heard yet, so each variable keeps the first frame in which its clip appears,
    // counted from the activation.
    std::int64_t effectAt = -1, messageAt = -1;
    // 256 frames are 4 seconds, enough to pass the later sound at 2.5 seconds; a clip that never
    // plays leaves -1 and fails the check.
    for (int i = 0; i < 64 * 4; ++i) {
        Frames(1);
        for (const auto& voice : recorder.Voices()) {
            if (voice.clip == "NewGameEffect" && effectAt < 0) effectAt = tw.Frame() - start;
            if (voice.clip == "NewGameMessage" && messageAt < 0) messageAt = tw.Frame() - start;
        }
    }
    // 0.5 s and 2.5 s at 64 frames a second.
    EXPECT_EQ(effectAt, 32);
    EXPECT_EQ(messageAt, 160);
}

TEST_F(NewGameFixture, TheNewGameEndsWithTheSurfaceBodyAtTheStartPoint) {
    eng::SceneObject* start = tw.world.Find("World/StartPosition");
    ASSERT_NE(start, nullptr);
    // Moved before the activation, which reads the point when it places the body.
    start->GetTransform().SetPosition({12.0f, 0.5f, -7.0f});
    game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::UnderWater, true);
    game->ActivateGameplay(true);
    // No frame is run in between, so the body must be placed and the gameplay type switched by the
    // time ActivateGameplay returns.
    auto* body = game->GetPlayerCharacterSystem()->OverWaterCharacter();
    EXPECT_EQ(body->Object().GetTransform().Position(), eng::Vector3(12.0f, 0.5f, -7.0f));
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::OverWater);
}

}  // namespace
