// The cloud step of a full save and the cloud load after a sign-in, against the local games service's real
// files. In no row is a cloud copy that could not be read written over, and the leaderboard report always
// follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Packages/zenk.game.native-social/Runtime/LocalGamesService.h"
#include "Scripts/GameSaveLoader.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace ns = zenk::game::native_social;
using game::CloudSaveData;

// Makes a tiny save string whose only content is a key count, so a test can tell by the text which
// copy was loaded or uploaded. SaveOf(5) is the Base64 form of {"P":{"Keys":5}}.
std::string SaveOf(int keys) {
    return eng::Base64Encode(R"({"P":{"Keys":)" + std::to_string(keys) + "}}");
}

// A file that is missing or can't be read comes back as an empty string rather than a failure, so
// a before and after comparison also holds when neither read finds a file.
std::string ReadText(const std::filesystem::path& path) {
    eng::FileReadResult read = eng::ReadWholeFile(path);
    return read.status == eng::FileReadStatus::Ok ? read.bytes : std::string();
}

// Puts one version file straight into a saved game's folder. The playedTime written here belongs
// to the file and is separate from the play time total packed inside data. Most rows set the two
// apart on purpose, such as 10 outside and 501 inside.
void WriteVersion(const std::filesystem::path& folder, const std::string& file, long long playedTime,
                  const std::string& data) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / file) << nlohmann::json{{"playedTime", playedTime}, {"description", "x"}, {"data", data}}.dump();
}

// A cloud save wired to a real service over a temporary folder, with lambdas standing in for the
// running game. The lambdas capture this and cloudSave holds a raw pointer to service, so the
// object has to stay where it was built. Members are destroyed in reverse order, so cloudSave goes
// before the service it points to and the folder goes last.
struct Cloud {
    testing_support::TempFolder folder;
    std::shared_ptr<ns::LocalGamesService> games;
    std::unique_ptr<game::MobileNativeService> service;
    game::NativeSystemCloudSave cloudSave;
    // The hooks read this at the moment they are called, so a test can change it after
    // construction. The default of 500 is the figure that the cloud totals in the rows are set
    // against.
    long long localPlayTime = 500;
    // Collects each text the cloud save hands over for loading, in order, so a test can check both
    // what was loaded and how often.
    std::vector<std::string> loads;

    // With the default latency of 0 answers arrive inside the call that asked for them. With a
    // latency above 0 a test has to move the service on with Advance before it sees an answer.
    explicit Cloud(ns::LocalGamesService::SignInOutcome signIn = ns::LocalGamesService::SignInOutcome::Success,
                   double latency = 0.0, std::filesystem::path gamesFolder = {}) {
        ns::LocalGamesService::Settings settings;
        settings.folder = gamesFolder.empty() ? folder / "games-service" : gamesFolder;
        settings.signIn = signIn;
        settings.latencySeconds = latency;
        games = std::make_shared<ns::LocalGamesService>(settings);
        service = std::make_unique<game::MobileNativeService>(
            std::make_unique<ns::NativeSocialManager>(ns::NativeSocialManager::Platform::Desktop, games), true);
        service->SetPlayTimeSource([this] { return localPlayTime; });
        cloudSave.SetService(service.get());
        cloudSave.SetHooks({[this] { return localPlayTime; },
                            [](const std::string& text) { return game::GameSaveLoader::ReadsAsSaveDocument(text); },
                            [this](const std::string& text) { loads.push_back(text); }});
        // Comes after the service and hooks are set, so that the load result of a sign-in meets a
        // cloudSave that can already compare play times and pass a text on.
        service->PostInit([this](const game::CloudLoadResult& result) { cloudSave.LoadCloudSavesIfNeed(result); });
    }
    std::filesystem::path SavedGame() const { return games->SavedGameFolder("cloudSaveData"); }
    std::filesystem::path Current() const { return SavedGame() / "current.json"; }
    void SignIn() { service->Authorize(true); }
};

