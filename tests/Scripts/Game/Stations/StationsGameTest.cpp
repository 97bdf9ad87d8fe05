/*
 * Exercises the stations inside the loaded game scene, with the real inventory, windows,
 * localization and saves. The fixture starts a new game, empties the bag and keeps pointers to the
 * stations and the inventory. Tests then act through Interact, TryBuild or a collect call, let
 * time pass with the system's PerSecondProcess, and check the result in the station, the bag, the
 * windows or the saved JSON. A rig must be built with a carried kit before its slots count down,
 * while the med kit station needs no building.
 */
#include <gtest/gtest.h>

#include <string>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Interaction/SimpleInteractables.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Stations/DrillingRig.h"
#include "Scripts/Game/Stations/MedKitStation.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessageView.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/FactorySlotSpeedUpWindow.h"
#include "Scripts/Game/UI/Windows/FactoryWindow.h"
#include "Scripts/Game/UI/Windows/MessageWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/GameFixture.h"

namespace stations_game_test {
namespace {

namespace dj = zenk::game::dictionary_json;

// The shipped scene after a new game's start-up, gates passed.
struct StationsFixture : testing_support::GameFixture {
    // These pointers belong to the loaded game and are valid only once SetUp has filled them in;
    // the tests do not delete them.
    game::StationsSystem* stations = nullptr;
    game::PlayerInventory* inventory = nullptr;
    const eng::ItemDefinition* kit = nullptr;

