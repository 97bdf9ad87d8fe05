/*
 * Tests a progress reset that spans two runs of the game. The first run wipes the store, writes a
 * few kept values back, flushes and quits; the next start hands those values to the new player and
 * deletes their keys. A Session boots a whole game over a store it is given, so sessions one after
 * another on the same store act as separate starts. Some tests plant the keys by hand to try the
 * restore alone, one reads a real folder to see what reached the disk, and the last clicks through
 * the confirmation window.
 */
#include "Scripts/Game/ResetProgress/ResetProgressSystem.h"

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Chests/MainStorageChest.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/LoadedValues.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/ConformationWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizedLabel.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/DurableFileStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiTree.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/support/GameFixture.h"

namespace {

using RP = game::ResetProgressSystem;

// The memory store with a journal of every write, delete and flush; the quit notice joins the same journal.
class JournalStore : public eng::MemoryStore {
public:
    std::vector<std::string> journal;
    // When false, Flush reports a failure but the values stay readable in memory, so a test can
    // follow what the game does next.
    bool flushSucceeds = true;

    void SetInt(std::string_view key, int value) override {
        // Only the key is recorded: the journal settles the order of the writes, and values are
        // checked by reading the store.
        journal.push_back(fmt::format("set {}", key));
        MemoryStore::SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        journal.push_back(fmt::format("set {}", key));
        MemoryStore::SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        journal.push_back(fmt::format("set {}", key));
        MemoryStore::SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        journal.push_back(fmt::format("delete {}", key));
        MemoryStore::DeleteKey(key);
    }
    void DeleteAll() override {
        journal.push_back("delete all");
        MemoryStore::DeleteAll();
    }
    bool Flush() override {
        journal.push_back("flush");
        return flushSucceeds;
    }
};

// Sits in the world as a component, so it is told of the quit like the game's own objects. The
// journal is borrowed: it must be set before the quit comes and must outlive the world.
class QuitWitness : public eng::Component {
    ENG_COMPONENT("QuitWitness")
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void OnApplicationQuit() override { journal->push_back("quit"); }
};

// One run of the game over a store that outlives it, as the disk does between two starts.
struct Session {
    // Members are built in the order they are declared: the world takes random and the driver
    // takes the world, so neither may move above what it needs.
    eng::SeededRandom random{1};
    eng::World world;
    eng::FrameDriver driver{world};
    eng::ComponentRegistry registry;
    game::Game* game = nullptr;
    game::Player* player = nullptr;
    // A power of two, so that 64 frames add up to exactly one second.
    static constexpr float dt = 1.0f / 64.0f;

    // The store is borrowed and must outlive the session. The device facts are fixed so that the
    // start-up does not depend on the machine running the tests.
    explicit Session(eng::KeyValueStore& store) : world(random, store) {
        world.Service<eng::DeviceInfo>().SetSystemMemorySize(4096);
        world.Service<eng::DeviceInfo>().SetDeviceModel("Test");
    }
    // Boots through the boot scene and runs the start-up to its end.
    void Boot() {
        game::RegisterComponents(registry);
        world.Service<eng::Localization>().SetContentRoot(testing_support::SourceDir() / "content");
        auto& scenes = world.Service<eng::SceneManager>();
        ASSERT_TRUE(scenes.ConfigureFromBuildFile(registry, testing_support::SourceDir() / "content"));
        ASSERT_TRUE(scenes.LoadScene(0));
        // Gives up after 2000 frames, about 31 seconds of game time. The game is found through its
        // global instance, which may still be null in the first rounds; the tests therefore end
        // one session before they boot the next.
        for (int i = 0; i < 2000 && !(game && game->IsPostStartGameCompleted()); ++i) {
            driver.Frame(dt);
            game = game::Game::Instance();
        }
        ASSERT_TRUE(game && game->IsPostStartGameCompleted());
        player = game->GetPlayer();
    }
    // Does by calls what a player does between the start screen and play. Needs a completed Boot;
    // tests that only read values restored at boot do without it.
    void PassStartGates() {
        game->SetPrivacyPolicyAccepted();
        // As the policy window's acceptance does.
        game::MainLoadingScreenSystem::Instance()->HideLoadingScreen();
        game->FinishMiniTutor();
        game->ActivateGameplay(true);
        // The first cutscene may or may not have started by now, so it is skipped only when it is
        // playing.
        if (game->GetCutsceneSystem()->IsPlaying()) game->GetCutsceneSystem()->GetFirstCutscene()->Skip();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) driver.Frame(dt);
    }
    RP& Reset() const { return *game->GetResetProgressSystem(); }
    // Adds the difference, which may be negative: going from 14 keys to 9 adds -5. The tests can
    // so name an exact count whatever a new player starts with.
    void SetKeys(int keys) const { player->AddKeys(keys - player->Keys()); }
};

