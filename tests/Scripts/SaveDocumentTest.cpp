/*
 * Checks the save document the whole game writes and reads, and the events that trigger a save.
 * Documents are compared as complete JSON text, so key order, number format and left-out defaults
 * all count. The plain fixture lets a test put a save in the store before the scene loads.
 * TriggerFixture starts from a finished start-up with clean counters, store and log, so what a
 * test finds there comes from its own pause, quit, save or cloud load.
 */
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/PrerollAdWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/GameSaveLoader.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/core/Base64.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SaveTexts.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;
using testing_support::GameFixture;

// Goes through the game's own writer and keeps the order of the map, so an expected text fails on
// a moved key as well as on a wrong value.
std::string DocumentJson(game::Game& game) {
    std::string json;
    dj::WriteJson(game.SaveToDictionary(), json);
    return json;
}

// Lists the top-level keys in the order they are stored, without sorting, because that order is
// what the caller checks.
std::vector<std::string> Keys(const dj::SaveMap& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.key);
    return keys;
}

// Compares three documents from one game, each after a few more changes. The flag PP is missing
// from the first and leads the second, while MT and HTR appear at the end of the third.
TEST_F(GameFixture, DocumentStartsWithThePrivacyFlagAndLeavesDefaultsOut) {
    LoadScene();
    // Before the start-up has run, leveling writes its unspent creation points and no levels, and the quest
    // chain the index -1 that no start has replaced yet.
    EXPECT_EQ(
        DocumentJson(*game),
        testing_support::WithPlayerInventory(
            R"({"BE":{"Beacons":[]},"CR":{"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]},"PL":{"AttPoints":15,"SkPoints":20,"Attributes":[],"Skills":[]},"QU":{"Index":-1},"SS":{"Scanned":[],"Watched":[]},"ST":{"DRig_0":{"Workshop":[]},"DRig_1":{"Workshop":[]},"DRig_2":{"Workshop":[]}},"P":{"Keys":4,"Level":1,"Health":"100","Oxygen":"100","Food":"100","Water":"100","Stamina":"100"}})",
            testing_support::UnbuiltPlayerInventoryJson));
    game->SetPrivacyPolicyAccepted();
    EXPECT_EQ(
        DocumentJson(*game),
        testing_support::WithPlayerInventory(
            R"({"PP":1,"BE":{"Beacons":[]},"CR":{"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]},"PL":{"AttPoints":15,"SkPoints":20,"Attributes":[],"Skills":[]},"QU":{"Index":-1},"SS":{"Scanned":[],"Watched":[]},"ST":{"DRig_0":{"Workshop":[]},"DRig_1":{"Workshop":[]},"DRig_2":{"Workshop":[]}},"P":{"Keys":4,"Level":1,"Health":"100","Oxygen":"100","Food":"100","Water":"100","Stamina":"100"}})",
            testing_support::UnbuiltPlayerInventoryJson));
    // Bodies exactly at the origin leave "PC" out; moved ones are written as text reals.
    auto* bodies = game->GetPlayerCharacterSystem();
    // Only the axes that differ from 0 are written. The x of 0 is left out, -12.5 becomes
    // "UWC_Y":"-12.5" and 0.1 becomes "UWC_Z":"0.1". The other body has not moved and adds
    // nothing.
    bodies->UnderWaterCharacter()->Object().GetTransform().SetPosition({0.0f, -12.5f, 0.1f});
    game->FinishMiniTutor();
    game->SetIsHoldToRotateMode(true);
    EXPECT_EQ(
        DocumentJson(*game),
        testing_support::WithPlayerInventory(
            R"({"PP":1,"BE":{"Beacons":[]},"CR":{"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]},"PC":{"UWC_Y":"-12.5","UWC_Z":"0.1"},"PL":{"AttPoints":15,"SkPoints":20,"Attributes":[],"Skills":[]},"QU":{"Index":-1},"SS":{"Scanned":[],"Watched":[]},"ST":{"DRig_0":{"Workshop":[]},"DRig_1":{"Workshop":[]},"DRig_2":{"Workshop":[]}},"P":{"Keys":4,"Level":1,"Health":"100","Oxygen":"100","Food":"100","Water":"100","Stamina":"100"},"MT":1,"HTR":1})",
            testing_support::UnbuiltPlayerInventoryJson));
}