    void SetUp() override {
        // The order matters: the scene has to exist before start-up runs, and the systems are
        // fetched from the game only after both and the gates.
        LoadScene();
        RunStartUp();
        PassStartGates();
        stations = game->GetStationsSystem();
        inventory = game->GetPlayer()->Inventory();
        // Room for a rig kit whatever the new game hands out.
        inventory->RemoveAllItemsFromInventory();
        kit = tw.world.Service<eng::ItemRegistry>().FindItem(std::string_view("DrillingRig"));
        ASSERT_NE(kit, nullptr);
        // Tests index rigs 0 to 2 directly, so a different count has to stop here.
        ASSERT_EQ(stations->DrillingRigs().size(), 3u);
        // The time the new game started the slots with: 600 s, shortened by the diver's ReduceDrillingTime.
        fullTime = stations->DrillingRigs()[0]->GetWorkshop(0).Slot(0).LeftTime();
        // Drops start-up messages, so that a later search of the log finds only what the test
        // itself caused.
        log.Clear();
    }
    // The initial 600 is overwritten in SetUp; tests compare with this value because the diver's
    // reduction changes it.
    int fullTime = 600;
    // The stations' part of a save as text, which lets tests check both values and key order.
    std::string Section() const {
        std::string json;
        dj::WriteJson(stations->SaveToDictionary(), json);
        return json;
    }
    game::WindowsSystem& Windows() const { return *game->GetUI()->GetWindowsSystem(); }
};

TEST_F(StationsFixture, ANewGameHasThreeUnbuiltRigsEachWithAWorkingSlotAndAReadyMedKit) {
    // Between these bounds the reduction may be zero but must stay below one half.
    EXPECT_GT(fullTime, 300);
    EXPECT_LE(fullTime, 600);
    for (const game::DrillingRig* rig : stations->DrillingRigs()) {
        SCOPED_TRACE(rig->Object().Name());
        EXPECT_FALSE(rig->IsBuilt());
        ASSERT_NE(rig->OutputItem(), nullptr);
        ASSERT_EQ(rig->WorkshopsCount(), 1);
        EXPECT_EQ(rig->GetWorkshop(0).Slot(0).LeftTime(), fullTime);
        ASSERT_NE(rig->GetDrillingRigView(), nullptr);
        EXPECT_FALSE(rig->GetDrillingRigView()->Visual()->ActiveSelf());
        EXPECT_TRUE(rig->HasNextWorkshopToBuy());
        for (const game::AmountItem& entry : rig->GetNextWorkshopCost()) EXPECT_NE(entry.ItemDefinition(), nullptr);
    }
    // Rigs of different resources.
    EXPECT_NE(stations->DrillingRigs()[0]->OutputItem(), stations->DrillingRigs()[1]->OutputItem());
    EXPECT_NE(stations->DrillingRigs()[1]->OutputItem(), stations->DrillingRigs()[2]->OutputItem());
    EXPECT_TRUE(stations->GetMedKitStation()->IsReadyToCollect());
    // Each rig saves the same text: one working slot and no Built flag. A ready med kit station
    // adds no key, so the three rigs are the whole section.
    const std::string slot =
        R"({"Workshop":[{"Slots":[{"State":1,"LeftTime":)" + std::to_string(fullTime) + "}]}]}";
    EXPECT_EQ(Section(), R"({"DRig_0":)" + slot + R"(,"DRig_1":)" + slot + R"(,"DRig_2":)" + slot + "}");
}

TEST_F(StationsFixture, TheControlStationWithOnlyUnbuiltRigsShowsItsMessage) {
    stations->GetDrillingRigsControlStation()->Interact();
    EXPECT_FALSE(Windows().GetFactoryWindow()->IsShowing());
    ASSERT_TRUE(Windows().GetMessageWindow()->IsShowing());
    const eng::TextLabel* text = nullptr;
    for (const eng::SceneObject* child : Windows().GetMessageWindow()->Object().Children()) {
        if (child->Name() == "messageText") text = child->GetComponent<eng::TextLabel>();
    }
    ASSERT_NE(text, nullptr);
    // Comparing the label with the same lookup would also pass if the text were missing, so the
    // words "drilling rig" are checked first to prove that a real message was found.
    const std::string expected = game->GetLocalizationSystem()->Localize("Messages/NoActiveDrillingRigs");
    EXPECT_NE(expected.find("drilling rig"), std::string::npos) << expected;
    EXPECT_EQ(text->Text(), expected);
}

TEST_F(StationsFixture, BuildingTakesOneCarriedKitAndAnEquippedOneCountsAsNone) {
    game::DrillingRig& rig = *stations->DrillingRigs()[1];
    rig.Interact();  // nothing held
    EXPECT_FALSE(rig.IsBuilt());

    // The kit goes to the equipment alone, so this attempt shows that building does not take it
    // from there.
    ASSERT_TRUE(inventory->TryAddItemToEquipment(eng::ItemInfo{kit, 1}));
    ASSERT_EQ(inventory->GetEquippedItemAmount(*kit), 1);
    rig.Interact();
    EXPECT_FALSE(rig.IsBuilt());
    EXPECT_EQ(inventory->GetEquippedItemAmount(*kit), 1);

    ASSERT_TRUE(inventory->TryAddItemToInventory(eng::ItemInfo{kit, 1}, false));
    rig.Interact();
    EXPECT_TRUE(rig.IsBuilt());
    // Exactly the carried kit is used up; the equipped one is still there after the build.
    EXPECT_EQ(inventory->GetItemAmount(*kit), 0);
    EXPECT_EQ(inventory->GetEquippedItemAmount(*kit), 1);
    EXPECT_TRUE(rig.GetDrillingRigView()->Visual()->ActiveSelf());
    EXPECT_TRUE(stations->HasActiveDrillingRig());

    // A built rig opens its own production; the control station opens all of them.
    rig.Interact();
    EXPECT_TRUE(Windows().GetFactoryWindow()->IsShowing());
    EXPECT_EQ(Windows().GetFactoryWindow()->Mode(), game::FactoryWindowMode::SingleFactory);
    EXPECT_EQ(Windows().GetFactoryWindow()->GetFactory(), &rig);
    // Closed first, so that the mode checked next comes from the control station's own opening.
    Windows().GetFactoryWindow()->Close();
    stations->GetDrillingRigsControlStation()->Interact();
    EXPECT_EQ(Windows().GetFactoryWindow()->Mode(), game::FactoryWindowMode::AllFactories);
}

TEST_F(StationsFixture, ABuiltRigProducesItsItemIntoTheInventory) {
    game::DrillingRig& rig = *stations->DrillingRigs()[0];
    ASSERT_TRUE(inventory->TryAddItemToInventory(eng::ItemInfo{kit, 1}, false));
    rig.TryBuild();
    ASSERT_TRUE(rig.IsBuilt());
    // The result is compared with this count, so the test does not depend on what the bag held.
    const int before = inventory->GetItemAmount(*rig.OutputItem());
    game::ProductionSlot& slot = rig.GetWorkshop(0).Slot(0);
    // Read once before the loop: LeftTime falls with every tick, so using it as the loop's limit
    // would stop about halfway.
    const int left = slot.LeftTime();
    // Ticks go through the system, not the rig, which also gives the unbuilt rigs their chance to
    // move; the last check shows that they did not.
    for (int i = 0; i < left; ++i) stations->PerSecondProcess();
    ASSERT_EQ(slot.State(), game::ProductionSlotState::Finished);
    rig.CollectItemFromSlot(rig.GetWorkshop(0), slot);
    EXPECT_EQ(inventory->GetItemAmount(*rig.OutputItem()), before + 1);
    EXPECT_EQ(slot.State(), game::ProductionSlotState::Working);
    // The other rigs wait unbuilt.
    EXPECT_EQ(stations->DrillingRigs()[2]->GetWorkshop(0).Slot(0).LeftTime(), fullTime);
}

// The view is put together by hand from new objects and bound to the game's own station, so its
// text, colour and visible parts can be read directly.
TEST_F(StationsFixture, TheMedKitStationCountsDownAndItsViewFollows) {
    game::MedKitStation& station = *stations->GetMedKitStation();
    auto& textObject = tw.world.CreateObject("MedKitTimer");
    auto& text = textObject.AddComponent<eng::TextLabel>();
    auto& ready = tw.world.CreateObject("Ready").AddComponent<game::MedKitStationInteractable>();
    auto& notReady = tw.world.CreateObject("NotReady");
    auto& view = tw.world.CreateObject("View").AddComponent<game::MedKitStationView>();
    view.SetParts(&ready, &notReady, &text);
    view.Bind(station);
    // Binding alone already fills in the text, before the view has had a tick of its own.
    EXPECT_EQ(text.Text(), "100%");

    const eng::ItemDefinition* medKit = station.MedKitItem();
    ASSERT_NE(medKit, nullptr);
    const int held = inventory->GetItemAmount(*medKit);
    station.CollectMedKit();
    EXPECT_EQ(inventory->GetItemAmount(*medKit), held + 1);
    EXPECT_EQ(station.LeftTimeSeconds(), 300);
    // Position 1 is right after the opening brace, so the med kit comes before the rigs in the
    // section.
    EXPECT_EQ(Section().find(R"("MedKit":{"Left":300})"), 1u) << Section();
    // A second collect during the countdown is refused with a log message and adds no kit.
    station.CollectMedKit();
    EXPECT_TRUE(log.Contains("MedKit is not ready"));
    EXPECT_EQ(inventory->GetItemAmount(*medKit), held + 1);

    struct Case {
        int seconds;  // since collecting
        const char* text;
        bool ready;
        eng::Vector4 color;
    };
    // The percentage is the share of the 300 seconds that has passed: after 150 it is 50. Rounding
    // shows 100% at 299 already, so colour and objects have to follow readiness and not the text.
    const Case cases[] = {
        {0, "0%", false, {1, 0, 0, 1}},
        {150, "50%", false, {1, 0, 0, 1}},
        {299, "100%", false, {1, 0, 0, 1}},  // 99.67 rounds up while it still counts
        {300, "100%", true, {0, 1, 0, 1}},
    };
    // Runs on across the cases, which share one station: they tick 0, 150, 149 and 1 times. The
    // cases must therefore stay in rising order.
    int elapsed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        for (; elapsed < c.seconds; ++elapsed) stations->PerSecondProcess();
        // The view does not follow the station's ticks here by itself; its own per-second step
        // brings it up to date.
        view.PerSecProcess();
        EXPECT_EQ(text.Text(), c.text);
        EXPECT_EQ(text.Color(), c.color);
        EXPECT_EQ(ready.Object().ActiveSelf(), c.ready);
        EXPECT_EQ(notReady.ActiveSelf(), !c.ready);
    }
    // Once ready again, the station drops its key from the save.
    EXPECT_EQ(Section().find("MedKit"), std::string::npos);
}

TEST_F(StationsFixture, AFullInventoryKeepsTheMedKitReady) {
    game::MedKitStation& station = *stations->GetMedKitStation();
    // Replaces the real inventory call with one that refuses. The countdown must start only after
    // the item was accepted, so the station stays at 100 percent.
    station.SetTryAddItem([](const eng::ItemDefinition&) { return false; });
    station.CollectMedKit();
    EXPECT_TRUE(station.IsReadyToCollect());
    EXPECT_EQ(station.LeftTimePercent(), 100.0f);
}

// Rations into every cell the bag has left.
void FillBag(eng::World& world, game::PlayerInventory& inventory) {
    // Looked up by name and asserted, because the loop below dereferences it. A failure here
    // leaves only this helper, not the calling test.
    const eng::ItemDefinition* ration = world.Service<eng::ItemRegistry>().FindItem(std::string_view("RationBar"));
    ASSERT_NE(ration, nullptr);
    // Adds one ration at a time until the bag refuses the next, so started stacks are filled as
    // well. The limit of 500 ends the loop if the bag never reports itself full.
    for (int i = 0; i < 500 && inventory.CanAddItemToInventory(eng::ItemInfo{ration, 1}); ++i)
        ASSERT_TRUE(inventory.TryAddItemToInventory(eng::ItemInfo{ration, 1}, false));
}

// Text of the newest message, taken as the last child of the list. An empty string stands for no
// list, no message, or a last child without a message view.
std::string LastToast(eng::World& world) {
    const eng::SceneObject* toasts = world.Find("Game/UISystem/FeedbackCanvas/ShortMessagesWidget/MessagesRoot");
    if (!toasts || toasts->Children().empty()) return {};
    const auto* view = toasts->Children().back()->GetComponent<game::ShortMessageView>();
    return view ? view->Content() : std::string();
}

// The stations' own roads: a bag with no cell left keeps the kit in the station, the ore in its slot, and
// says why.
TEST_F(StationsFixture, ABagWithoutRoomLeavesTheMedKitInTheStationWithTheNoSpaceToast) {
    FillBag(tw.world, *inventory);
    game::MedKitStation& station = *stations->GetMedKitStation();
    ASSERT_TRUE(station.IsReadyToCollect());
    // The real road to the bag is used here, so the refusal also has to reach the player as a
    // message.
    station.CollectMedKit();
    EXPECT_TRUE(station.IsReadyToCollect());
    EXPECT_EQ(inventory->GetItemAmount(*tw.world.Service<eng::ItemRegistry>().FindItem(std::string_view("MedKit"))), 0);
    EXPECT_EQ(LastToast(tw.world), "Not enough space in the inventory");
}

TEST_F(StationsFixture, ABagWithoutRoomLeavesTheFinishedItemInItsSlotWithTheNoSpaceToast) {
    game::DrillingRig& rig = *stations->DrillingRigs()[0];
    ASSERT_TRUE(inventory->TryAddItemToInventory(eng::ItemInfo{kit, 1}, false));
    rig.TryBuild();
    ASSERT_TRUE(rig.IsBuilt());
    game::ProductionSlot& slot = rig.GetWorkshop(0).Slot(0);
    const int left = slot.LeftTime();
    for (int i = 0; i < left; ++i) stations->PerSecondProcess();
    ASSERT_EQ(slot.State(), game::ProductionSlotState::Finished);
    // Filled only now: the kit needed a cell before building, and using it up freed that cell
    // again.
    FillBag(tw.world, *inventory);
    // No message may be showing yet, which ties the one checked below to the collect call.
    EXPECT_EQ(LastToast(tw.world), "");
    rig.CollectItemFromSlot(rig.GetWorkshop(0), slot);
    EXPECT_EQ(slot.State(), game::ProductionSlotState::Finished);
    EXPECT_EQ(inventory->GetItemAmount(*rig.OutputItem()), 0);
    EXPECT_EQ(LastToast(tw.world), "Not enough space in the inventory");
}

TEST_F(StationsFixture, TheMedKitSectionLoadsItsTimeAndANewGameMakesItReady) {
    struct Case {
        const char* json;
        int left;
    };
    // Loaded time is kept within 0 to 300: -5 becomes 0 and 100000 becomes 300. A missing entry or
    // one that is no map counts as 0, which means ready.
    const Case cases[] = {
        {R"({"MedKit":{"Left":12}})", 12},
        {R"({})", 0},
        {R"({"MedKit":{"Left":-5}})", 0},
        {R"({"MedKit":{"Left":100000}})", 300},
        {R"({"MedKit":7})", 0},
    };
    // The cases load into the same station, so an empty section after the first case also proves
    // that the old 12 seconds are replaced, not kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<dj::SaveValue> value = dj::ReadJson(c.json);
        ASSERT_TRUE(value.has_value());
        stations->LoadFromDictionary(value->TryGet<dj::SaveMap>());
        EXPECT_EQ(stations->GetMedKitStation()->LeftTimeSeconds(), c.left);
    }
    // Puts a running countdown in place first, since a reset of a station that is already ready
    // would prove nothing.
    stations->LoadFromDictionary(dj::ReadJson(R"({"MedKit":{"Left":12}})")->TryGet<dj::SaveMap>());
    stations->ResetProgress();
    EXPECT_TRUE(stations->GetMedKitStation()->IsReadyToCollect());
}

}  // namespace
}  // namespace stations_game_test