struct ResetFixture : ::testing::Test {
    eng::LogCapture log;
    // Lives as long as the test, so the sessions created in its body can come and go over the same
    // contents.
    JournalStore store;
};

// Follows the store's own entry order, which is why the expected list of kept keys is sorted by
// name while the journal's list is in order of writing.
std::vector<std::string> Keys(const eng::MemoryStore& store) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : store.GetEntries()) keys.push_back(key);
    return keys;
}

TEST_F(ResetFixture, ResetKeepsTheEightKeysOnlyAndFlushesThemBeforeTheQuit) {
    Session session(store);
    session.Boot();
    session.PassStartGates();
    // Five seconds of play. The check for "save" below makes sure there is a save to lose;
    // otherwise its absence after the reset would prove nothing.
    session.Frames(64 * 5);
    ASSERT_TRUE(store.HasKey("save"));
    store.SetFloat("Music", 0.25f);
    store.SetString("Lang", "de");
    session.player->SetTotalTimeInGame(3600);
    session.SetKeys(14);
    // Paid before the reset, which takes no keys itself: 14 less the price of 10 leaves the 4 that
    // are expected in the store.
    session.player->ConsumeKeys(RP::KeysPrice, "Reset Progress");  // as the confirmation pays
    auto& witness = session.world.CreateObject("Witness").AddComponent<QuitWitness>();
    witness.journal = &store.journal;
    // Drops the writes made so far, so the journal begins with the reset.
    store.journal.clear();

    session.Reset().ResetProgress();

    // The order is the point. Deleting after the writes would take the kept values away again, and
    // a flush before the last write would leave that write out.
    const std::vector<std::string> written = {
        "delete all",
        "set RP_WasResetProgress",
        "set RP_totalTimeInGame",
        "set RP_keysCount",
        "set RP_additionalAttributePoints",
        "set RP_additionalSkillPoints",
        "set RP_inventoryUnlockedSlotsCount",
        "set RP_availableAddiInventoriesCount",
        "set RP_chestLevelIndex",
        "flush",
    };
    EXPECT_EQ(store.journal, written);
    // The quit is only requested so far, which leaves the store open to inspection before any quit
    // handler runs.
    EXPECT_FALSE(session.driver.QuitRequested());
    // The quit comes at the end of the frame; its own save is refused and writes nothing.
    session.Frames(1);
    EXPECT_TRUE(session.driver.QuitRequested());
    std::vector<std::string> withQuit = written;
    withQuit.push_back("quit");
    // Nothing is written after the flush. A quick save let through here would put the old progress
    // back, and the next start would load it.
    EXPECT_EQ(store.journal, withQuit);
    EXPECT_TRUE(log.Contains("Quick save"));
    EXPECT_TRUE(log.Contains("Skip saving because saving is disabled."));

    // The settings and the save went with everything else.
    const std::vector<std::string> kept = {
        "RP_WasResetProgress",
        "RP_additionalAttributePoints",
        "RP_additionalSkillPoints",
        "RP_availableAddiInventoriesCount",
        "RP_chestLevelIndex",
        "RP_inventoryUnlockedSlotsCount",
        "RP_keysCount",
        "RP_totalTimeInGame",
    };
    EXPECT_EQ(Keys(store), kept);
    EXPECT_EQ(store.GetInt(RP::WasResetProgressKey), 1);
    EXPECT_EQ(store.GetInt(RP::TotalTimeInGameKey), 3600);
    EXPECT_EQ(store.GetInt(RP::KeysCountKey), 4);
}