TEST_F(GameFixture, SectionsComeInTheDocumentOrder) {
    // Every section this subsystem owns, among the flags; a stored save passes every gate at start-up and
    // continues in its saved mode.
    const std::string text =
        R"({"PP":1,"BE":{"Beacons":[]},"CR":{"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]},"CS":{"FCS":1},"DE":{"Times":[0,0,0],"Inv_0":{"Rows":1},"Inv_1":{"Rows":1},"Inv_2":{"Rows":1}},"GA":{"ActiveType":2},"PC":{"OWC_X":"1","UWC_Z":"-3"},"PL":{"Created":1,"Attributes":[5,5,5,5,5,5],"Skills":[0,0,0,0,0,0]},"SS":{"Scanned":[0],"Watched":[]},"ST":{"DRig_0":{"Workshop":[{"Slots":[{"State":1,"LeftTime":600}]}]},"DRig_1":{"Workshop":[{"Slots":[{"State":1,"LeftTime":600}]}]},"DRig_2":{"Workshop":[{"Slots":[{"State":1,"LeftTime":600}]}]}},"P":{"Keys":4,"Level":1,"Health":"100","Oxygen":"100","Food":"100","Water":"100","Stamina":"100"},"MT":1,"HTR":1})";
    // Has to be in the store before the start-up runs, or the game would begin as a new one.
    tw.store.SetString("save", eng::Base64Encode(text));
    LoadScene();
    RunStartUp();
    EXPECT_TRUE(game->GetCutsceneSystem()->IsFirstCutsceneShown());
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->LoadedGameplayType(), game::GameplayType::UnderWater);
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::UnderWater);
    // The text gives only OWC_X for this body, and the missing axes read as 0. In the same way
    // UWC_Z alone puts the other body at (0, 0, -3).
    EXPECT_EQ(game->GetPlayerCharacterSystem()->OverWaterCharacter()->Object().GetTransform().Position(),
              eng::Vector3(1, 0, 0));
    EXPECT_EQ(game->GetPlayerCharacterSystem()->UnderWaterCharacter()->Object().GetTransform().Position(),
              eng::Vector3(0, 0, -3));
    // CH and UN are not in the stored text, yet the game writes them. The wrappers around the text
    // in the next check have to supply what these sections add.
    EXPECT_EQ(Keys(game->SaveToDictionary()),
              (std::vector<std::string>{"PP", "BE", "CH", "CR", "CS", "DE", "GA", "PC", "PL", "SS", "ST", "UN", "P", "MT", "HTR"}));
    EXPECT_EQ(DocumentJson(*game), testing_support::WithEmptyChestAndHolding(testing_support::WithPlayerInventory(
                                       text, testing_support::EmptyPlayerInventoryJson())));
    // A document without "PC" puts both bodies back at the origin.
    ASSERT_TRUE(game->SaveLoader().LoadGameFromString(*game, eng::Base64Encode(R"({"PP":1})")));
    EXPECT_EQ(game->GetPlayerCharacterSystem()->OverWaterCharacter()->Object().GetTransform().Position(),
              eng::Vector3(0));
    EXPECT_EQ(game->GetPlayerCharacterSystem()->UnderWaterCharacter()->Object().GetTransform().Position(),
              eng::Vector3(0));
    // The short document doesn't mention MT either, so loading it clears a flag that the earlier
    // save had set.
    EXPECT_FALSE(game->IsMiniTutorFinished());
}

// The start-up is still under way after these frames. A pause and resume at this point must be
// ignored completely: no save of a half-loaded game, and no notice to the platform.
TEST_F(GameFixture, ApplicationPauseDuringLoadingSavesNothing) {
    LoadScene();
    Frames(30);
    tw.driver.SetApplicationPaused(true);
    tw.driver.SetApplicationPaused(false);
    EXPECT_FALSE(log.Contains("Quick save"));
    EXPECT_FALSE(log.Contains("Full save"));
    EXPECT_EQ(game->GetNativeSystem()->GetStandIn().pauseNotices, 0);
}

// A game that has passed its start-up and start gates, for tests of what sets off a save. The
// standIn pointer leads into the running game's native system and is good only as long as that
// game lives.
struct TriggerFixture : GameFixture {
    game::NativeSystem::StandIn* standIn = nullptr;
    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        // The new game's starting items would only lengthen every expected document.
        game->GetPlayer()->Inventory()->RemoveAllItemsFromInventory();
        game->GetChestsSystem()->RemoveAllItemsFromMainStorageChest();
        standIn = &game->GetNativeSystem()->GetStandIn();
        *standIn = {};
        // The store and the log are cleared last, after all set-up steps that might write to them.
        // A "save" key found later was therefore written by the test's own action.
        tw.store.DeleteAll();
        log.Clear();
    }
};

