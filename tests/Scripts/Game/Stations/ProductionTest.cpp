/*
 * Exercises a drilling rig's production on a single rig, without loading the game scene. RigScene
 * gives the rig a price database and callbacks that read and change plain fields, so a test sets
 * the player's side, drives the rig, then reads the fields and the recorded calls back. The usual
 * path is PostStartGame, after which the first workshop has a working slot, then Build, then
 * Seconds to let time pass. Whatever shapes the start, such as the time reduction or a loaded
 * save, has to be in place before PostStartGame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game/Stations/DrillingRig.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "tests/support/TestWorld.h"

namespace production_test {
namespace {

namespace dj = zenk::game::dictionary_json;
using game::ProductionSlotState;

// One rig over a stand-in player: items by name, keys, a room for produced items and what was asked of the
// interface.
struct RigScene {
    // Members are initialised in declaration order and rig is created inside this world, so tw has
    // to stay above rig.
    testing_support::TestWorld tw;
    eng::LogCapture log;
    game::DrillingRig& rig = tw.world.CreateObject("Rig").AddComponent<game::DrillingRig>();
    const eng::ItemDefinition* titanium = nullptr;
    const eng::ItemDefinition* copper = nullptr;
    // Share of the production time taken off: 0.15 turns 600 seconds into 510.
    float reduce = 0.0f;
    int titaniumHeld = 0;
    int keys = 0;
    // How many more produced items the player accepts; tryAddItem counts it down and refuses at 0.
    int room = 10;
    int produced = 0;
    // Calls in the order the rig made them, so a test can compare the sequence as well as the
    // arguments. Only removals, key spending, the keys window and events are recorded.
    std::vector<std::string> calls;

    // The prices are for extra slots, as the first slot comes with the workshop: by default the
    // second costs 5 keys and the third 10.
    explicit RigScene(std::vector<int> slotPrices = {5, 10}) {
        auto& items = tw.world.Service<eng::ItemRegistry>();
        titanium = items.AddItem(1, "TitaniumOre", nullptr, 10);
        copper = items.AddItem(2, "CopperOre", nullptr, 10);
        rig.SetOutputItem(copper);
        // Two costs allow two further workshops beside the first: 3 titanium for the second, 6 for
        // the third.
        game::ProductionDatabase database(
            {game::EntityCost({game::AmountItem(*titanium, 3)}), game::EntityCost({game::AmountItem(*titanium, 6)})},
            std::move(slotPrices));
        rig.SetProductionDatabase(std::move(database));
        game::FactoryServices services;
        // The callbacks capture this and read the fields at the moment of the call. A test can
        // therefore change a field at any time, but a scene must not be copied or moved, or they
        // would still point at the old one.
        services.reduceTime = [this] { return reduce; };
        services.itemAmount = [this](const eng::ItemDefinition& item) { return &item == titanium ? titaniumHeld : 0; };
        services.removeItem = [this](const eng::ItemDefinition& item, int amount) {
            calls.push_back(fmt::format("remove {} x{}", item.Name(), amount));
            if (&item == titanium) titaniumHeld -= amount;
        };
        services.tryAddItem = [this](const eng::ItemDefinition&) {
            if (room <= 0) return false;
            --room;
            ++produced;
            return true;
        };
        services.keys = [this] { return keys; };
        // Nothing here stops keys from going below zero; comparing the price with the keys held is
        // left to the rig.
        services.consumeKeys = [this](int count, std::string_view placement) {
            keys -= count;
            calls.push_back(fmt::format("consume {} {}", count, placement));
        };
        services.openBuyKeysWindow = [this](int count, const std::string& placement) {
            calls.push_back(fmt::format("keys window {} {}", count, placement));
        };
        services.logGameEvent = [this](std::string_view action, std::string_view value) {
            calls.push_back(fmt::format("event {} {}", action, value));
        };
        rig.SetServices(std::move(services));
    }
    game::Workshop& First() { return rig.GetWorkshop(0); }
    game::ProductionSlot& Slot(int workshop, int slot) { return rig.GetWorkshop(workshop).Slot(slot); }
    void Build() {
        // Replaces the rig's own callbacks just before building: the first one answers true, which
        // lets TryBuild succeed, and the other two stay empty.
        rig.SetRigServices({[] { return true; }, {}, {}});
        rig.TryBuild();
    }
    void Seconds(int count) {
        for (int i = 0; i < count; ++i) rig.PerSecondProcess();
    }
    std::string Save() const {
        std::string json;
        dj::WriteJson(rig.SaveToDictionary(), json);
        return json;
    }
    void Load(const char* json) {
        const std::optional<dj::SaveValue> value = dj::ReadJson(json);
        // A fatal assertion leaves only this helper, so after a failed parse the rig keeps its
        // state and the calling test runs on.
        ASSERT_TRUE(value && value->TryGet<dj::SaveMap>()) << json;
        rig.LoadFromDictionary(value->TryGet<dj::SaveMap>());
    }
};

// The expected time is 600 * (1 - reduce), for example 600 * 0.5 = 300. A full reduction gives 0
// seconds, yet the slot still starts as Working.
TEST(ProductionTest, TheProductionTimeFollowsReduceDrillingTime) {
    struct Case {
        float reduce;
        int time;
    };
    const Case cases[] = {{0.0f, 600}, {0.15f, 510}, {0.5f, 300}, {1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reduce);
        RigScene s;
        // Set before PostStartGame, because the slot gets its time when it starts.
        s.reduce = c.reduce;
        s.rig.PostStartGame();
        ASSERT_EQ(s.rig.WorkshopsCount(), 1);
        ASSERT_EQ(s.First().SlotsCount(), 1);
        EXPECT_EQ(s.Slot(0, 0).State(), ProductionSlotState::Working);
        EXPECT_EQ(s.Slot(0, 0).LeftTime(), c.time);
    }
}

TEST(ProductionTest, ASlotFinishesOnItsLastTickAndOnlyWhileTheRigIsBuilt) {
    RigScene s;
    s.rig.PostStartGame();
    s.Seconds(50);  // unbuilt: nothing moves
    EXPECT_EQ(s.Slot(0, 0).LeftTime(), 600);
    s.Build();
    int finished = 0;
    s.rig.SlotFinishedEvent.Add([&](game::Workshop&, game::ProductionSlot&) { ++finished; });
    // 599 of 600 ticks leave one second, which pins the finish to the tick that brings the time to
    // 0.
    s.Seconds(599);
    EXPECT_EQ(s.Slot(0, 0).State(), ProductionSlotState::Working);
    EXPECT_EQ(s.Slot(0, 0).LeftTime(), 1);
    s.Seconds(1);
    EXPECT_EQ(s.Slot(0, 0).State(), ProductionSlotState::Finished);
    EXPECT_EQ(finished, 1);
    s.Seconds(10);  // a finished slot waits for its item to be collected
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(s.Slot(0, 0).LeftTime(), 0);
}

// The cut is half of the whole production, 300 seconds, and not half of what is left: 301 becomes
// 1, and 100 stops at 0 instead of -200.
TEST(ProductionTest, ASpeedUpTakesHalfTheTimeAndNeverBelowZero) {
    struct Case {
        int leftBefore;
        int leftAfter;
        ProductionSlotState afterNextTick;
    };
    const Case cases[] = {
        {600, 300, ProductionSlotState::Working},
        {100, 0, ProductionSlotState::Finished},
        {301, 1, ProductionSlotState::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftBefore);
        RigScene s;
        s.rig.PostStartGame();
        s.Build();
        // Ticks the slot down to the wanted time, for example 299 ticks to have 301 left.
        s.Seconds(600 - c.leftBefore);
        ASSERT_EQ(s.Slot(0, 0).LeftTime(), c.leftBefore);
        s.Slot(0, 0).AdSpeedUp();
        EXPECT_EQ(s.Slot(0, 0).LeftTime(), c.leftAfter);
        // Even with 0 seconds left the slot is still Working: the speed-up only changes the time,
        // and the next tick does the finishing.
        EXPECT_EQ(s.Slot(0, 0).State(), ProductionSlotState::Working);
        s.Seconds(1);
        EXPECT_EQ(s.Slot(0, 0).State(), c.afterNextTick);
    }
}

TEST(ProductionTest, CollectingNeedsAFinishedSlotAndRoom) {
    RigScene s;
    s.rig.PostStartGame();
    s.Build();
    int collected = 0;
    s.rig.ItemCollectedEvent.Add([&](game::Workshop&, game::ProductionSlot&) { ++collected; });
    // Collecting too early is refused with a log message, and the player is not offered an item.
    s.rig.CollectItemFromSlot(s.First(), s.Slot(0, 0));
    EXPECT_TRUE(s.log.Contains("Incorrect state: Working")) << ::testing::PrintToString(s.log.Texts());
    EXPECT_EQ(s.produced, 0);

    s.Seconds(600);
    // With no room tryAddItem returns false; the slot then has to stay Finished and raise no
    // event, or the item would be lost.
    s.room = 0;
    s.rig.CollectItemFromSlot(s.First(), s.Slot(0, 0));
    EXPECT_EQ(s.Slot(0, 0).State(), ProductionSlotState::Finished);
    EXPECT_EQ(s.produced, 0);
    EXPECT_EQ(collected, 0);

    // Room for exactly one item: the slot hands it over, then starts again at once with the full
    // 600 seconds.
    s.room = 1;
    s.rig.CollectItemFromSlot(s.First(), s.Slot(0, 0));
    EXPECT_EQ(s.produced, 1);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(s.Slot(0, 0).State(), ProductionSlotState::Working);
    EXPECT_EQ(s.Slot(0, 0).LeftTime(), 600);
}

TEST(ProductionTest, SlotsCostKeysInTheDatabaseOrderThenThereIsNone) {
    RigScene s;
    s.rig.PostStartGame();
    // Enough for both prices: 20 - 5 - 10 leaves 5.
    s.keys = 20;
    ASSERT_TRUE(s.rig.HasNextSlotToBuy(s.First()));
    EXPECT_EQ(s.rig.GetNextSlotCostInKeys(s.First()), 5);
    s.rig.BuySlot(s.First());
    EXPECT_EQ(s.rig.GetNextSlotCostInKeys(s.First()), 10);
    s.rig.BuySlot(s.First());
    EXPECT_FALSE(s.rig.HasNextSlotToBuy(s.First()));
    EXPECT_EQ(s.keys, 5);
    EXPECT_EQ(s.First().SlotsCount(), 3);
    EXPECT_EQ(s.Slot(0, 2).State(), ProductionSlotState::Working);
    // Keys are spent before the event is logged, and the event's number is the slot count after
    // the purchase, so the first bought slot is reported as 2.
    EXPECT_EQ(s.calls, (std::vector<std::string>{"consume 5 Factory Buy Slot", "event Factory Buy Slot CopperOre_2",
                                                 "consume 10 Factory Buy Slot",
                                                 "event Factory Buy Slot CopperOre_3"}));
    // No further price is asked for, however the workshops' list goes on.
    s.calls.clear();
    s.rig.BuySlot(s.First());
    EXPECT_TRUE(s.calls.empty());
    EXPECT_EQ(s.First().SlotsCount(), 3);
}

// The window is asked for the whole price of 5, not for the 2 keys that are lacking.
TEST(ProductionTest, TooFewKeysOpenTheKeysWindowAndChangeNothing) {
    RigScene s;
    s.rig.PostStartGame();
    s.keys = 3;
    s.rig.BuySlot(s.First());
    EXPECT_EQ(s.calls, std::vector<std::string>{"keys window 5 Buy Factory Slot"});
    EXPECT_EQ(s.keys, 3);
    EXPECT_EQ(s.First().SlotsCount(), 1);
}

TEST(ProductionTest, WorkshopsCostItemsAndStartWorkingAtOnce) {
    RigScene s;
    s.rig.PostStartGame();
    s.titaniumHeld = 2;
    ASSERT_TRUE(s.rig.HasNextWorkshopToBuy());
    s.rig.BuyWorkshop();  // 2 of 3: nothing happens
    EXPECT_EQ(s.rig.WorkshopsCount(), 1);
    EXPECT_TRUE(s.calls.empty());

    // Exactly both costs, 3 + 6, so the second purchase ends at 0 and exhausts the price list.
    s.titaniumHeld = 9;
    s.rig.BuyWorkshop();
    s.rig.BuyWorkshop();
    EXPECT_EQ(s.rig.WorkshopsCount(), 3);
    EXPECT_EQ(s.titaniumHeld, 0);
    EXPECT_FALSE(s.rig.HasNextWorkshopToBuy());
    EXPECT_EQ(s.Slot(2, 0).State(), ProductionSlotState::Working);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"remove TitaniumOre x3", "event Factory Buy Workshop CopperOre_2",
                                                 "remove TitaniumOre x6",
                                                 "event Factory Buy Workshop CopperOre_3"}));
}

// In the saved text State 1 is Working and carries LeftTime, State 2 is Finished and has none, and
// Built is left out until the rig is built.
TEST(ProductionTest, TheSaveKeepsWorkshopsSlotsAndTheBuiltFlag) {
    RigScene s;
    s.rig.PostStartGame();
    EXPECT_EQ(s.Save(), R"({"Workshop":[{"Slots":[{"State":1,"LeftTime":600}]}]})");
    s.Load(R"({"Workshop":[{"Slots":[{"State":2},{"State":1,"LeftTime":125}]},{"Slots":[{"State":1,"LeftTime":540}]}],"Built":1})");
    // After a load PostStartGame must keep the loaded workshops and their times: the 125 and 540
    // seconds come back unchanged.
    s.rig.PostStartGame();
    EXPECT_TRUE(s.rig.IsBuilt());
    EXPECT_EQ(s.Save(),
              R"({"Workshop":[{"Slots":[{"State":2},{"State":1,"LeftTime":125}]},{"Slots":[{"State":1,"LeftTime":540}]}],"Built":1})");
}

TEST(ProductionTest, BrokenOrMissingProductionDataLoadsAsAFreshWorkshop) {
    struct Case {
        const char* json;
        const char* saved;
    };
    // Without a usable list, or with a workshop that has no slots, the rig ends up with one
    // working slot of 600 seconds, while a valid Built flag survives next to a broken list. Slots
    // replaced one by one are saved as empty maps, without State or LeftTime, and keep their
    // positions.
    const Case cases[] = {
        {R"({})", R"({"Workshop":[{"Slots":[{"State":1,"LeftTime":600}]}]})"},
        {R"({"Workshop":7,"Built":1})", R"({"Workshop":[{"Slots":[{"State":1,"LeftTime":600}]}],"Built":1})"},
        {R"({"Workshop":[{"Slots":[]}]})", R"({"Workshop":[{"Slots":[{"State":1,"LeftTime":600}]}]})"},
        // A slot that is no map or has an unknown state starts afresh; the others keep their time.
        {R"({"Workshop":[{"Slots":[3,{"State":9,"LeftTime":4},{"State":1,"LeftTime":20}]}]})",
         R"({"Workshop":[{"Slots":[{},{},{"State":1,"LeftTime":20}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        RigScene s;
        s.Load(c.json);
        s.rig.PostStartGame();
        EXPECT_EQ(s.Save(), c.saved);
    }
}

}  // namespace
}  // namespace production_test