TEST_F(ResetFixture, TheKeptValuesAreOnDiskBeforeTheApplicationQuits) {
    eng::test::TempFolder folder;
    eng::DurableFileStore disk(folder.Path());
    Session session(disk);
    session.Boot();
    session.PassStartGates();  // a full save: the store file is on disk
    // No price is paid in this test, so all 12 keys are kept.
    session.SetKeys(12);
    session.player->SetTotalTimeInGame(90);

    // No frame runs between this call and the second reader, so only the flush inside the reset
    // can have put the values on disk.
    session.Reset().ResetProgress();

    // Another reader of the folder stands for the next start after a crash right here.
    eng::DurableFileStore reopened(folder.Path());
    EXPECT_EQ(reopened.GetInt(RP::WasResetProgressKey), 1);
    EXPECT_EQ(reopened.GetInt(RP::KeysCountKey), 12);
    EXPECT_EQ(reopened.GetInt(RP::TotalTimeInGameKey), 90);
    // The deletion has reached the disk as well, not just the new values.
    EXPECT_FALSE(reopened.HasKey("save"));
}

TEST_F(ResetFixture, AFailedFlushIsLoggedAndTheQuitStillComes) {
    Session session(store);
    session.Boot();
    // Set after the boot, so the flush inside the reset is sure to meet the failure. The store has
    // been wiped by then, and the game still quits instead of playing on.
    store.flushSucceeds = false;
    session.Reset().ResetProgress();
    EXPECT_TRUE(log.Contains("ResetProgress. The kept values could not be written to disk"));
    session.Frames(1);
    EXPECT_TRUE(session.driver.QuitRequested());
}

TEST_F(ResetFixture, TheNextStartPutsTheKeptValuesBackOnceAndDeletesTheirKeys) {
    int startingKeys = 0;
    {
        // Ends with its block, so the first world is gone before the second one boots over the
        // same store.
        Session first(store);
        first.Boot();
        // What a new player starts with, read before the test changes it. The kept keys are added
        // on top of this number and do not replace it.
        startingKeys = first.player->Keys();
        first.PassStartGates();
        first.SetKeys(14);
        first.player->ConsumeKeys(RP::KeysPrice, "Reset Progress");
        first.player->SetTotalTimeInGame(3600);
        first.player->Inventory()->SetUnlockedSlotsCount(3);
        const int addedInventory[] = {0};
        first.player->Inventory()->SetAvailableAdditionalInventoriesCount(1, addedInventory);
        first.game->GetChestsSystem()->GetMainStorageChest()->SetLevelIndex(2);
        first.Reset().ResetProgress();
        first.Frames(1);
        ASSERT_TRUE(first.driver.QuitRequested());
    }
    {
        Session second(store);
        second.Boot();
        // The 4 are what was left of 14 after paying 10.
        EXPECT_EQ(second.player->Keys(), startingKeys + 4);
        EXPECT_EQ(second.player->TotalTimeInGame(), 3600);
        EXPECT_EQ(second.player->Inventory()->UnlockedSlotsCount(), 3);
        EXPECT_EQ(second.player->Inventory()->AvailableAdditionalInventoriesCount(), 1);
        // The number of additional inventories is kept, but no key holds their slots, so the
        // restored one has none unlocked.
        EXPECT_EQ(second.player->Inventory()->GetUnlockedSlotsCount(0), 0);
        EXPECT_EQ(second.game->GetChestsSystem()->GetMainStorageChest()->LevelIndex(), 2);
        // Keys left behind would be applied again at the next start, adding another 4 each time.
        for (std::string_view key : {RP::WasResetProgressKey, RP::TotalTimeInGameKey, RP::KeysCountKey,
                                     RP::AdditionalAttributePointsKey, RP::AdditionalSkillPointsKey,
                                     RP::InventoryUnlockedSlotsCountKey,
                                     RP::AvailableAdditionalInventoriesCountKey, RP::ChestLevelIndexKey})
            EXPECT_FALSE(store.HasKey(key)) << key;
        second.PassStartGates();
        // Saving is refused only in the run that was reset; in this one the quick save goes
        // through.
        second.driver.Quit();  // its quick save keeps the restored keys
        ASSERT_TRUE(store.HasKey("save"));
    }
    Session third(store);
    third.Boot();
    EXPECT_EQ(third.player->Keys(), startingKeys + 4);  // from the save, not added a second time
}