// The two halves of one pause differ. Going into the pause writes only the local store, and coming
// back runs a full save, which adds one cloud save and one leaderboard update.
TEST_F(TriggerFixture, PauseQuickSavesLocallyAndResumeSavesInFull) {
    tw.driver.SetApplicationPaused(true);
    EXPECT_TRUE(log.Contains("Quick save"));
    EXPECT_EQ(
        tw.store.GetString("save"),
        eng::Base64Encode(testing_support::WithEmptyChestAndHolding(testing_support::WithPlayerInventory(
            R"({"PP":1,"BE":{"Beacons":[]},"CR":{"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]},"CS":{"FCS":1},"DA":{"Progress":"0.5"},"DE":{"Times":[0,0,0],"Inv_0":{"Rows":1},"Inv_1":{"Rows":1},"Inv_2":{"Rows":1}},"GA":{"ActiveType":1},"PL":{"Created":1,"SkPoints":20,"Attributes":[5,5,5,10,10,10],"Skills":[0,0,0,0,0,0]},"SS":{"Scanned":[0],"Watched":[]},"ST":{"DRig_0":{"Workshop":[{"Slots":[{"State":1,"LeftTime":570}]}]},"DRig_1":{"Workshop":[{"Slots":[{"State":1,"LeftTime":570}]}]},"DRig_2":{"Workshop":[{"Slots":[{"State":1,"LeftTime":570}]}]}},"P":{"Keys":4,"Level":1,"Health":"130","Oxygen":"100","Food":"137.5","Water":"137.5","Stamina":"100"},"MT":1,"HTR":1})",
            testing_support::EmptyPlayerInventoryJson()))));
    // Checked before the resume, while the counter can still show that the pause alone sent
    // nothing to the cloud.
    EXPECT_EQ(standIn->cloudSaves, 0);
    EXPECT_EQ(standIn->pauseNotices, 1);
    tw.driver.SetApplicationPaused(false);
    EXPECT_TRUE(log.Contains("Full save"));
    EXPECT_EQ(standIn->cloudSaves, 1);
    EXPECT_EQ(standIn->leaderboardUpdates, 1);
    EXPECT_EQ(standIn->resumeNotices, 1);
}

// The whole log is compared, so one line more or in another order fails the test. The save on
// quitting is local only, as the cloud counter confirms.
TEST_F(TriggerFixture, QuitRunsTheQuitHooksThenAQuickSave) {
    tw.driver.Quit();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Quick save", "Start SaveGame to string",
                                                     "Finish SaveGame to string"}));
    EXPECT_TRUE(tw.store.HasKey("save"));
    EXPECT_EQ(standIn->cloudSaves, 0);
}

// With saving disabled a full save stops before its first write. The cloud save and the
// leaderboard update are then left out too, unlike a full save whose cloud step is merely skipped.
TEST_F(TriggerFixture, RefusedSaveWritesNothingAnywhere) {
    game->ForceDisableSaving();
    game->SaveFull();
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Full save", "Skip saving because saving is disabled."}));
    EXPECT_FALSE(tw.store.HasKey("save"));
    EXPECT_EQ(standIn->cloudSaves, 0);
    EXPECT_EQ(standIn->leaderboardUpdates, 0);
}

