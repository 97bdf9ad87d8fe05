/*
 * Drives the shipped quest chain inside a loaded game scene and checks when quests can complete,
 * where the location pointer aims, when the day stops and which highlights are lit. A test reaches
 * a given quest by loading a save map that holds just the chain index and then calling
 * PostStartGame; items are then given or removed through the player's inventory and the outcome is
 * read back from the quests system. CanComplete can be asked of a quest whether or not it is
 * active, while State and ActiveQuestIndex show what the running chain did. The table tests run
 * their rows in one scene, so a row has to undo what it gave before the next one starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Game/Beacons/Beacon.h"
#include "Scripts/Game/Beacons/BeaconSystem.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Craft/ResearchCraftInteractable.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/LocationPointers/LocationPointer.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "Scripts/Game/Quests/TutorialQuests.h"
#include "Scripts/Game/Craft/CraftGroupToggle.h"
#include "Scripts/Game/DayNight/DayNightSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/Craft/CraftWidget.h"
#include "Scripts/Game/UI/Windows/CraftWindow.h"
#include "engine/ui/Toggle.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GameFixture.h"

namespace tutorial_quests_test {
namespace {

namespace dj = zenk::game::dictionary_json;
using Names = std::vector<std::string>;

// The shipped chain in the game scene, past the start gates of a new game.
struct TutorialQuestsTest : testing_support::GameFixture {
    // Neither pointer is owned here. Both stay null until SetUp has the scene running, and they
    // belong to the game that the base fixture holds.
    game::QuestsSystem* quests = nullptr;
    game::PlayerInventory* inventory = nullptr;

    // The systems are looked up last, after the scene is loaded, started, past its gates and two
    // frames old. A failed ASSERT here makes gtest skip the test body, so the tests can use quests
    // without a null check of their own.
    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        PassStartGates();
        Frames(2);
        quests = game->GetQuestsSystem();
        ASSERT_NE(quests, nullptr);
        inventory = game->GetPlayer()->Inventory();
    }
    // An unknown name records a failure but does not stop the test, and null is returned. TakeAway
    // dereferences the result, so names passed there must exist in the registry.
    const eng::ItemDefinition* Item(std::string_view name) {
        const eng::ItemDefinition* item = tw.world.Service<eng::ItemRegistry>().FindItem(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // Searches by the name of the quest's scene object, not by its C++ type. The failure recorded
    // for an unknown name also protects comparisons with ActiveQuest: if both sides were null they
    // would be equal, yet the test would still fail.
    game::Quest* Quest(std::string_view name) const {
        for (game::Quest* quest : quests->Quests())
            if (quest->Object().Name() == name) return quest;
        ADD_FAILURE() << "no quest " << name;
        return nullptr;
    }
    // The amount is one unit, so holding two of an item means naming it twice, as in {"IronOre",
    // "IronOre"}.
    eng::ItemInfo Info(std::string_view name) {
        eng::ItemInfo info;
        info.item = Item(name);
        info.amount = 1;
        return info;
    }
    // Items arrive one at a time, and each arrival can complete the active quest before the next
    // name is handled. The ASSERT leaves just this helper when an item is refused; the calling
    // test carries on with the failure recorded.
    void Carry(const Names& names) {
        for (const std::string& name : names) ASSERT_TRUE(inventory->TryAddItemToInventory(Info(name), false)) << name;
    }
    // Puts the item straight into the equipment, with no Carry needed first, so a row can have
    // something worn and nothing carried.
    void Wear(const Names& names) {
        for (const std::string& name : names) ASSERT_TRUE(inventory->TryAddItemToEquipment(Info(name))) << name;
    }
    // The reverse of Carry and Wear, called with the same lists. It removes one unit for each
    // carried name, so a name listed twice is taken away twice.
    void TakeAway(const Names& carried, const Names& worn) {
        for (const std::string& name : carried) inventory->RemoveItemFromInventory(*Item(name), 1);
        for (const std::string& name : worn) inventory->RemoveItemFromEquipment(*Item(name));
    }
    // As a save at that point of the chain starts it.
    void StartAt(int index) {
        // The load has to come before PostStartGame, which starts the chain from the loaded index.
        // The chain does not have to stop there: a quest that is already satisfied is passed over,
        // which is why tests check ActiveQuest after this call.
        dj::SaveMap saved;
        dj::DictionaryExtensions::SetInt(saved, "Index", index, 0);
        quests->LoadFromDictionary(&saved);
        quests->PostStartGame();
    }
    // Gives the position in the chain, in the same numbering that StartAt takes, ActiveQuestIndex
    // returns and the "QuestCompleted" log line prints. An unknown name records a failure and
    // gives -1.
    int IndexOf(std::string_view name) const {
        const std::vector<game::Quest*>& chain = quests->Quests();
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i]->Object().Name() == name) return static_cast<int>(i);
        ADD_FAILURE() << "no quest " << name;
        return -1;
    }
};

// Comparing the whole list catches a quest added, removed or moved. Other tests here rely on fixed
// positions, such as 3 for CollectMetalForOxygenBalloon, 5 for EquipFins and 6 for
// CraftOxygenBalloon, so a change of order has to be carried over to them.
TEST_F(TutorialQuestsTest, TheChainRunsInItsOrderAndANewGameStartsAtTheFish) {
    Names chain;
    for (const game::Quest* quest : quests->Quests()) chain.push_back(quest->Object().Name());
    EXPECT_EQ(chain, (Names{"CatchFish", "CollectMedKit", "CollectRubberFromChest", "CollectMetalForOxygenBalloon",
                            "CraftFins", "EquipFins", "CraftOxygenBalloon", "EquipOxygenBalloon", "CraftScanner",
                            "ScanBrainCoral", "ScanResearchPoint", "CraftBeacon", "DeployBeaconNearDeposit",
                            "CraftDrillingRig", "DeployDrillingRig"}));
    EXPECT_EQ(quests->ActiveQuestIndex(), 0);
    EXPECT_EQ(quests->ActiveQuest(), Quest("CatchFish"));
    EXPECT_FALSE(quests->IsActiveQuestPausingDayInRoom());
}

// Asks the quests directly, wherever the chain happens to be. The Snapper row really completes
// CatchFish, the active quest of a new game, and the Mullet row after it still expects false from
// the same quest. CanComplete therefore has to answer from what is held now and not from the
// quest's state.
TEST_F(TutorialQuestsTest, AnItemQuestCountsWhatIsCarriedOrWornAsItsKindAsks) {
    struct Case {
        const char* quest;
        Names carried;
        Names worn;
        bool canComplete;
    };
    // A craft quest accepts its item carried or worn, an equip quest only worn: Fins in the bag
    // give true for CraftFins and false for EquipFins. The salvage quest accepts MetalSalvage or a
    // finished OxygenTank, the tank in either place. Ingredients do not stand for the product, so
    // TitaniumPlate leaves CraftOxygenBalloon unmet.
    const std::vector<Case> cases = {
        {"CatchFish", {}, {}, false},
        {"CatchFish", {"Snapper"}, {}, true},
        {"CatchFish", {"Mullet"}, {}, false},  // the quest names its fish
        {"CollectRubberFromChest", {}, {}, false},  // a new game's chest holds rubber
        {"CollectRubberFromChest", {"Rubber"}, {}, true},
        {"CollectMetalForOxygenBalloon", {}, {}, false},
        {"CollectMetalForOxygenBalloon", {"MetalSalvage"}, {}, true},
        {"CollectMetalForOxygenBalloon", {"IronOre"}, {}, false},
        {"CollectMetalForOxygenBalloon", {"OxygenTank"}, {}, true},
        {"CollectMetalForOxygenBalloon", {}, {"OxygenTank"}, true},
        {"CraftFins", {"Fins"}, {}, true},
        {"CraftFins", {}, {"Fins"}, true},
        {"CraftFins", {"IronOre", "IronOre"}, {}, false},
        {"EquipFins", {"Fins"}, {}, false},  // carried is not worn
        {"EquipFins", {}, {"Fins"}, true},
        {"CraftOxygenBalloon", {"OxygenTank"}, {}, true},
        {"CraftOxygenBalloon", {"TitaniumOre"}, {}, false},
        {"CraftOxygenBalloon", {"TitaniumPlate"}, {}, false},
        {"EquipOxygenBalloon", {"OxygenTank"}, {}, false},
        {"EquipOxygenBalloon", {}, {"OxygenTank"}, true},
        {"CraftScanner", {"Scanner"}, {}, true},
        {"CraftScanner", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quest) + " carried " + std::to_string(c.carried.size()) + " worn " +
                     std::to_string(c.worn.size()));
        game::Quest* quest = Quest(c.quest);
        ASSERT_NE(quest, nullptr);
        Carry(c.carried);
        Wear(c.worn);
        EXPECT_EQ(quest->CanComplete(), c.canComplete);
        // Without this the rows would leak into each other. Fins still worn from an earlier row,
        // for example, would turn the CraftFins row with two IronOre from false to true.
        TakeAway(c.carried, c.worn);
    }
}

// Replaces the upgrade lookup of two quests with a made-up one, so that the walk can be tested
// over three levels and over a loop without depending on the upgrades in the game's content.
TEST_F(TutorialQuestsTest, AnUpgradedVersionCountsAsTheItemAlongTheWholeChain) {
    // Fins -> FinsMk2 -> Battery stands in for an upgrade chain of three levels.
    const eng::ItemDefinition* fins = Item("Fins");
    const eng::ItemDefinition* level2 = Item("FinsMk2");
    const eng::ItemDefinition* level3 = Item("Battery");
    // Items are matched by address, which relies on the registry returning the same definition
    // object for a name each time. The null at the end is what stops the walk: fins, then level2,
    // then level3, then nothing.
    auto next = [=](const eng::ItemDefinition& item) -> const eng::ItemDefinition* {
        if (&item == fins) return level2;
        if (&item == level2) return level3;
        return nullptr;
    };
    // SetNextUpgrade is reached through BaseTargetItemQuest. The cast gives null if the quest of
    // that name is of another kind, so the asserts have to come before the first call.
    auto* craft = dynamic_cast<game::BaseTargetItemQuest*>(Quest("CraftFins"));
    auto* equip = dynamic_cast<game::BaseTargetItemQuest*>(Quest("EquipFins"));
    ASSERT_NE(craft, nullptr);
    ASSERT_NE(equip, nullptr);
    // The starting point with nothing held. Without it, the later true could not be credited to
    // the carried item.
    EXPECT_FALSE(craft->CanComplete());
    craft->SetNextUpgrade(next);
    equip->SetNextUpgrade(next);
    // Battery has nothing to do with fins except through the lookup above, so a true answer proves
    // that the walk went two steps, Fins to FinsMk2 to Battery, and did not stop at the first
    // upgrade.
    Carry({"Battery"});
    EXPECT_TRUE(craft->CanComplete()) << "the level-3 version counts";
    EXPECT_FALSE(equip->CanComplete()) << "carried, not worn";
    TakeAway({"Battery"}, {});
    EXPECT_FALSE(craft->CanComplete());
    Wear({"FinsMk2"});
    EXPECT_TRUE(equip->CanComplete()) << "the level-2 version is worn";
    TakeAway({}, {"FinsMk2"});
    // A chain that loops back on itself ends the walk instead of hanging.
    craft->SetNextUpgrade([=](const eng::ItemDefinition& item) { return &item == fins ? level2 : fins; });
    // The lookup now runs Fins, FinsMk2, Fins and so on, and never returns null. Nothing is held
    // at this point, so no match can end the walk early; it has to notice the repeat by itself and
    // answer false.
    EXPECT_FALSE(craft->CanComplete());
}

// No lookup is replaced here, so the rows depend on the upgrades in the game's own content. An
// upgrade stands in only for the item it comes from: OxygenTankMk2 meets CraftOxygenBalloon but
// not CraftFins. The rule that an equip quest wants the item worn holds for upgrades too.
TEST_F(TutorialQuestsTest, TheContentsUpgradesCountAsTheirItemForTheItemQuestsOnly) {
    struct Case {
        const char* quest;
        Names carried;
        Names worn;
        bool canComplete;
    };
    const std::vector<Case> cases = {
        {"CraftFins", {"FinsMk2"}, {}, true},
        {"CraftFins", {}, {"FinsMk2"}, true},
        {"EquipFins", {"FinsMk2"}, {}, false},  // the upgrade carried is still not worn
        {"EquipFins", {}, {"FinsMk2"}, true},
        {"CraftOxygenBalloon", {"OxygenTankMk2"}, {}, true},
        {"EquipOxygenBalloon", {"OxygenTankMk2"}, {}, false},
        {"EquipOxygenBalloon", {}, {"OxygenTankMk2"}, true},
        {"CraftScanner", {"FlashlightMk2"}, {}, false},  // another item's upgrade
        {"CraftFins", {"OxygenTankMk2"}, {}, false},
        // The metal quest is no item quest: it names its items and no upgrade of them.
        {"CollectMetalForOxygenBalloon", {"OxygenTankMk2"}, {}, false},
    };
    for (const Case& c : cases) {
        // The trace names the first item of each list, which is enough because no row puts more
        // than one item in a list. The dash covers an empty list, where reading element 0 would be
        // out of bounds.
        SCOPED_TRACE(std::string(c.quest) + " carried " + (c.carried.empty() ? "-" : c.carried[0]) + " worn " +
                     (c.worn.empty() ? "-" : c.worn[0]));
        game::Quest* quest = Quest(c.quest);
        ASSERT_NE(quest, nullptr);
        Carry(c.carried);
        Wear(c.worn);
        EXPECT_EQ(quest->CanComplete(), c.canComplete);
        TakeAway(c.carried, c.worn);
    }
}

// No frame and no PerSecondProcess runs between giving the item and checking the quest, so
// completion has to happen inside the call that adds the item. The false rows show that an arrival
// which does not meet the quest leaves it open.
TEST_F(TutorialQuestsTest, AnActiveItemQuestCompletesAtOnceWhenTheItemOrItsUpgradeArrives) {
    struct Case {
        const char* quest;
        Names carried;
        Names worn;
        bool completed;  // on the inventory's or the equipment's event, before any once-a-second test
    };
    const std::vector<Case> cases = {
        {"CraftFins", {"Fins"}, {}, true},
        {"CraftFins", {"FinsMk2"}, {}, true},
        {"EquipFins", {"FinsMk2"}, {}, false},
        {"EquipFins", {}, {"FinsMk2"}, true},
        {"CraftOxygenBalloon", {}, {"OxygenTankMk2"}, true},
        {"EquipOxygenBalloon", {}, {"OxygenTank"}, true},
        {"CraftScanner", {"Scanner"}, {}, true},
        {"CraftBeacon", {"Beacon"}, {}, true},
        {"CatchFish", {"Snapper"}, {}, true},
        {"CatchFish", {"Mullet"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quest) + " carried " + (c.carried.empty() ? "-" : c.carried[0]) + " worn " +
                     (c.worn.empty() ? "-" : c.worn[0]));
        const int index = IndexOf(c.quest);
        // Restarting for each row lets the table jump back, as from CraftBeacon to CatchFish. It
        // also has to clear the completed state: the Snapper row completes CatchFish, and the
        // Mullet row then expects the same quest not to be completed.
        StartAt(index);
        ASSERT_EQ(quests->ActiveQuest(), Quest(c.quest));
        // Created after StartAt, so that the log looked at below is that of the item's arrival and
        // not of the restart.
        eng::LogCapture log;
        Carry(c.carried);
        Wear(c.worn);
        EXPECT_EQ(Quest(c.quest)->State() == game::QuestState::Completed, c.completed);
        EXPECT_EQ(log.Contains("QuestCompleted " + std::to_string(index)), c.completed);
        // Tests for greater and not for index + 1, because one item can satisfy several quests in
        // a row. A worn OxygenTankMk2 completes CraftOxygenBalloon at 6 and also meets
        // EquipOxygenBalloon at 7, so the chain does not stop at 7.
        EXPECT_EQ(quests->ActiveQuestIndex() > index, c.completed);
        TakeAway(c.carried, c.worn);
    }
}

// Works in three steps: CanComplete for several beacon layouts while the quest is not active, then
// completion of the active quest through the once-a-second test, then a start with a beacon
// already in place.
TEST_F(TutorialQuestsTest, ABeaconWithinReachOfTheRigsSiteCompletesTheBeaconQuestAtTheNextSecond) {
    game::BeaconSystem* beacons = game->GetBeaconSystem();
    ASSERT_NE(beacons, nullptr);
    auto* quest = dynamic_cast<game::DeployBeaconNearDepositQuest*>(Quest("DeployBeaconNearDeposit"));
    ASSERT_NE(quest, nullptr);
    const eng::SceneObject* site = tw.world.Find("World/Sea/DrillingRigs/TitaniumRig");
    ASSERT_NE(site, nullptr);
    const eng::Vector3 rig = site->GetTransform().Position();
    const float reach = quest->MaxDistanceToBeacon();
    // Keeps reach - 0.5 positive, so that the case just inside the reach lies at a real distance
    // in front of the site.
    ASSERT_GT(reach, 1.0f);
    // Beacons as offsets from the site, each set dropped anew.
    struct Case {
        const char* name;
        std::vector<eng::Vector3> offsets;
        bool canComplete;
    };
    // The diagonal case tells a true distance from a check of each axis: 0.8 of the reach on two
    // axes is about 1.13 of it in a straight line. In the last case the far beacon is added first,
    // so looking at the first beacon alone would give the wrong answer.
    const std::vector<Case> cases = {
        {"no beacon", {}, false},
        {"one on the site", {{0, 0, 0}}, true},
        {"one just inside the reach", {{0, 0, reach - 0.5f}}, true},
        {"one just beyond it", {{reach + 0.5f, 0, 0}}, false},
        {"diagonally beyond it, though each axis is inside", {{reach * 0.8f, reach * 0.8f, 0}}, false},
        {"a far one and a near one", {{0, 0, reach * 3}, {1, 1, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AddBeacon hands back the new beacon, which is then moved to its place. Offsets are added
        // to the site's own position, so the cases still hold if the rig is moved in the scene.
        for (const eng::Vector3& offset : c.offsets) beacons->AddBeacon().SetPosition(rig + offset);
        EXPECT_EQ(quest->CanComplete(), c.canComplete);
        while (!beacons->Beacons().empty()) ASSERT_TRUE(beacons->TryUndeployBeacon(*beacons->Beacons().back()));
        EXPECT_FALSE(quest->CanComplete()) << "a picked-up beacon counts no more";
        // Takes away one Beacon item for each beacon picked up, so that they do not pile up in the
        // inventory from case to case. Two offsets make a list of two names, and no offsets an
        // empty one.
        TakeAway(Names(c.offsets.size(), "Beacon"), {});
    }

    // Active, it waits for the once-a-second test: no event tells of a beacon.
    const int index = IndexOf("DeployBeaconNearDeposit");
    StartAt(index);
    ASSERT_EQ(quests->ActiveQuest(), quest);
    // The pointer aims at the same object from which the distances above were measured.
    EXPECT_EQ(quests->QuestPointer()->Target(), site);
    // About 2.2 from the site. The quest is still in progress right after the beacon is placed,
    // and the PerSecondProcess call below is what completes it.
    beacons->AddBeacon().SetPosition(rig + eng::Vector3(2, 1, 0));
    EXPECT_EQ(quest->State(), game::QuestState::InProgress);
    eng::LogCapture log;
    quests->PerSecondProcess();
    EXPECT_EQ(quest->State(), game::QuestState::Completed);
    EXPECT_TRUE(log.Contains("QuestCompleted " + std::to_string(index)));

    // A beacon already near the site when the quest's turn comes passes it over.
    StartAt(index);
    // The beacon of the previous step is still deployed, so the restart finds the quest satisfied
    // and moves on at once, without waiting for a second to pass.
    EXPECT_NE(quests->ActiveQuest(), quest);
    EXPECT_GT(quests->ActiveQuestIndex(), index);
}

// Plays the start of a new game without StartAt, so the completed quest is number 0 and its log
// line has to carry that number.
TEST_F(TutorialQuestsTest, TheActiveQuestCompletesOnTheEventItWaitsFor) {
    eng::LogCapture log;
    ASSERT_EQ(quests->ActiveQuest(), Quest("CatchFish"));
    Carry({"Snapper"});
    EXPECT_TRUE(log.Contains("QuestCompleted 0"));
    EXPECT_EQ(Quest("CatchFish")->State(), game::QuestState::Completed);
    EXPECT_GT(quests->ActiveQuestIndex(), 0);
    // A quest already satisfied is passed over: the rubber in the bag skips the chest.
    const int active = quests->ActiveQuestIndex();
    if (quests->ActiveQuest() == Quest("CollectMedKit")) {
        // Rubber is what a later quest in the chain waits for. Its arrival must not move the chain
        // while CollectMedKit is still open, so the active index stays as it was.
        Carry({"Rubber"});
        EXPECT_EQ(quests->ActiveQuestIndex(), active);
    }
}

// CanComplete is asked without making either quest active. Finishing one research target is enough
// for ScanResearchPoint, while ScanBrainCoral stays open, so the two do not share a condition.
TEST_F(TutorialQuestsTest, ResearchStagesAndScansCompleteTheirQuests) {
    game::CraftSystem* craft = game->GetCraftSystem();
    game::Quest* research = Quest("ScanResearchPoint");
    ASSERT_NE(research, nullptr);
    EXPECT_FALSE(research->CanComplete());
    // The next statement takes the front element, which needs a list that is not empty.
    ASSERT_FALSE(craft->ScannableInteractables().empty());
    craft->FinishResearching(craft->ScannableInteractables().front());
    EXPECT_TRUE(research->CanComplete());
    EXPECT_FALSE(Quest("ScanBrainCoral")->CanComplete());
}

// Covers the pointer with the player outside the home room; the tests further down cover the
// change of mode. A row gives both the index and the name of its quest, and the assert in the loop
// fails if the two stop agreeing.
TEST_F(TutorialQuestsTest, ThePointerShowsTheActiveQuestsTargetAndQuestsWithoutOneHideIt) {
    game::LocationPointer* pointer = quests->QuestPointer();
    ASSERT_NE(pointer, nullptr);
    struct Case {
        int index;
        const char* quest;
        const char* target;  // none: the pointer hides
    };
    // Over water: the fish's reef, the hatch for the quests inside the home room, nothing for the equip quests.
    const std::vector<Case> cases = {
        {0, "CatchFish", "World/Sea/SingleFishes/NearStart/Reef"},
        {1, "CollectMedKit", "World/Sea/HomeRoomHatch"},
        {3, "CollectMetalForOxygenBalloon", "World/Sea/MiningSources/MetalSalvageGroup/MetalSalvage1"},
        {4, "CraftFins", "World/Sea/HomeRoomHatch"},
        {5, "EquipFins", nullptr},
        {11, "CraftBeacon", "World/Sea/HomeRoomHatch"},
        {12, "DeployBeaconNearDeposit", "World/Sea/DrillingRigs/TitaniumRig"},
        {14, "DeployDrillingRig", "World/Sea/DrillingRigs/TitaniumRig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        dj::SaveMap saved;
        dj::DictionaryExtensions::SetInt(saved, "Index", c.index, 0);
        quests->LoadFromDictionary(&saved);
        quests->PostStartGame();
        ASSERT_EQ(quests->ActiveQuest(), Quest(c.quest));
        if (!c.target) {
            EXPECT_FALSE(pointer->IsVisible());
            continue;
        }
        EXPECT_TRUE(pointer->IsVisible());
        // If the path in a row were wrong, Find could give null, and a null target would then
        // compare equal to it. Ruling out a null target first keeps that from passing.
        ASSERT_NE(pointer->Target(), nullptr);
        EXPECT_EQ(pointer->Target(), tw.world.Find(c.target));
    }
}

TEST_F(TutorialQuestsTest, EnteringTheHomeRoomMovesThePointerToTheRoomsAnchorAndLeavingMovesItBack) {
    game::LocationPointer* pointer = quests->QuestPointer();
    game::GameplaySwitchingSystem* switching = game->GetGameplaySwitchingSystem();
    ASSERT_EQ(quests->ActiveQuest(), Quest("CatchFish"));
    EXPECT_EQ(pointer->Target(), tw.world.Find("World/Sea/SingleFishes/NearStart/Reef"));
    // The new mode is not relied on at once: 90 frames run, and the active type is asserted before
    // the pointer is checked. The switches in the tests below follow the same pattern.
    switching->SwitchTo(game::GameplayType::Room, false);
    Frames(90);
    ASSERT_EQ(switching->ActiveGameplayType(), game::GameplayType::Room);
    EXPECT_EQ(pointer->Target(), tw.world.Find("World/RoomFittings/ExitDoor"));
    EXPECT_FALSE(game->GetDayNightSystem()->IsPausedByGameplay()) << "only the oxygen tank's quests stop the day";
    switching->SwitchTo(game::GameplayType::OverWater, false);
    Frames(90);
    ASSERT_EQ(switching->ActiveGameplayType(), game::GameplayType::OverWater);
    EXPECT_EQ(pointer->Target(), tw.world.Find("World/Sea/SingleFishes/NearStart/Reef"));

    // While the salvage for the tank is wanted, the day stands still in the home room.
    dj::SaveMap saved;
    // Loaded while the player is over water, so the quest is already active when the room is
    // entered. The day then stops on entering and runs again on leaving, with the same quest
    // active throughout.
    dj::DictionaryExtensions::SetInt(saved, "Index", 3, 0);
    quests->LoadFromDictionary(&saved);
    quests->PostStartGame();
    ASSERT_EQ(quests->ActiveQuest(), Quest("CollectMetalForOxygenBalloon"));
    switching->SwitchTo(game::GameplayType::Room, false);
    Frames(90);
    EXPECT_TRUE(game->GetDayNightSystem()->IsPausedByGameplay());
    EXPECT_EQ(pointer->Target(), tw.world.Find("World/RoomFittings/ExitDoor"));
    switching->SwitchTo(game::GameplayType::OverWater, false);
    Frames(90);
    EXPECT_FALSE(game->GetDayNightSystem()->IsPausedByGameplay());
    EXPECT_EQ(pointer->Target(), tw.world.Find("World/Sea/MiningSources/MetalSalvageGroup/MetalSalvage1"));
}

// Sends each quest of the table into the room and out again, since the pointer has to be aimed
// anew on both changes. A row starts over water, where the previous one ended.
TEST_F(TutorialQuestsTest, EveryQuestThatPointsByTheModeSwitchesBetweenItsRoomAnchorAndItsTargetOutside) {
    game::LocationPointer* pointer = quests->QuestPointer();
    game::GameplaySwitchingSystem* switching = game->GetGameplaySwitchingSystem();
    const eng::SceneObject* highlight = pointer->Object().FindChild("highlight");
    ASSERT_NE(highlight, nullptr);
    struct Case {
        const char* quest;
        const char* inRoom;   // none: no pointer
        const char* outside;  // after leaving the room
        bool highlightOutside;
    };
    // Work done inside points at its station or storage in the room and at the hatch from outside.
    // Work done outside points at the exit door in the room and at its real target once outside.
    // EquipFins has no target in either place, so its pointer stays hidden.
    const std::vector<Case> cases = {
        {"CatchFish", "World/RoomFittings/ExitDoor", "World/Sea/SingleFishes/NearStart/Reef", false},
        {"CollectMedKit", "World/RoomFittings/MedKitStation", "World/Sea/HomeRoomHatch", false},
        {"CollectRubberFromChest", "World/RoomFittings/MainStorage", "World/Sea/HomeRoomHatch", false},
        // Only the salvage lights its pointer, and only once the diver is out of the room.
        {"CollectMetalForOxygenBalloon", "World/RoomFittings/ExitDoor",
         "World/Sea/MiningSources/MetalSalvageGroup/MetalSalvage1", true},
        {"CraftFins", "World/RoomFittings/CraftStation", "World/Sea/HomeRoomHatch", false},
        {"EquipFins", nullptr, nullptr, false},
        {"CraftOxygenBalloon", "World/RoomFittings/CraftStation", "World/Sea/HomeRoomHatch", false},
        {"CraftBeacon", "World/RoomFittings/CraftStation", "World/Sea/HomeRoomHatch", false},
        {"DeployBeaconNearDeposit", "World/RoomFittings/ExitDoor", "World/Sea/DrillingRigs/TitaniumRig", false},
        {"CraftDrillingRig", "World/RoomFittings/CraftStation", "World/Sea/HomeRoomHatch", false},
        {"DeployDrillingRig", "World/RoomFittings/ExitDoor", "World/Sea/DrillingRigs/TitaniumRig", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        StartAt(IndexOf(c.quest));
        ASSERT_EQ(quests->ActiveQuest(), Quest(c.quest));
        // Holds for the salvage quest too, which lights its highlight only on coming back out. The
        // salvage row ends with the highlight on, so starting the next quest also has to switch it
        // off.
        EXPECT_FALSE(highlight->ActiveSelf()) << "activation shows no highlight";
        switching->SwitchTo(game::GameplayType::Room, false);
        Frames(90);
        ASSERT_EQ(switching->ActiveGameplayType(), game::GameplayType::Room);
        EXPECT_EQ(pointer->IsVisible(), c.inRoom != nullptr);
        if (c.inRoom) EXPECT_EQ(pointer->Target(), tw.world.Find(c.inRoom));
        EXPECT_FALSE(highlight->ActiveSelf());
        switching->SwitchTo(game::GameplayType::OverWater, false);
        Frames(90);
        ASSERT_EQ(switching->ActiveGameplayType(), game::GameplayType::OverWater);
        EXPECT_EQ(pointer->IsVisible(), c.outside != nullptr);
        if (c.outside) EXPECT_EQ(pointer->Target(), tw.world.Find(c.outside));
        EXPECT_EQ(highlight->ActiveSelf(), c.highlightOutside);
    }
}

// Two conditions have to hold together: the player is in the room and the active quest asks for
// the pause. Collecting the salvage and crafting the tank ask for it, while equipping the tank
// does not. The last check of a row is made with the quest still active, so leaving the room alone
// must end the pause.
TEST_F(TutorialQuestsTest, TheDayStandsStillInTheHomeRoomOnlyWhileAnOxygenTankQuestIsActive) {
    game::GameplaySwitchingSystem* switching = game->GetGameplaySwitchingSystem();
    game::DayNightSystem* day = game->GetDayNightSystem();
    struct Case {
        const char* quest;
        bool pausedInRoom;
    };
    const std::vector<Case> cases = {
        {"CatchFish", false},
        {"CollectMedKit", false},
        {"CollectMetalForOxygenBalloon", true},
        {"CraftFins", false},
        {"CraftOxygenBalloon", true},
        {"EquipOxygenBalloon", false},
        {"DeployBeaconNearDeposit", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        StartAt(IndexOf(c.quest));
        ASSERT_EQ(quests->ActiveQuest(), Quest(c.quest));
        switching->SwitchTo(game::GameplayType::Room, false);
        Frames(90);
        ASSERT_EQ(switching->ActiveGameplayType(), game::GameplayType::Room);
        EXPECT_EQ(day->IsPausedByGameplay(), c.pausedInRoom);
        switching->SwitchTo(game::GameplayType::OverWater, false);
        Frames(90);
        ASSERT_EQ(switching->ActiveGameplayType(), game::GameplayType::OverWater);
        EXPECT_FALSE(day->IsPausedByGameplay()) << "leaving the room lets the day go on";
    }
}

// Follows the highlight through the crafting of the tank, one ingredient at a time. After a change
// of items, group or tab, one frame runs before the highlights are read.
TEST_F(TutorialQuestsTest, TheOxygenTankQuestLightsTheNextStepInTheCraftWindow) {
    dj::SaveMap saved;
    dj::DictionaryExtensions::SetInt(saved, "Index", 6, 0);
    quests->LoadFromDictionary(&saved);
    quests->PostStartGame();
    ASSERT_EQ(quests->ActiveQuest(), Quest("CraftOxygenBalloon"));
    game::CraftWindow* window = game->GetUI()->GetWindowsSystem()->GetCraftWindow();
    game::CraftWidget* widget = window->GetCraftWidget();
    // The names of the shown tutorial highlights, in the window's order.
    auto lit = [&] {
        Names shown;
        if (window->CraftToggleHighlighting()->ActiveSelf()) shown.push_back("craft tab");
        for (const game::CraftGroupToggle* toggle : widget->GroupToggles())
            if (const eng::SceneObject* h = toggle->Object().FindChild("tutorialHighlighting"); h && h->ActiveSelf())
                shown.push_back("group " + std::to_string(toggle->GroupIndex()));
        for (const game::CraftRecipeView* view : widget->RecipeViews())
            if (const eng::SceneObject* h = view->Object().FindChild("tutorialHighlighting"); h && h->ActiveSelf())
                shown.push_back("recipe " + view->Object().Name());
        if (const eng::SceneObject* h = widget->CraftButton()->Object().FindChild("craftButtonHighlighting");
            h && h->ActiveSelf())
            shown.push_back("craft button");
        return shown;
    };
    game->GetUI()->OpenCraftStation();
    Frames(1);
    EXPECT_EQ(lit(), Names{}) << "nothing of the tank's recipe is held";

    // Salvage melts to titanium ore, ore presses to a plate: both recipes are in the materials group.
    Carry({"MetalSalvage"});
    Frames(1);
    EXPECT_EQ(lit(), Names{"group 3"}) << "the materials group holds the ore";
    widget->OnGroupToggleClicked(3);
    Frames(1);
    EXPECT_EQ(lit(), Names{"craft button"}) << "the ore is the group's first recipe, chosen on opening";
    // The salvage is removed before the ore arrives, so that one ingredient alone decides the
    // highlight. The ore is handled in the same way before the plate.
    TakeAway({"MetalSalvage"}, {});
    Carry({"TitaniumOre"});
    Frames(1);
    // The number in the view's name counts from zero, so recipeView1 is the second recipe.
    EXPECT_EQ(lit(), Names{"recipe recipeView1"}) << "the plate is the second recipe";
    TakeAway({"TitaniumOre"}, {});

    Carry({"TitaniumPlate"});
    Frames(1);
    // Group 3 is still open here, so the next step is to change group, and neither a recipe nor
    // the craft button is lit.
    EXPECT_EQ(lit(), Names{"group 2"}) << "the equipment group holds the tank";
    widget->OnGroupToggleClicked(2);
    Frames(1);
    EXPECT_EQ(lit(), Names{"recipe recipeView1"}) << "the fins are chosen first; the tank is the second recipe";
    // Index 1 is the view lit just before. Once its recipe is chosen, the highlight moves on to
    // the craft button.
    widget->SelectRecipe(widget->RecipeViews()[1]->Recipe());
    Frames(1);
    EXPECT_EQ(lit(), Names{"craft button"});
    window->OnUpgradeToggle(true);  // the upgrade tab: the craft widget is hidden
    Frames(1);
    EXPECT_EQ(lit(), Names{"craft tab"});

    window->Close();
    // A worn tank satisfies the craft quest, so it completes although nothing was crafted in the
    // window.
    Wear({"OxygenTank"});
    EXPECT_NE(quests->ActiveQuest(), Quest("CraftOxygenBalloon"));
    EXPECT_EQ(lit(), Names{}) << "completing the quest hides every highlight";
}

TEST_F(TutorialQuestsTest, TheHintsShowWhileTheirQuestIsActiveAndTheInventoryHintHidesWithTheWindow) {
    const eng::SceneObject* inventoryHint = tw.world.Find(
        "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/inventoryButton/openInventoryButtonPointer");
    const eng::SceneObject* diveHint = tw.world.Find(
        "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/goUnderWaterButton/goUnderWaterButtonHighlighting");
    ASSERT_NE(inventoryHint, nullptr);
    ASSERT_NE(diveHint, nullptr);
    // CatchFish, active from the start, shows neither hint, so the hints seen below come from the
    // quests started there.
    EXPECT_FALSE(inventoryHint->ActiveSelf());
    EXPECT_FALSE(diveHint->ActiveSelf());
    auto startAt = [this](int index) {
        dj::SaveMap saved;
        dj::DictionaryExtensions::SetInt(saved, "Index", index, 0);
        quests->LoadFromDictionary(&saved);
        quests->PostStartGame();
    };
    startAt(3);
    ASSERT_EQ(quests->ActiveQuest(), Quest("CollectMetalForOxygenBalloon"));
    EXPECT_TRUE(diveHint->ActiveSelf());
    // True although the player is not in the room: this tells what the active quest asks for, not
    // whether the day is stopped at the moment.
    EXPECT_TRUE(quests->IsActiveQuestPausingDayInRoom());

    // Jumps from 3 to 5 without completing the salvage quest. Loading has to shut down the quest
    // that was active, or its dive hint would stay on screen.
    startAt(5);
    ASSERT_EQ(quests->ActiveQuest(), Quest("EquipFins"));
    EXPECT_FALSE(diveHint->ActiveSelf()) << "the earlier quest took its hint with it";
    EXPECT_TRUE(inventoryHint->ActiveSelf());
    EXPECT_FALSE(quests->IsActiveQuestPausingDayInRoom());
    game::InventoryWindow* window = game->GetUI()->GetWindowsSystem()->GetInventoryWindow();
    // The hint is hidden while the inventory window shows and returns on Close, both without a
    // frame in between.
    game->GetUI()->OpenInventoryWindow();
    ASSERT_TRUE(window->IsShowing());
    EXPECT_FALSE(inventoryHint->ActiveSelf());
    window->Close();
    EXPECT_TRUE(inventoryHint->ActiveSelf());

    // The hint was visible just before this, so its disappearance is due to the quest completing
    // and not to the window.
    Wear({"Fins"});
    EXPECT_NE(quests->ActiveQuest(), Quest("EquipFins"));
    EXPECT_FALSE(inventoryHint->ActiveSelf());
}

}  // namespace
}  // namespace tutorial_quests_test