// Each row prepares the cloud files, signs in and then saves a local copy with a total of 500. A
// readable cloud copy wins only when its total is higher: 501 loads, while 500 and 100 are
// replaced by the local copy.
TEST(CloudSaveTest, FullSaveRows) {
    enum class Cloudy { None, EmptyGame, Undecodable, EmptyStringAhead, Record, TwoVersions, Corrupt };
    struct Case {
        const char* name;
        Cloudy cloud;
        double cloudTotal;
        bool expectLoad;    // the cloud copy replaced the local progress
        bool expectUpload;  // the local copy is now in the cloud
    };
    const Case cases[] = {
        {"no file", Cloudy::None, 0, false, true},
        {"empty saved game", Cloudy::EmptyGame, 0, false, true},
        {"undecodable", Cloudy::Undecodable, 0, false, true},
        {"empty save string ahead", Cloudy::EmptyStringAhead, 900, false, true},
        {"tie keeps local", Cloudy::Record, 500, false, true},
        {"ahead loads", Cloudy::Record, 501, true, false},
        {"behind uploads", Cloudy::Record, 100, false, true},
        {"two versions, the longest played wins", Cloudy::TwoVersions, 900, true, false},
        {"a corrupt version is never written over", Cloudy::Corrupt, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        Cloud cloud;
        // The folder path is available before the sign-in, which lets the files be in place when
        // the sign-in does its own cloud load.
        const std::filesystem::path saved = cloud.SavedGame();
        const std::string cloudSave = SaveOf(77);
        switch (c.cloud) {
            case Cloudy::None: break;
            case Cloudy::EmptyGame: WriteVersion(saved, "current.json", 10, ""); break;
            case Cloudy::Undecodable: WriteVersion(saved, "current.json", 10, "%%% not base64"); break;
            // The total of 900 is well ahead of 500, yet the row expects an upload. Being ahead is
            // not enough when the record carries no save to load.
            case Cloudy::EmptyStringAhead:
                WriteVersion(saved, "current.json", 900, CloudSaveData("", c.cloudTotal).SaveToString());
                break;
            // The file's own playedTime stays at 10 in all these rows while the total inside the
            // record changes, so the outcome shows that the inner total is what gets compared with
            // the local one.
            case Cloudy::Record:
                WriteVersion(saved, "current.json", 10, CloudSaveData(cloudSave, c.cloudTotal).SaveToString());
                break;
            // The local total of 500 lies between the two versions. Picking a.json with 100 would
            // lead to an upload, picking b.json with 900 leads to a load of SaveOf(77), so the
            // expected load shows which one was picked.
            case Cloudy::TwoVersions:
                WriteVersion(saved, "a.json", 100, CloudSaveData(SaveOf(1), 100).SaveToString());
                WriteVersion(saved, "b.json", 900, CloudSaveData(cloudSave, 900).SaveToString());
                break;
            // The text breaks off inside a key, so it is not valid JSON. Unlike the undecodable
            // row, where the file itself parses, this row allows neither a load nor an upload.
            case Cloudy::Corrupt:
                std::filesystem::create_directories(saved);
                std::ofstream(saved / "current.json") << "{\"playedTime\": 12, \"da";
                break;
        }
        // Read before the sign-in, so the later comparison also covers anything the sign-in might
        // write. In the row with two versions there is no current.json, and equality then means
        // that none was created.
        const std::string before = ReadText(cloud.Current());
        cloud.SignIn();
        ASSERT_TRUE(cloud.service->IsCloudSavingAvailable());
        cloud.loads.clear();  // the sign-in's own cloud load is another test's

        int reported = 0;
        const std::string local = SaveOf(5);
        cloud.cloudSave.SaveToCloud(local, 500, [&] { ++reported; });

        // The callback has to run exactly once whatever the cloud held, and with no latency it has
        // run by the time SaveToCloud returns.
        EXPECT_EQ(reported, 1);
        EXPECT_FALSE(cloud.cloudSave.IsCloudStepInFlight());
        // Comparing the whole list catches a second load of the same text as well as a wrong one.
        EXPECT_EQ(cloud.loads, c.expectLoad ? std::vector<std::string>{cloudSave} : std::vector<std::string>{});
        const std::string after = ReadText(cloud.Current());
        if (c.expectUpload) {
            nlohmann::json written = nlohmann::json::parse(after);
            EXPECT_EQ(written["data"], CloudSaveData(local, 500).SaveToString());
            EXPECT_EQ(written["playedTime"], 500);
            EXPECT_TRUE(written["description"].get<std::string>().starts_with("Saved game at "));
            EXPECT_TRUE(log.Contains("AndroidCloudService. CommitUpdate finished. Result: Success"));
        } else {
            // Reached both when the cloud copy was loaded and when it was corrupt. In either case
            // the file must keep its exact bytes.
            EXPECT_EQ(after, before);
            EXPECT_FALSE(log.Contains("CloudSave"));
        }
    }
}

// Signs in twice so that the second attempt meets the state the first one left. The save then
// skips the cloud step but still calls back, which is what lets the score report go ahead.
TEST(CloudSaveTest, WithoutASignInTheSaveStaysLocalAndTheScoreIsStillReported) {
    struct Case {
        const char* name;
        ns::LocalGamesService::SignInOutcome signIn;
    };
    const Case cases[] = {{"failing", ns::LocalGamesService::SignInOutcome::Failure},
                          {"pending", ns::LocalGamesService::SignInOutcome::Pending}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        Cloud cloud(c.signIn);
        cloud.SignIn();
        cloud.SignIn();
        EXPECT_FALSE(cloud.service->IsCloudSavingAvailable());
        int reported = 0;
        cloud.cloudSave.SaveToCloud(SaveOf(5), 500, [&] { ++reported; });
        EXPECT_EQ(reported, 1);
        EXPECT_TRUE(log.Contains("SaveToCloud. Skip. Cloud saving is not available"));
        // The skip comes before any file work, so not even the saved game's folder is created.
        EXPECT_FALSE(std::filesystem::exists(cloud.SavedGame()));
        if (c.signIn == ns::LocalGamesService::SignInOutcome::Pending) {
            // The first attempt is still open when the second arrives, so only the second logs
            // this line.
            EXPECT_EQ(log.Count("SignIn already in progress"), 1);
        }
    }
}

// A regular file sits where the service wants its folder, so nothing can be created beneath it.
// The sign-in is still set to succeed, which takes the save as far as the commit before it fails.
TEST(CloudSaveTest, AFailedCommitStillCallsBackAndReports) {
    testing_support::TempFolder other;
    const std::filesystem::path notAFolder = other / "games-service";
    std::ofstream(notAFolder) << "a file where the folder should be";
    eng::LogCapture log;
    Cloud cloud(ns::LocalGamesService::SignInOutcome::Success, 0.0, notAFolder);
    cloud.SignIn();
    int reported = 0;
    cloud.cloudSave.SaveToCloud(SaveOf(5), 500, [&] { ++reported; });
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(log.Contains("AndroidCloudService. CommitUpdate finished. Result: Failed"));
    EXPECT_EQ(ReadText(notAFolder), "a file where the folder should be");
}

// A latency of one second keeps the first save open long enough for a second one to arrive in the
// middle of it.
TEST(CloudSaveTest, OneCloudStepAtATime) {
    Cloud cloud(ns::LocalGamesService::SignInOutcome::Success, 1.0);
    cloud.SignIn();
    cloud.games->Advance(1.0);  // the sign-in answers
    cloud.games->Advance(1.0);  // and the cloud load after it
    ASSERT_TRUE(cloud.service->IsCloudSavingAvailable());
    int reported = 0;
    cloud.cloudSave.SaveToCloud(SaveOf(5), 500, [&] { ++reported; });
    EXPECT_TRUE(cloud.cloudSave.IsCloudStepInFlight());
    EXPECT_EQ(reported, 0);
    cloud.cloudSave.SaveToCloud(SaveOf(6), 530, [&] { ++reported; });
    EXPECT_EQ(reported, 1);  // the second full save reported at once and uploaded nothing
    // Three steps of a second give the first save's requests time to be answered. Its callback
    // then brings the count from 1 to 2.
    for (int i = 0; i < 3; ++i) cloud.games->Advance(1.0);
    EXPECT_EQ(reported, 2);
    EXPECT_FALSE(cloud.cloudSave.IsCloudStepInFlight());
    // The file holds 500 and not 530, so the refused second save was neither written nor queued
    // for later.
    EXPECT_EQ(nlohmann::json::parse(ReadText(cloud.Current()))["playedTime"], 500);
}

// The cloud total is compared with the local play time of 500 at the moment the load answers. A
// tie keeps the local progress, just as it does in a full save.
TEST(CloudSaveTest, ASignInLoadsACloudCopyThatIsAheadOfThePlayTimeNow) {
    struct Case {
        const char* name;
        double cloudTotal;
        bool loads;
    };
    const Case cases[] = {{"ahead", 800, true}, {"tie", 500, false}, {"behind", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        Cloud cloud;
        WriteVersion(cloud.SavedGame(), "current.json", 10, CloudSaveData(SaveOf(3), c.cloudTotal).SaveToString());
        cloud.SignIn();
        EXPECT_EQ(cloud.loads.size(), c.loads ? 1u : 0u);
        EXPECT_TRUE(log.Contains(c.loads ? "LoadCloudSavesIfNeed. LoadFromCloud"
                                         : "LoadCloudSavesIfNeed. not need to load from cloud"));
    }
}

// The board keeps the best score: 0 leaves it without an entry, 640 is stored, and a later 100
// doesn't lower it. All three reports are made before any sign-in.
TEST(LeaderboardTest, ThePlayTimeGoesToTheBoardAndZeroIsRefused) {
    Cloud cloud;
    game::NativeSystemLeaderboards boards;
    boards.SetService(cloud.service.get());
    boards.SetLocalPlayTime([&] { return cloud.localPlayTime; });
    cloud.localPlayTime = 0;
    eng::LogCapture log;
    boards.UpdateMainLeaderboardScore();
    EXPECT_TRUE(log.Contains("SetLeaderboardScore. Wrong score: 0"));
    EXPECT_FALSE(cloud.games->BestScore(boards.MainLeaderboardID).has_value());
    cloud.localPlayTime = 640;
    boards.UpdateMainLeaderboardScore();
    EXPECT_EQ(cloud.games->BestScore(boards.MainLeaderboardID), 640);
    cloud.localPlayTime = 100;
    boards.UpdateMainLeaderboardScore();
    EXPECT_EQ(cloud.games->BestScore(boards.MainLeaderboardID), 640);
    // Signed out, showing the board starts an interactive sign-in instead.
    boards.ShowMainLeaderboard();
    EXPECT_TRUE(log.Contains("ShowLeaderboard. Not IsAuthorized. Start Authorize"));
    EXPECT_TRUE(cloud.service->IsAuthorized());
}

}  // namespace