TEST_F(TriggerFixture, CloudLoadStopsTheLoopsRerunsThePostStartAndQuickSaves) {
    // Puts the frame number in front of each trace entry, so a failure shows when a step ran.
    game->SetTrace(
        [this](std::string_view what) { trace.push_back(fmt::format("{} {}", tw.Frame(), what)); });
    // Holds only a few sections on purpose. The saved mode is 2, which is expected to end in
    // UnderWater, and there is nothing about the player's condition or levels.
    const std::string cloud = eng::Base64Encode(R"({"PP":1,"MT":1,"CS":{"FCS":1},"GA":{"ActiveType":2},"PL":{"Created":1}})");
    game->LoadFromCloud(cloud);
    EXPECT_TRUE(log.Contains("Finish load game from Cloud. Result: True"));
    EXPECT_TRUE(log.Contains("Start PostStartGame"));
    // LoadFromCloud returns while the rerun is still going on. The loading screen covers the game
    // until the frames below have finished it.
    EXPECT_FALSE(game->IsPostStartGameCompleted());
    EXPECT_TRUE(game::MainLoadingScreenSystem::Instance()->IsShown());
    log.Clear();
    const int start = static_cast<int>(tw.Frame());
    // Steps one frame at a time so that a full save is noticed in whichever frame it happens. The
    // limit of 500 frames turns a sequence that never ends into a failure instead of a hang.
    while (!game->IsPostStartGameCompleted()) {
        Frames(1);
        EXPECT_FALSE(log.Contains("Full save"));
        ASSERT_LT(tw.Frame(), start + 500);
    }
    // No loop ran while the post-start sequence ran again.
    EXPECT_EQ(CountTrace("GameplayPerFrame"), 0);
    EXPECT_EQ(CountTrace("AlwaysPerFrame"), 0);
    EXPECT_TRUE(log.Contains("Quick save"));
    EXPECT_FALSE(game::MainLoadingScreenSystem::Instance()->IsShown());
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::UnderWater);
    // Diving from the surface put the diver at the surface body's x and z, 2 below the surface; a cloud save
    // without the player's or the levels' entries leaves them as the running game had them.
    EXPECT_EQ(
        tw.store.GetString("save"),
        eng::Base64Encode(testing_support::WithEmptyChestAndHolding(testing_support::WithPlayerInventory(
            R"({"PP":1,"BE":{"Beacons":[]},"CR":{"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]},"CS":{"FCS":1},"DE":{"Times":[0,0,0],"Inv_0":{"Rows":1},"Inv_1":{"Rows":1},"Inv_2":{"Rows":1}},"GA":{"ActiveType":2},"PC":{"UWC_Y":"-2"},"PL":{"Created":1,"Attributes":[5,5,5,10,10,10],"Skills":[0,0,0,0,0,0]},"SS":{"Scanned":[0],"Watched":[]},"ST":{"DRig_0":{"Workshop":[{"Slots":[{"State":1,"LeftTime":540}]}]},"DRig_1":{"Workshop":[{"Slots":[{"State":1,"LeftTime":540}]}]},"DRig_2":{"Workshop":[{"Slots":[{"State":1,"LeftTime":540}]}]}},"P":{"Keys":4,"Level":1,"Health":"130","Oxygen":"100","Food":"137.5","Water":"137.5","Stamina":"100"},"MT":1})",
            testing_support::EmptyPlayerInventoryJson()))));
    // The save that ends the rerun is a quick one, so the text that was just loaded is not sent
    // back to the cloud.
    EXPECT_EQ(standIn->cloudSaves, 0);
    // Later cloud loads run the gates again; the pre-roll, once asked for, shows once per process.
    standIn->needShowPrerollAd = true;
    // Loads the same text twice. The window has to be showing after the first round and not after
    // the second, although the request for it is still set.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        log.Clear();
        game->LoadFromCloud(cloud);
        // Stops after 200 frames even if the sequence hasn't finished, and the check after the
        // loop then reports it.
        for (int i = 0; i < 200 && !game->IsPostStartGameCompleted(); ++i) Frames(1);
        EXPECT_TRUE(game->IsPostStartGameCompleted());
        EXPECT_EQ(game->GetUI()->GetWindowsSystem()->GetPrerollAdWindow()->IsShowing(), load == 0);
    }
}

// The three texts fail at different stages: the first is not Base64, the second decodes to a JSON
// list instead of an object, and the third decodes to JSON that breaks off. Each must end in one
// error and leave the running game going without a loading screen.
TEST_F(TriggerFixture, UnreadableCloudStringChangesNothing) {
    const std::string before = tw.store.GetString("save");
    for (const std::string& text :
         {std::string("not base64!"), eng::Base64Encode("[1]"), eng::Base64Encode("{")}) {
        SCOPED_TRACE(text);
        log.Clear();
        game->LoadFromCloud(text);
        EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u);
        EXPECT_TRUE(log.Contains("Finish load game from Cloud. Result: False"));
        EXPECT_TRUE(game->IsPostStartGameCompleted());
        EXPECT_FALSE(game::MainLoadingScreenSystem::Instance()->IsShown());
        // Local saving stays on.
        EXPECT_TRUE(game->SaveLoader().CanSave());
    }
    // An empty text is turned away earlier than an unreadable one. It logs two lines and never
    // reaches the line with the result.
    log.Clear();
    game->LoadFromCloud("");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Start load game from Cloud", "Save data is empty"}));
}

// The stored text is sound Base64 and sound JSON but holds a list, so it can't be a save document.
// The rule kept here is that a save the game could not read stays as it is.
TEST_F(GameFixture, UnreadableStoredSaveTurnsSavingOffAndKeepsTheString) {
    tw.store.SetString("save", eng::Base64Encode("[\"not a document\"]"));
    LoadScene();
    // Has to come before the start-up, so that the count of 0 below means the step didn't run and
    // not that nobody was recording.
    TraceStartUp();
    RunStartUp();
    // An unreadable save must not be taken for a missing one. Preparing a new game would lead to
    // saves that replace the player's stored text.
    EXPECT_EQ(CountTrace("NewGamePreparer.PrepareNewGame"), 0);
    EXPECT_TRUE(log.Contains("data is null"));
    log.Clear();
    game->QuickSave();
    tw.driver.SetApplicationPaused(true);
    // One skip comes from the direct quick save and one from the pause, so both ways of saving
    // respect the failed load.
    EXPECT_EQ(log.Count("Skip saving because loading is failed."), 2);
    EXPECT_EQ(tw.store.GetString("save"), eng::Base64Encode("[\"not a document\"]"));
}

}  // namespace
