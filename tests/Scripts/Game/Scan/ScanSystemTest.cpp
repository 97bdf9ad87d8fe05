/*
 * Drives a scan from the first look at a target to the saved progress, without the rest of the
 * game round it. A ScanScene wires the scan system to a databank of four records and to an
 * interaction system whose current target plays the ray. A test looks at a target, starts a scan,
 * lets frames pass, and then compares the save text, the event counters and the log. Ids in the
 * save are places in the whole record collection, so a disabled record still takes up a number.
 * The last test runs the scan inside the full game to check that a pause holds it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Interaction/IInteractable.h"
#include "Scripts/Game/Interaction/InteractableSystem.h"
#include "Scripts/Game/Scan/IScannableObject.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/Scan/ScannableInteractable.h"
#include "Scripts/Game/Scan/ScannableObjectInfo.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace scan_test {
namespace {

namespace dj = zenk::game::dictionary_json;

// A research point as the crafting system will have it: a custom scannable that counts its finished scans.
class CustomScannable : public eng::Component, public game::IScannableObject, public game::IInteractable {
    ENG_COMPONENT("CustomScannable")

public:
    int finished = 0;
    const std::string& ObjectName() const override { return Object().Name(); }
    bool IsCustomScannable() const override { return true; }
    // With no databank record there is no id to store, so a finished scan of this object shows up
    // in the counter and not in the save.
    const game::ScannableObjectInfo* GetScannableObjectInfo() const override { return nullptr; }
    void ProcessCustomFinishScanningLogic() override { ++finished; }
    game::InteractableUIType UIType() const override { return game::InteractableUIType::Scan; }
    // One component is both the interactable and the scannable, which is why the tests pass the
    // same pointer twice to StartScan.
    eng::SceneObject* SelfObject() const override { return &Object(); }
    void Interact() override {}
};

// Four databank records (the third one disabled), two scannable objects and a research point; the
// interaction system stands for the ray: a target is "under the view" while it is current.
struct ScanScene {
    // Members are built in the order they are declared, and the ones below create their objects in
    // this world, so it has to stay first.
    testing_support::TestWorld tw;
    eng::LogCapture log;
    eng::SceneObject& root = tw.world.CreateObject("Scan");
    game::InteractableSystem& interactables = root.AddComponent<game::InteractableSystem>();
    game::ScanSystem& scan = root.AddComponent<game::ScanSystem>();
    game::ScannableObjectsCollection& collection = root.AddComponent<game::ScannableObjectsCollection>();
    // Its active flag is how the tests see the scanner in the hand: on while a scan runs, off once
    // it has ended either way.
    eng::SceneObject& scanner = tw.world.CreateObject("Scanner");
    std::vector<game::ScannableObjectInfo*> records;
    // Calls a member function while the scene is still being built; that works because Scannable
    // touches nothing but the world, which already exists.
    game::ScannableInteractable& coral = Scannable("Coral");
    game::ScannableInteractable& clam = Scannable("Clam");
    CustomScannable& researchPoint = tw.world.CreateObject("ResearchPoint").AddComponent<CustomScannable>();
    // Carries a record component but is left out of the collection, so looking up its id gives -1.
    game::ScannableObjectInfo& stray =
        tw.world.CreateObject("Stray").AddComponent<game::ScannableObjectInfo>();
    // A member rather than a local of Look, because the interaction system is handed its address
    // and later frames still have to find the list there.
    std::vector<game::IInteractable*> underView;
    int watchedChanged = 0;
    std::vector<const game::ScannableObjectInfo*> scannedRecords;
    int outOfRange = 0;
    bool hasScanner = true;

    ScanScene() {
        for (int i = 0; i < 4; ++i) {
            auto& info =
                tw.world.CreateObject(fmt::format("Record{}", i)).AddComponent<game::ScannableObjectInfo>();
            // Switches record 2 off and leaves 0, 1 and 3 for the databank to list.
            info.SetEnabled(i != 2);
            records.push_back(&info);
        }
        // The disabled record goes in as well. Without it record 3 would move to place 2 and the
        // ids expected in the saves would shift.
        collection.SetObjectInfos(records);
        // Gives coral id 1 and clam id 3, the numbers that appear under "Scanned" in the expected
        // saves.
        coral.SetScannableObject(records[1]);
        clam.SetScannableObject(records[3]);
        scan.SetCollection(&collection);
        scan.Init(&interactables, nullptr, &scanner);
        // The field is read at each call, so a test can take the scanner away in the middle of a
        // scan. This callback and the ones below hold this, so a scene has to stay where it was
        // built; the tests keep it as a local and pass it by reference.
        scan.SetScannerCheck([this] { return hasScanner; });
        scan.WatchedRecordChangedEvent.Add([this] { ++watchedChanged; });
        scan.ObjectScannedEvent.Add(
            [this](const game::ScannableObjectInfo& info) { scannedRecords.push_back(&info); });
        scan.ObjectOutsideScannerRangeEvent.Add([this] { ++outOfRange; });
    }
    game::ScannableInteractable& Scannable(const char* name) {
        auto& target = tw.world.CreateObject(name).AddComponent<game::ScannableInteractable>();
        target.SetUIType(game::InteractableUIType::Scan);
        return target;
    }
    void Look(game::IInteractable* target) {
        underView.clear();
        if (target) underView.push_back(target);
        // Looking at nothing hands over a null list and not an empty one.
        interactables.SetInteractable(target ? &underView : nullptr);
    }
    // The gameplay frame list at 1/64 s a frame.
    void Seconds(float seconds) {
        // Rounds to whole frames. 5.9 s gives 378 frames and the 0.1 s after it gives 6, together
        // the 384 frames of a full 6 s scan. A frame of 1/64 s is exact in binary, so the sums
        // carry no rounding error and the scan ends on the expected frame.
        for (int i = 0; i < static_cast<int>(seconds * 64.0f + 0.5f); ++i) scan.PerFrameProcess(1.0f / 64.0f);
    }
    // Comparing the text checks the key names and the order of the ids along with their values.
    std::string Save() const {
        std::string json;
        dj::WriteJson(scan.SaveToDictionary(), json);
        return json;
    }
};

// Each case plays its steps in a scene of its own, then all cases share one set of checks.
// Whatever happened to the scan, it must leave no scan running, the scanner hidden and the
// interaction widget visible again. Conditions that hold just during a scan are checked inside the
// steps.
TEST(ScanSystemTest, ScanStates) {
    struct Case {
        const char* name;
        std::function<void(ScanScene&)> play;
        const char* save;
        int recorded;       // ObjectScannedEvent
        int watchedEvents;  // WatchedRecordChangedEvent
        int outOfRange;
        int customFinished;
        const char* logLine;  // expected among the log lines, "" for none in particular
    };
    const Case cases[] = {
        {"held on target for the whole time: recorded",
         [](ScanScene& s) {
             s.Look(&s.coral);
             s.scan.StartScan(&s.coral, &s.coral);
             s.Seconds(5.9f);
             EXPECT_TRUE(s.scan.IsScanning());
             EXPECT_TRUE(s.scanner.ActiveSelf());
             EXPECT_FALSE(s.interactables.IsWidgetVisible());
             s.Seconds(0.1f);
         },
         R"({"Scanned":[1],"Watched":[]})", 1, 1, 0, 0, ""},
        {"looking away ends the scan and looking back does not resume it",
         [](ScanScene& s) {
             s.Look(&s.coral);
             s.scan.StartScan(&s.coral, &s.coral);
             s.Seconds(3);
             s.Look(nullptr);
             // A single frame without the target is enough to end the scan.
             s.Seconds(1.0f / 64.0f);
             EXPECT_FALSE(s.scan.IsScanning());
             s.Look(&s.coral);
             // Long enough for a complete scan, so a scan that had resumed would show up in the
             // save.
             s.Seconds(6);
         },
         R"({"Scanned":[],"Watched":[]})", 0, 0, 1, 0, "ScanSystem.FinishScan. Not successed"},
        {"another target under the view counts as looking away",
         [](ScanScene& s) {
             s.Look(&s.coral);
             s.scan.StartScan(&s.coral, &s.coral);
             // The view is not empty here; the scan fails because the current target is no longer
             // the one it was started on. The event count of 1 also shows that the failure is
             // raised once and not again in the frames that follow.
             s.Look(&s.clam);
             s.Seconds(6);
         },
         R"({"Scanned":[],"Watched":[]})", 0, 0, 1, 0, "ScanSystem.FinishScan. Not successed"},
        {"a custom target runs its own logic, records nothing and can be scanned again",
         [](ScanScene& s) {
             s.Look(&s.researchPoint);
             s.scan.StartScan(&s.researchPoint, &s.researchPoint);
             s.Seconds(6);
             // No record marks the object as done, so the second start is accepted and the counter
             // reaches 2.
             s.scan.StartScan(&s.researchPoint, &s.researchPoint);
             s.Seconds(6);
         },
         R"({"Scanned":[],"Watched":[]})", 0, 0, 0, 2, ""},
        {"an already scanned record is refused at the start",
         [](ScanScene& s) {
             s.Look(&s.coral);
             s.scan.StartScan(&s.coral, &s.coral);
             s.Seconds(6);
             s.scan.StartScan(&s.coral, &s.coral);
             EXPECT_FALSE(s.scan.IsScanning());
         },
         R"({"Scanned":[1],"Watched":[]})", 1, 1, 0, 0, "ScanSystem.StartScan. Coral is already scanned"},
        {"a record scanned meanwhile is not recorded twice at the finish",
         [](ScanScene& s) {
             s.Look(&s.coral);
             s.scan.StartScan(&s.coral, &s.coral);
             dj::SaveMap saved;
             saved.Set("Scanned", dj::IntArray{1});
             // Puts id 1 into the scanned list while coral's scan is running. The scan goes on to
             // its end, where the list is looked at again. Both event counts stay 0, so neither
             // the load nor the refused finish raises one.
             s.scan.LoadFromDictionary(&saved);
             s.Seconds(6);
         },
         R"({"Scanned":[1],"Watched":[]})", 0, 0, 0, 0, "ScanSystem.FinishScan. Coral is already scanned"},
        {"a record outside the databank is never recorded",
         [](ScanScene& s) {
             // StartScan accepts a target whose record is not in the collection; the refusal comes
             // at the finish, with a log line and without the out-of-range event.
             s.coral.SetScannableObject(&s.stray);
             s.Look(&s.coral);
             s.scan.StartScan(&s.coral, &s.coral);
             s.Seconds(6);
         },
         R"({"Scanned":[],"Watched":[]})", 0, 0, 0, 0,
         "ScanSystem.FinishScan. Coral has no record in the databank"},
        {"a scan in progress does not need the scanner",
         [](ScanScene& s) {
             s.Look(&s.clam);
             s.scan.StartScan(&s.clam, &s.clam);
             // Taken away after the start, so the finish has to succeed without asking for the
             // scanner again.
             s.hasScanner = false;
             s.Seconds(6);
         },
         R"({"Scanned":[3],"Watched":[]})", 1, 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScanScene s;
        c.play(s);
        EXPECT_FALSE(s.scan.IsScanning());
        EXPECT_FALSE(s.scanner.ActiveSelf());
        EXPECT_TRUE(s.interactables.IsWidgetVisible());
        EXPECT_EQ(s.Save(), c.save);
        EXPECT_EQ(static_cast<int>(s.scannedRecords.size()), c.recorded);
        EXPECT_EQ(s.watchedChanged, c.watchedEvents);
        EXPECT_EQ(s.outOfRange, c.outOfRange);
        EXPECT_EQ(s.researchPoint.finished, c.customFinished);
        if (*c.logLine) {
            EXPECT_TRUE(s.log.Contains(c.logLine)) << ::testing::PrintToString(s.log.Texts());
        }
    }
}

// The button needs two things, a scanner and a target with something left to scan. Record 1 is
// loaded as scanned, which makes coral the refused target and clam the open one; a custom target
// has no record that could be used up, so it depends on the scanner alone.
TEST(ScanSystemTest, TheScanButtonShowsForWhatCanStillBeScannedWithAScanner) {
    ScanScene s;
    dj::SaveMap saved;
    saved.Set("Scanned", dj::IntArray{1});
    s.scan.LoadFromDictionary(&saved);
    struct Case {
        const char* name;
        const game::IScannableObject* target;
        bool hasScanner;
        bool shown;
    };
    const Case cases[] = {
        {"scanned already", &s.coral, true, false},
        {"not scanned yet", &s.clam, true, true},
        {"not scanned, no scanner", &s.clam, false, false},
        {"custom", &s.researchPoint, true, true},
        {"custom, no scanner", &s.researchPoint, false, false},
        {"no target", nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.hasScanner = c.hasScanner;
        EXPECT_EQ(s.scan.CanShowScanButton(c.target), c.shown);
    }
    // Left by the last case: a null target is answered with true even though the scanner flag is
    // false there.
    EXPECT_TRUE(s.log.Contains("ScanSystem.CanShowScanButton. scannableInteractable is null"));
    // Without an inventory to ask, nobody holds a scanner.
    s.scan.SetScannerCheck(nullptr);
    EXPECT_FALSE(s.scan.HasScannerInInventory());
}

// An index into ObjectInfos is not an id. Record 3 stands third in the list of enabled records but
// keeps id 3, its place in the full collection. An unlisted record and a null one both give -1.
TEST(ScanSystemTest, IdsArePlacesInTheWholeCollectionAndTheDatabankListsOnlyEnabledRecords) {
    ScanScene s;
    EXPECT_EQ(s.scan.ObjectInfos(),
              (std::vector<game::ScannableObjectInfo*>{s.records[0], s.records[1], s.records[3]}));
    EXPECT_EQ(s.scan.GetScannableObjectId(s.records[3]), 3);
    EXPECT_EQ(s.scan.GetScannableObjectId(&s.stray), -1);
    EXPECT_EQ(s.scan.GetScannableObjectId(nullptr), -1);
    EXPECT_TRUE(s.log.Contains("ScannableObjectsCollection. GetObjectId. target is null"));
}

TEST(ScanSystemTest, WatchingRecords) {
    ScanScene s;
    s.scan.PostStartGame();  // a first start: record 0 waits unwatched
    EXPECT_EQ(s.Save(), R"({"Scanned":[0],"Watched":[]})");
    // Handing out the first record raises the event too, so the count starts at 1 before anything
    // is opened.
    EXPECT_EQ(s.watchedChanged, 1);
    EXPECT_FALSE(s.scan.IsAllRecordsWatched());
    s.scan.MarkAsWatchedRecord(s.records[0]);
    s.scan.MarkAsWatchedRecord(s.records[0]);
    EXPECT_EQ(s.watchedChanged, 2);  // the second opening raises nothing
    EXPECT_TRUE(s.scan.IsAllRecordsWatched());
    EXPECT_TRUE(s.scan.IsRecordWatched(0));
    s.scan.ResetProgress();
    EXPECT_EQ(s.Save(), R"({"Scanned":[],"Watched":[]})");
    // With nothing scanned there is nothing left to open, so the answer is true for an empty list.
    EXPECT_TRUE(s.scan.IsAllRecordsWatched());
}

TEST(ScanSystemTest, ADisabledRecordThatWasScannedNeverKeepsTheDatabankUnwatched) {
    ScanScene s;
    struct Case {
        dj::IntArray scanned;
        dj::IntArray watched;
        bool allWatched;
    };
    // Record 2 is disabled: the databank does not list it, so it cannot be opened.
    const std::vector<Case> cases = {
        {{0, 2}, {0}, true},
        {{2}, {}, true},
        {{0, 2}, {}, false},
        {{0, 1, 2}, {1}, false},
        {{0, 9}, {0}, false},  // an id past the collection still counts as unopened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.scanned));
        dj::SaveMap saved;
        saved.Set("Scanned", c.scanned);
        saved.Set("Watched", c.watched);
        // The scene is shared by the cases, so each load has to replace both lists. A 0 left in
        // the watched list by the first case would turn the third case true.
        s.scan.LoadFromDictionary(&saved);
        EXPECT_EQ(s.scan.IsAllRecordsWatched(), c.allWatched);
    }
}

// Checks the save text twice: after the load, where the lists must come back in their stored
// order, and after PostStartGame, which adds record 0 if the scanned list is empty and otherwise
// changes nothing. A save with [1] therefore stays [1], while empty lists become [0].
TEST(ScanSystemTest, SectionRoundTripsAndOlderSavesReadWithWhatTheyHave) {
    struct Case {
        const char* name;
        const char* section;  // the "SS" section as JSON, "" for no section at all
        const char* afterLoad;
        const char* afterPostStart;
    };
    const Case cases[] = {
        {"both lists", R"({"Scanned":[0,3,1],"Watched":[3]})", R"({"Scanned":[0,3,1],"Watched":[3]})",
         R"({"Scanned":[0,3,1],"Watched":[3]})"},
        {"no section (a save from before scanning)", "", R"({"Scanned":[],"Watched":[]})",
         R"({"Scanned":[0],"Watched":[]})"},
        {"no watched list", R"({"Scanned":[1]})", R"({"Scanned":[1],"Watched":[]})",
         R"({"Scanned":[1],"Watched":[]})"},
        {"empty lists", R"({"Scanned":[],"Watched":[]})", R"({"Scanned":[],"Watched":[]})",
         R"({"Scanned":[0],"Watched":[]})"},
        {"numbers written as reals", R"({"Scanned":[1.0,3.0],"Watched":[]})",
         R"({"Scanned":[1,3],"Watched":[]})", R"({"Scanned":[1,3],"Watched":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScanScene s;
        dj::SaveMap parsed;
        if (*c.section) {
            const std::optional<dj::SaveValue> value = dj::ReadJson(c.section);
            ASSERT_TRUE(value && value->TryGet<dj::SaveMap>());
            // Copied out because the parsed value ends with this block, while the map is still
            // needed for the load below.
            parsed = *value->TryGet<dj::SaveMap>();
        }
        s.scan.LoadFromDictionary(*c.section ? &parsed : nullptr);
        EXPECT_EQ(s.Save(), c.afterLoad);
        s.scan.PostStartGame();
        EXPECT_EQ(s.Save(), c.afterPostStart);
    }
}

TEST(ScanSystemTest, AnEmptyDatabankHasNoFirstRecordToGive) {
    ScanScene s;
    // Replaces the four records before the start, so PostStartGame finds no record 0 to hand out
    // and the list stays empty.
    s.collection.SetObjectInfos({});
    s.scan.PostStartGame();
    EXPECT_EQ(s.Save(), R"({"Scanned":[],"Watched":[]})");
}

// In the real game: the scan runs in the gameplay frame list, so a paused game holds it where it is.
using ScanInGame = testing_support::GameFixture;

TEST_F(ScanInGame, APausedScanNeitherAdvancesNorFails) {
    LoadScene();
    RunStartUp();
    PassStartGates();
    Frames(2);
    game::ScanSystem* scan = game->GetScanSystem();
    auto* coral =
        tw.world.Find("World/Sea/Scannables/BrainCoral")->GetComponent<game::ScannableInteractable>();
    ASSERT_NE(coral, nullptr);
    // The start-up has already handed out the first record, so the list to compare with at the end
    // is [0] and not empty.
    EXPECT_EQ(scan->ScannedObjectIds(), std::vector<int>{0});
    // Paused before the scan starts, so no gameplay frame can reach it in between.
    game->PauseGameplay();
    coral->Interact();
    ASSERT_TRUE(scan->IsScanning());
    EXPECT_EQ(scan->ScanningProgress(), 0.0f);
    Frames(64 * 10);
    // Not under the view of the surface body, yet neither failed nor advanced while paused.
    EXPECT_TRUE(scan->IsScanning());
    // The timer counts down from the full scanning time; equal values mean that no frame has been
    // taken off it.
    EXPECT_EQ(scan->ScanningTimer(), scan->ScanningTime());
    game->UnPauseGameplay();
    // Once frames run again the scan sees that its target is not under the view and fails, which
    // shows that the pause was what held it.
    Frames(2);
    EXPECT_FALSE(scan->IsScanning());
    EXPECT_TRUE(log.Contains("ScanSystem.FinishScan. Not successed"));
    EXPECT_EQ(scan->ScannedObjectIds(), std::vector<int>{0});
}

}  // namespace
}  // namespace scan_test