TEST_F(ResetFixture, TheLevelingsAdditionalPointsSurviveTheResetOnTopOfTheCreationPoints) {
    {
        Session first(store);
        first.Boot();
        first.PassStartGates();
        game::PlayerLevelingSystem* leveling = first.game->GetPlayerLevelingSystem();
        // Two different amounts, so that mixing up the two keys would show.
        leveling->AddAdditionalAttributePoints(3);
        leveling->AddAdditionalSkillPoints(2);
        // Exactly the price, so paying leaves no keys and only the points are carried over.
        first.SetKeys(10);
        first.player->ConsumeKeys(RP::KeysPrice, "Reset Progress");
        first.Reset().ResetProgress();
        EXPECT_EQ(store.GetInt(RP::AdditionalAttributePointsKey), 3);
        EXPECT_EQ(store.GetInt(RP::AdditionalSkillPointsKey), 2);
        first.Frames(1);
        ASSERT_TRUE(first.driver.QuitRequested());
    }
    Session second(store);
    second.Boot();
    game::PlayerLevelingSystem* leveling = second.game->GetPlayerLevelingSystem();
    EXPECT_EQ(leveling->AdditionalAttributePoints(), 3);
    EXPECT_EQ(leveling->AdditionalSkillPoints(), 2);
    // The new character is created with them on top of the usual points.
    EXPECT_EQ(leveling->AvailableAttributePoints(), game::PlayerLevelingSystem::DefaultAvailableAttributePoints + 3);
    EXPECT_EQ(leveling->AvailableSkillPoints(), game::PlayerLevelingSystem::DefaultAvailableSkillPoints + 2);
    EXPECT_FALSE(store.HasKey(RP::AdditionalAttributePointsKey));
}

TEST_F(ResetFixture, ARestoreReadsMissingValuesAsZeroAndNeedsTheFlag) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string_view, int>> planted;
        int addedKeys;
        int totalTime;
        bool keysLeft;  // the planted keys count is still in the store
    };
    // With the flag, a key that is missing reads as zero, and 7 planted keys raise the starting
    // count by 7. Without the flag the same values are neither applied nor deleted, so the keys
    // count is still in the store afterwards.
    const Case cases[] = {
        {"the flag alone", {{RP::WasResetProgressKey, 1}}, 0, 0, false},
        {"flag, keys and time",
         {{RP::WasResetProgressKey, 1}, {RP::KeysCountKey, 7}, {RP::TotalTimeInGameKey, 50}},
         7,
         50,
         false},
        {"values without the flag are ignored",
         {{RP::KeysCountKey, 7}, {RP::TotalTimeInGameKey, 50}},
         0,
         0,
         true},
    };
    int startingKeys = 0;
    {
        // A boot over an empty store measures the starting keys, so the expectations hold whatever
        // that number is.
        eng::MemoryStore empty;
        Session fresh(empty);
        fresh.Boot();
        startingKeys = fresh.player->Keys();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::MemoryStore planted;
        // The planted store holds no save, so the session starts a new player and what differs
        // from a fresh one comes from these keys.
        for (const auto& [key, value] : c.planted) planted.SetInt(key, value);
        Session session(planted);
        session.Boot();
        EXPECT_EQ(session.player->Keys(), startingKeys + c.addedKeys);
        EXPECT_EQ(session.player->TotalTimeInGame(), c.totalTime);
        EXPECT_FALSE(planted.HasKey(RP::WasResetProgressKey));
        EXPECT_EQ(planted.HasKey(RP::KeysCountKey), c.keysLeft);
    }
}