namespace stations_game_test {
namespace {

TEST_F(StationsFixture, TheSpeedUpWindowTakesAKeyHalvesTheTimeAndClosesItself) {
    game::DrillingRig& rig = *stations->DrillingRigs()[0];
    ASSERT_TRUE(inventory->TryAddItemToInventory(eng::ItemInfo{kit, 1}, false));
    rig.TryBuild();
    game::Workshop& workshop = rig.GetWorkshop(0);
    game::ProductionSlot& slot = workshop.Slot(0);
    game::FactorySlotSpeedUpWindow& window = *Windows().GetFactorySlotSpeedUpWindow();
    game::Player& player = *game->GetPlayer();

    // No keys: the keys window asks for one and the slot keeps its time.
    const int keys = player.Keys();
    // Spends whatever the new game handed out, so the player holds exactly 0 keys.
    player.ConsumeKeys(keys, "Test");
    window.Show(rig, workshop, slot);
    window.OnSpeedUpButtonClicked();
    EXPECT_EQ(slot.LeftTime(), fullTime);
    EXPECT_TRUE(window.IsShowing());
    EXPECT_TRUE(Windows().GetBuyKeysWindow()->IsShowing());
    // Only the keys window is closed; the speed-up window stays open and its button is used again
    // below.
    Windows().GetBuyKeysWindow()->Close();

    // Two keys, so that the one left over shows the price to be one.
    player.AddKeys(2);
    window.OnSpeedUpButtonClicked();
    // Half of a whole production comes off what is left.
    const int halved = fullTime - static_cast<int>(0.5f * static_cast<float>(slot.GetProductionTime()));
    // The cast cuts off the fraction: if both times were 525, 262 would come off and 263 remain.
    EXPECT_EQ(slot.LeftTime(), halved);
    EXPECT_EQ(player.Keys(), 1);
    EXPECT_FALSE(window.IsShowing());

    // Left open, it closes by itself once the slot has finished.
    window.Show(rig, workshop, slot);
    // Exactly the remaining seconds, so the slot finishes on the last tick of this loop.
    for (int i = 0; i < halved; ++i) stations->PerSecondProcess();
    // Ticks alone are not relied on to close the window; the frames give it the chance to notice
    // the finished slot.
    Frames(2);
    EXPECT_FALSE(window.IsShowing());
    // Closing by itself costs nothing: the key count is the same as before the window was shown
    // again.
    EXPECT_EQ(player.Keys(), 1);
}

}  // namespace
}  // namespace stations_game_test
