/*
 * Drives the catalog loader against a loopback HTTP server and a temporary cache folder, then
 * checks the cache on disk, the filled catalog and the log. Each test publishes a version number,
 * a catalog text and two pictures, and then takes one pipeline run to its end while counting how
 * often the ready action fires. When a test runs twice, the server and the cache folder stay but
 * the catalog and the loader are new, so whatever the second run knows comes from disk or from the
 * server. What a run should see must be published before it starts.
 */
#include "Packages/zenk.game.our-games/Runtime/GamesDataLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Packages/zenk.game.core/Runtime/EngineLogger.h"
#include "Packages/zenk.game.our-games/Runtime/GamesDataContainer.h"
#include "engine/core/Log.h"
#include "engine/ui/RuntimeSprites.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace {

using zenk::game::our_games::GamesDataContainer;
using zenk::game::our_games::GamesDataLoader;

// Without the environment variable the current folder is taken as the source root. A file that
// can't be opened gives an empty text and no error here, so a wrong root shows up only later, as a
// run that fails.
std::string Fixture(const std::string& name) {
    const char* dir = std::getenv("UNDERSEA_SOURCE_DIR");
    const std::filesystem::path root = dir ? std::filesystem::path(dir) : std::filesystem::current_path();
    std::ifstream in(root / "tests" / "fixtures" / "our-games" / "games-data" / "our-games" / name,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Online : zenk::game::core::INetworkChecker {
    bool IsInternetAvailable() const override { return true; }
};

// The loader over the served fixture of tools/make_our_games_fixture.py, one whole run at a time.
struct LoaderFixture : ::testing::Test {
    testing_support::LoopbackServer server;
    testing_support::TempFolder temp;
    zenk::game::core::EngineLogger logger;
    Online network;
    eng::LogCapture log;

    // Version 1 is published before each test body. A test that publishes version 1 again only
    // swaps the catalog, as nothing has been cached yet.
    LoaderFixture() { Publish(1, Fixture("catalog.txt")); }
    // Both pictures are put back on each call, so a test that needs one missing must remove it
    // after its last Publish.
    void Publish(int version, const std::string& catalog) {
        server.SetFile("og/version.txt", std::to_string(version));
        server.SetFile("og/catalog.txt", catalog);
        server.SetFile("og/images/GameOne.png", Fixture("images/GameOne.png"));
        server.SetFile("og/images/GameTwo.png", Fixture("images/GameTwo.png"));
    }
    // One run; the number of times the after-ready action ran.
    int Run(GamesDataContainer& catalog, GamesDataLoader& loader) {
        // The ready action holds a reference to this local, so the pipeline must not reach that
        // action again once Run has returned. If StartRun refuses, nothing runs and the result is
        // 0.
        int asked = 0;
        loader.Init(&catalog, true, server.Url("/files/og/"), &logger, "OurGamesManager", &network,
                    temp / "data");
        loader.Pipeline().readyAction = [&] { ++asked; };
        if (loader.Pipeline().StartRun()) loader.Pipeline().RunToEnd();
        return asked;
    }
    // The loader is given temp/data and keeps its files one level deeper, in OurGames. That level
    // is why "../victim.png" would land in temp/data.
    std::filesystem::path Cached(const std::string& name) const { return temp / "data" / "OurGames" / name; }
};

TEST_F(LoaderFixture, AFirstRunCachesOnePicturePerGameAndASecondReadsOnlyTheVersion) {
    {
        GamesDataContainer catalog("Undersea", &logger);
        GamesDataLoader loader;
        EXPECT_EQ(Run(catalog, loader), 1);
        EXPECT_TRUE(loader.IsReady());
        ASSERT_EQ(catalog.Games.size(), 2u);
        for (const auto& game : catalog.Games) {
            SCOPED_TRACE(game.GameName);
            ASSERT_NE(eng::RuntimeSprites::Find(game.ImageSprite), nullptr);
            EXPECT_EQ(eng::RuntimeSprites::Find(game.ImageSprite)->width, 480);
        }
        EXPECT_TRUE(log.Contains("[OurGamesManager]. Is ready. Games: Game One, Game Two"));
        // This game's own entry is never listed, so its picture is never fetched.
        EXPECT_FALSE(std::filesystem::exists(Cached("images/Undersea.png")));
        EXPECT_TRUE(std::filesystem::exists(Cached("images/GameOne.png")));
    }
    // Taken after the first run, so the +1 below belongs to the second run alone. That one request
    // is the version file: one from each run makes the 2 expected for it.
    const int requests = server.AllFileRequests();
    GamesDataContainer catalog("Undersea", &logger);
    GamesDataLoader loader;
    EXPECT_EQ(Run(catalog, loader), 1);
    EXPECT_TRUE(loader.IsReady());
    EXPECT_EQ(server.AllFileRequests(), requests + 1);
    EXPECT_EQ(server.Requests("og/version.txt"), 2);
}

TEST_F(LoaderFixture, ANewVersionDeletesThePicturesOfTheOldCatalog) {
    {
        GamesDataContainer catalog("Undersea", &logger);
        GamesDataLoader loader;
        Run(catalog, loader);
    }
    ASSERT_TRUE(std::filesystem::exists(Cached("images/GameTwo.png")));
    // The catalog shrinks from two games to one, but GameTwo.png is still served. Its absence from
    // the cache afterwards therefore comes from the cleanup and not from a failed download.
    Publish(2, R"({"GamesCount":1,"Game0":{"GameName":"Game One","ImagePath":"images/GameOne.png",)"
               R"("AndroidUrl":"https://store.example/one"}})");
    GamesDataContainer catalog("Undersea", &logger);
    GamesDataLoader loader;
    EXPECT_EQ(Run(catalog, loader), 1);
    EXPECT_EQ(loader.Version(), 2);
    EXPECT_FALSE(std::filesystem::exists(Cached("images/GameTwo.png")));
    EXPECT_TRUE(std::filesystem::exists(Cached("images/GameOne.png")));
    EXPECT_EQ(catalog.Games.size(), 1u);
}

TEST_F(LoaderFixture, APictureOutsideTheCacheIsRefusedAndTheListStaysOff) {
    // Seen from the OurGames folder, "../victim.png" is exactly this file. It exists with known
    // content before the run, so overwriting and deleting it would both show.
    const std::filesystem::path victim = temp / "data" / "victim.png";
    std::filesystem::create_directories(victim.parent_path());
    std::ofstream(victim) << "keep";
    Publish(1, R"({"GamesCount":1,"Game0":{"GameName":"Evil","ImagePath":"../victim.png",)"
               R"("AndroidUrl":"https://store.example/evil"}})");
    GamesDataContainer catalog("Undersea", &logger);
    GamesDataLoader loader;
    EXPECT_EQ(Run(catalog, loader), 0);
    EXPECT_FALSE(loader.IsReady());
    EXPECT_TRUE(log.Contains("[OurGamesManager]. Refused cache path: '../victim.png'"));
    EXPECT_TRUE(log.Contains("[OurGamesManager]. Images not loaded"));
    std::ifstream in(victim);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    // The run mark stays: a later run of the process ends at once.
    EXPECT_FALSE(loader.Pipeline().StartRun());
}

TEST_F(LoaderFixture, AFailedPictureLeavesTheListOff) {
    // The catalog still names both games, so one picture loads and one fails. A single failure is
    // enough to keep the ready action from running.
    server.RemoveFile("og/images/GameTwo.png");
    GamesDataContainer catalog("Undersea", &logger);
    GamesDataLoader loader;
    EXPECT_EQ(Run(catalog, loader), 0);
    EXPECT_FALSE(loader.IsReady());
    EXPECT_TRUE(log.Contains("[OurGamesManager]. Images not loaded"));
}

}  // namespace