// The store is outside input like a save: a damaged value must neither overflow a counter nor size an
// array of a billion additional inventories.
TEST_F(ResetFixture, DamagedKeptValuesComeBackWithinWhatPlayCanGoOnFrom) {
    int startingKeys = 0;
    {
        eng::MemoryStore empty;
        Session fresh(empty);
        fresh.Boot();
        startingKeys = fresh.player->Keys();
    }
    struct Case {
        const char* name;
        int planted;
        int keys;
        int time;
        int unlockedSlots;
        int additionalInventories;
    };
    // One number is planted under four keys. The int limit is cut to the counter maximum for keys
    // and time, to 12 slots and to 2 inventories. With -5 the keys drop by 5 from the starting
    // count, while the other three stop at zero. The int floor lowers the keys by the counter
    // maximum at most, which keeps the sum from overflowing.
    const Case cases[] = {
        {"the int limit", INT_MAX, startingKeys + game::MaxLoadedCounter, game::MaxLoadedCounter, 12, 2},
        {"below zero", -5, startingKeys - 5, 0, 0, 0},
        {"the int floor", INT_MIN, startingKeys - game::MaxLoadedCounter, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::MemoryStore planted;
        // The flag itself stays intact, as without it none of the damaged values would be read.
        planted.SetInt(RP::WasResetProgressKey, 1);
        for (std::string_view key :
             {RP::TotalTimeInGameKey, RP::KeysCountKey, RP::InventoryUnlockedSlotsCountKey,
              RP::AvailableAdditionalInventoriesCountKey})
            planted.SetInt(key, c.planted);
        Session session(planted);
        session.Boot();
        EXPECT_EQ(session.player->Keys(), c.keys);
        EXPECT_EQ(session.player->TotalTimeInGame(), c.time);
        EXPECT_EQ(session.player->Inventory()->UnlockedSlotsCount(), c.unlockedSlots);
        EXPECT_EQ(session.player->Inventory()->AvailableAdditionalInventoriesCount(),
                  c.additionalInventories);
        // Whichever slot count came back, the next slot must still cost at least one key.
        EXPECT_GE(session.player->Inventory()->NextUnlockSlotPrice(), 1);
    }
}

// Presses and lets go of a UI node, as a finger would.
void Click(Session& session, std::string_view path) {
    eng::UiTree& ui = session.world.Service<eng::UiTree>();
    // The lookup carries its own error text, which goes into the failure message. As in any
    // helper, a failed ASSERT ends the click but not the calling test.
    eng::UiNodeLookup lookup = ui.FindByPath(path);
    ASSERT_NE(lookup.node, nullptr) << lookup.error;
    eng::Vector2 point;
    ASSERT_TRUE(ui.FindPressPoint(*lookup.node, point)) << path;
    session.world.Service<eng::Input>().PointerDown(0, point);
    // The frame between press and release lets the UI see them as two events.
    session.Frames(1);
    session.world.Service<eng::Input>().PointerUp(0, point);
    session.Frames(1);
}

TEST_F(ResetFixture, TheButtonAsksForKeysOrAConfirmationAndOnlyTheConfirmationResets) {
    Session session(store);
    session.Boot();
    session.PassStartGates();
    game::WindowsSystem* windows = session.game->GetUI()->GetWindowsSystem();
    // At a price of 10, the 9 keys below are one short and the 14 leave 4.
    EXPECT_EQ(session.Reset().ResetKeyPrice(), 10);

    session.SetKeys(9);
    session.Reset().BuyResetProgress();
    // The window is looked at one frame after the request.
    session.Frames(1);
    EXPECT_TRUE(windows->GetBuyKeysWindow()->IsShowing());
    EXPECT_FALSE(windows->GetConformationWindow()->IsShowing());
    // Clears the window for buying keys, so the next request starts with no window open.
    windows->ForceCloseAllWindows();

    session.SetKeys(14);
    session.Reset().BuyResetProgress();
    session.Frames(1);
    ASSERT_TRUE(windows->GetConformationWindow()->IsShowing());
    EXPECT_EQ(session.world.Find("Game/UISystem/RootCanvas/WindowsSystem/ConformationWindow/panel/message")
                  ->GetComponent<eng::LocalizedLabel>()
                  ->Term(),
              "Message/Confirm Reset Progress?");
    Click(session, "ConformationWindow/panel/cancelButton");
    EXPECT_FALSE(windows->GetConformationWindow()->IsShowing());
    // Cancelling costs nothing: the keys are taken on confirmation, not when the window opens.
    EXPECT_EQ(session.player->Keys(), 14);
    EXPECT_TRUE(store.HasKey("save"));
    EXPECT_FALSE(session.driver.QuitRequested());

    session.Reset().BuyResetProgress();
    session.Frames(1);
    // The click runs two frames, so the quit that comes at the end of a frame has been requested
    // by the next check.
    Click(session, "ConformationWindow/panel/confirmButton");
    EXPECT_TRUE(session.driver.QuitRequested());
    // The fallback of -1 would tell a missing key from a stored zero if this failed.
    EXPECT_EQ(store.GetInt(RP::KeysCountKey, -1), 4);
    EXPECT_FALSE(store.HasKey("save"));
}

}  // namespace
