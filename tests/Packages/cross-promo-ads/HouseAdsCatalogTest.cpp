/*
 * Checks how the house-ad catalog is parsed, how a game is picked by weight, how store links and
 * sprites are made, and how the loader fetches and caches it all. The container tests build JSON
 * with the Game and Catalog helpers and load it directly. The loader tests serve files from a
 * loopback server, begin with StartRun, drive the run with RunToEnd, and then look at the sprites,
 * the cache folder, the log and the request counts. Tables that expect log lines clear the log for
 * each case, so an earlier line can't satisfy a later case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Packages/zenk.game.core/Runtime/EngineLogger.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/GamesAdsDataContainer.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/GamesAdsDataLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/RuntimeSprites.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace {

namespace cpa = zenk::game::cross_promo_ads;

// Makes one catalog entry as JSON text. The arguments go in without escaping, so a quote or a
// backslash in one of them would break the text.
std::string Game(const std::string& name, int percent, int images = 1, const std::string& root = "g",
                 const std::string& url = "https://store.example/app?id=x") {
    return "{\"GameName\":\"" + name + "\",\"PercentChance\":" + std::to_string(percent) +
           ",\"ImagesCount\":" + std::to_string(images) + ",\"ImagesRootPath\":\"" + root +
           "\",\"ImagesExtension\":\"png\",\"AndroidUrl\":\"" + url + "\",\"IosUrl\":\"\"}";
}

// Count and keys come from the same list and so agree: two games give GamesCount 2 with Game0 and
// Game1. Cases that need a missing key or a wrong type write their JSON by hand.
std::string Catalog(const std::vector<std::string>& games, int available = 1, int chance = 100) {
    std::string text = "{\"IsAvailable\":" + std::to_string(available) +
                       ",\"OnlineChancePercent\":" + std::to_string(chance) +
                       ",\"GamesCount\":" + std::to_string(games.size());
    for (std::size_t i = 0; i < games.size(); ++i) text += ",\"Game" + std::to_string(i) + "\":" + games[i];
    return text + "}";
}

struct CatalogFixture : ::testing::Test {
    zenk::game::core::EngineLogger logger;
    eng::LogCapture log;
    cpa::GamesAdsDataContainer catalog{"Undersea", &logger};
};

TEST_F(CatalogFixture, CatalogTextsLoadByTheValueRules) {
    // The fields loads and available are separate, because a text may load well and still leave
    // the ads off. An empty line means that the case does not check the log.
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        bool available;
        std::vector<std::string> games;
        std::string line;
    };
    // A single bad entry is skipped and the rest still loads: the own game, no store link, a
    // number in place of an object and 65 images all leave just "Two". A key that GamesCount
    // promises but the text lacks fails the whole load and drops even the good Game0. The number 1
    // turns IsAvailable on; 2 and true load but leave it off.
    const Case cases[] = {
        {"two games",
         Catalog({Game("One", 1), Game("Two", 1)}),
         true,
         true,
         {"One", "Two"},
         "[GamesAdsDataContainer]. Loading is finished"},
        {"IsAvailable 2", Catalog({Game("One", 1)}, 2), true, false, {"One"}, ""},
        {"IsAvailable true", "{\"IsAvailable\":true,\"GamesCount\":0}", true, false, {}, ""},
        {"own game", Catalog({Game("Undersea", 1), Game("Two", 1)}), true, true, {"Two"}, ""},
        {"no store link", Catalog({Game("One", 1, 1, "g", ""), Game("Two", 1)}), true, true, {"Two"}, ""},
        {"not an object",
         "{\"IsAvailable\":1,\"GamesCount\":2,\"Game0\":5,\"Game1\":" + Game("Two", 1) + "}",
         true,
         true,
         {"Two"},
         ""},
        {"missing Game1",
         "{\"IsAvailable\":1,\"GamesCount\":2,\"Game0\":" + Game("One", 1) + "}",
         false,
         false,
         {},
         "[GamesAdsDataContainer]. Load exception: The given key 'Game1' was not present in the dictionary. "
         "Stacktrace: (none)"},
        {"empty", "", false, false, {}, "[GamesAdsDataContainer]. saveJson is empty"},
        {"array", "[1,2]", false, false, {}, "[GamesAdsDataContainer]. data is null"},
        {"broken", "{\"IsAvailable\":", false, false, {}, ""},
        {"too many images", Catalog({Game("One", 1, 65), Game("Two", 1)}), true, true, {"Two"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new container for each text, so games or flags from an earlier case can't pass for the
        // result of this one.
        cpa::GamesAdsDataContainer fresh("Undersea", &logger);
        log.Clear();
        EXPECT_EQ(fresh.TryLoadFromJson(c.text), c.loads);
        EXPECT_EQ(fresh.IsSuccessLoaded, c.loads);
        EXPECT_EQ(fresh.IsAvailable, c.available);
        // Gathers the names in catalog order, so the comparison also notices a changed order.
        std::vector<std::string> names;
        for (const auto& game : fresh.Games) names.push_back(game->GameName);
        EXPECT_EQ(names, c.games);
        if (!c.line.empty()) EXPECT_TRUE(log.Contains(c.line)) << ::testing::PrintToString(log.Texts());
    }
}

TEST_F(CatalogFixture, ThePickWalksTheWeightsWithTheDrawnNumber) {
    struct Case {
        const char* name;
        std::vector<int> weights;
        float draw;
        std::string picked;  // "" = none
        std::string line;
    };
    // The first game whose running total reaches the draw wins, border included. With weights 60
    // and 40, a draw of 60 stays with G0, while 60.5 needs the total of 100 and gives G1. A
    // leading zero weight keeps the total at 0, which a draw of 1 passes, so G1 wins. When the
    // weights are all zero or there are no games, nothing is picked.
    const Case cases[] = {
        {"1,1 at exactly 1.0", {1, 1}, 1.0f, "G0", "[GamesAdsDataContainer]. Ads found. Game: G0"},
        {"1,1 just above 1.0", {1, 1}, 1.0001f, "G1", "[GamesAdsDataContainer]. Ads found. Game: G1"},
        {"1,1 at the top", {1, 1}, 2.0f, "G1", ""},
        {"60,40 at 60", {60, 40}, 60.0f, "G0", ""},
        {"60,40 at 60.5", {60, 40}, 60.5f, "G1", ""},
        {"all zero", {0, 0}, 1.0f, "", "[GamesAdsDataContainer]. totalWeight is zero"},
        {"a zero first", {0, 5}, 1.0f, "G1", ""},
        {"no games", {}, 1.0f, "", "[GamesAdsDataContainer]. Games.Count is zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> games;
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            games.push_back(Game("G" + std::to_string(i), c.weights[i]));
        cpa::GamesAdsDataContainer fresh("Undersea", &logger);
        // Must succeed even with no games or with zero weights alone: those leave the pick empty
        // but do not make the catalog invalid.
        ASSERT_TRUE(fresh.TryLoadFromJson(Catalog(games)));
        // Made anew for each case, since a case that ends without a pick may leave its draw
        // unused, and a shared script would hand it to the next case.
        eng::ScriptedRandom random;
        random.PushFloat(c.draw);
        log.Clear();
        const auto picked = fresh.GetGameAdsByChances(random);
        // A null result is compared as an empty name, which is how the table marks a case without
        // a pick.
        EXPECT_EQ(picked ? picked->GameName : std::string(), c.picked);
        EXPECT_TRUE(log.Contains("[GamesAdsDataContainer]. GetGameAdsByChances"));
        if (!c.line.empty()) EXPECT_TRUE(log.Contains(c.line)) << ::testing::PrintToString(log.Texts());
    }
}

TEST(GameAdsDataTest, TheStoreLinkCarriesTheReferrerOfThisGame) {
    struct Case {
        std::string androidUrl;
        std::string fromGame;
        std::string link;
    };
    // The game name is lower-cased and its spaces become underscores. A link that has a query gets
    // an ampersand before the referrer; one without gets a question mark. In "A&B=C#" the reserved
    // characters are percent-encoded, "&" as %26 for instance, so the outer link gains exactly one
    // parameter.
    const Case cases[] = {
        {"https://store.example/details?id=com.x", "Veri Duza Vav",
         "https://store.example/"
         "details?id=com.x&referrer=utm_source%3Dscpa_veri_duza_vav%26utm_medium%3Dveri_duza_vav"},
        {"https://store.example/app/x", "Undersea",
         "https://store.example/app/x?referrer=utm_source%3Dscpa_undersea%26utm_medium%3Dundersea"},
        {"https://store.example/app?id=1", "A&B=C#",
         "https://store.example/"
         "app?id=1&referrer=utm_source%3Dscpa_a%26b%3Dc%23%26utm_medium%3Da%26b%3Dc%23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromGame);
        cpa::GameAdsData game;
        game.AndroidUrl = c.androidUrl;
        EXPECT_EQ(game.GetUrl(c.fromGame), c.link);
    }
    cpa::GameAdsData game;
    game.ImagesRootPath = "games/reef";
    game.ImagesExtension = "png";
    EXPECT_EQ(game.GetImagePath(2), "games/reef/2.png");
}

TEST(GameAdsDataTest, SpritesFillTheirSlotsAndGoWithTheGame) {
    cpa::DecodedImage image;
    image.width = 2;
    image.height = 1;
    // Two by one pixels of four bytes each make 8 bytes, matching the width and height.
    image.rgba.assign(8, 255);
    // Keeps the sprite name past the inner block. The game is destroyed at the end of that block
    // and must take its sprite out of the registry, which the last check looks up by this name.
    std::string second;
    {
        cpa::GameAdsData game;
        EXPECT_FALSE(game.HasSpriteList());
        // Filling slot 1 first grows the list to two and leaves slot 0 empty, so a later picture
        // can be set before an earlier one without shifting its index.
        game.CreateSprite(image, 1);
        ASSERT_EQ(game.ImageSprites().size(), 2u);
        EXPECT_TRUE(game.ImageSprites()[0].empty());
        second = game.ImageSprites()[1];
        EXPECT_TRUE(eng::RuntimeSprites::Find(second));
    }
    EXPECT_FALSE(eng::RuntimeSprites::Find(second));
}

// The loader against a loopback server with the committed fixture (two games, three and two pictures).
struct LoaderFixture : ::testing::Test {
    testing_support::LoopbackServer server;
    testing_support::TempFolder temp;
    zenk::game::core::EngineLogger logger;
    eng::LogCapture log;
    struct Online : zenk::game::core::INetworkChecker {
        bool online = true;
        bool IsInternetAvailable() const override { return online; }
    } network;

    static std::filesystem::path FixtureRoot() {
        const char* source = std::getenv("UNDERSEA_SOURCE_DIR");
        return std::filesystem::path(source ? source : ".") / "tests/fixtures/house_ads";
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Called by the tests that need it and not from a SetUp, because the table of failing runs
    // serves catalogs of its own.
    void ServeFixture() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(FixtureRoot()))
            if (entry.is_regular_file())
                server.SetFile(
                    "ads/" + std::filesystem::relative(entry.path(), FixtureRoot()).generic_string(),
                    ReadFile(entry.path()));
    }
    // The loader is handed a pointer to the catalog. Callers declare the catalog before the
    // loader, so it is destroyed after it.
    void Init(cpa::GamesAdsDataLoader& loader, cpa::GamesAdsDataContainer& catalog) {
        eng::net::HttpOptions http;
        // Three seconds at most for a request, so one that hangs ends as a failure instead of
        // stalling RunToEnd.
        http.totalTimeoutMs = 3000;
        loader.Init(&catalog, server.Url("/files/ads"), &logger, "CrossPromoAdsSystem", &network,
                    temp / "data", http);
    }
    // The loader is given temp/data and puts its files into ZenkCrossPromo below that.
    std::filesystem::path Cache(const std::string& name) const { return temp / "data/ZenkCrossPromo" / name; }
};

TEST_F(LoaderFixture, AFirstRunFillsTheCacheAndMakesEverySprite) {
    ASSERT_TRUE(std::filesystem::exists(FixtureRoot() / "catalog.txt")) << FixtureRoot();
    ServeFixture();
    cpa::GamesAdsDataContainer catalog("Undersea", &logger);
    cpa::GamesAdsDataLoader loader;
    Init(loader, catalog);
    // RunToEnd carries the run through within the call, so these tests need no frame loop.
    ASSERT_TRUE(loader.Pipeline().StartRun());
    loader.Pipeline().RunToEnd();
    EXPECT_TRUE(loader.IsReady());
    EXPECT_EQ(loader.Version(), 1);
    EXPECT_TRUE(log.Contains("[CrossPromoAdsSystem]. Is ready. Games: Reef Racer, Coral Keeper"));
    // Fatal on a mismatch, because the next lines index both games.
    ASSERT_EQ(catalog.Games.size(), 2u);
    EXPECT_EQ(catalog.Games[0]->ImageSprites().size(), 3u);
    EXPECT_EQ(catalog.Games[1]->ImageSprites().size(), 2u);
    for (const auto& game : catalog.Games)
        for (const std::string& sprite : game->ImageSprites()) {
            const auto picture = eng::RuntimeSprites::Find(sprite);
            ASSERT_TRUE(picture) << sprite;
            EXPECT_EQ(picture->width, 960);
            EXPECT_EQ(picture->height, 540);
        }
    // Pictures are numbered from 0, so 2.png and 1.png are the last ones of a game with three and
    // a game with two.
    for (const char* name :
         {"version.txt", "catalog.txt", "games/reef-racer/2.png", "games/coral-keeper/1.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(Cache(name))) << name;
}

TEST_F(LoaderFixture, RunsThatStopEarlyOrRepeat) {
    struct Case {
        const char* name;
        std::string catalog;
        std::vector<std::string> images;  // served, each a valid picture
        bool ready;
        std::string line;
    };
    // One real picture serves for each path that a case lists, so a failure comes from the catalog
    // or the paths and not from bad image data.
    const std::string png = ReadFile(FixtureRoot() / "games/reef-racer/0.png");
    // "A failed last image" promises two pictures but a/1.png is not served, so one good picture
    // is not enough. A count of 0 does not make a game ready either. The last two cases join root,
    // slash, index and extension: "../../.." becomes "../../../0.png", which is refused as a cache
    // path.
    const Case cases[] = {
        {"a missing Game1",
         "{\"IsAvailable\":1,\"GamesCount\":2,\"Game0\":" + Game("One", 1, 1, "a") + "}",
         {"a/0.png"},
         false,
         "[CrossPromoAdsSystem]. Catalog not loaded"},
        {"a failed last image",
         Catalog({Game("One", 1, 2, "a")}),
         {"a/0.png"},
         false,
         "[CrossPromoAdsSystem]. Images not loaded"},
        {"a game without images",
         Catalog({Game("One", 1, 0, "a")}),
         {},
         false,
         "[CrossPromoAdsSystem]. Images not loaded"},
        {"a traversal root",
         Catalog({Game("Evil", 1, 1, "../../..")}),
         {},
         false,
         "[CrossPromoAdsSystem]. Refused cache path: '../../../0.png'"},
        {"an empty root",
         Catalog({Game("Evil", 1, 1, "")}),
         {},
         false,
         "[CrossPromoAdsSystem]. Refused cache path: '/0.png'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case: the version served is the same "1" throughout, so a shared cache
        // could answer with the catalog of an earlier case.
        testing_support::TempFolder folder;
        server.SetFile("ads/version.txt", "1");
        server.SetFile("ads/catalog.txt", c.catalog);
        for (const std::string& image : c.images) server.SetFile("ads/" + image, png);
        cpa::GamesAdsDataContainer catalog("Undersea", &logger);
        cpa::GamesAdsDataLoader loader;
        eng::net::HttpOptions http;
        http.totalTimeoutMs = 3000;
        loader.Init(&catalog, server.Url("/files/ads"), &logger, "CrossPromoAdsSystem", &network,
                    folder / "data", http);
        log.Clear();
        ASSERT_TRUE(loader.Pipeline().StartRun());
        loader.Pipeline().RunToEnd();
        EXPECT_EQ(loader.IsReady(), c.ready);
        EXPECT_TRUE(log.Contains(c.line)) << ::testing::PrintToString(log.Texts());
        // A loader that became ready does accept another run; one that failed does not.
        EXPECT_FALSE(loader.Pipeline().StartRun()) << "the run mark stays: no house ads until the next start";
        // Gathers files in this case's folder that lie outside the cache, so that a failure can
        // name them.
        std::vector<std::string> outside;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
            if (entry.is_regular_file() &&
                entry.path().string().find("/data/ZenkCrossPromo/") == std::string::npos)
                outside.push_back(entry.path().string());
        EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
    }
}

TEST_F(LoaderFixture, ASecondRunAfterReadyReadsTheCacheAndARerunWhileRunningEndsAtOnce) {
    ServeFixture();
    cpa::GamesAdsDataContainer catalog("Undersea", &logger);
    cpa::GamesAdsDataLoader loader;
    Init(loader, catalog);
    ASSERT_TRUE(loader.Pipeline().StartRun());
    EXPECT_FALSE(loader.Pipeline().StartRun()) << "a run is under way";
    loader.Pipeline().RunToEnd();
    ASSERT_TRUE(loader.IsReady());
    // Taken before the second run, so the later check compares against what the first run really
    // asked for.
    const int imageRequests = server.Requests("ads/games/reef-racer/0.png");
    // A copy, because the reload destroys the game that holds the string.
    const std::string firstSprite = catalog.Games[0]->ImageSprites()[0];

    ASSERT_TRUE(loader.Pipeline().StartRun());
    EXPECT_TRUE(loader.IsReady()) << "ready stays while the catalog reloads";
    loader.Pipeline().RunToEnd();
    EXPECT_TRUE(loader.IsReady());
    // The second run asks for the version again, which brings that count to 2. As it has not
    // changed, the catalog and the pictures come from the cache and their counts stay put.
    EXPECT_EQ(server.Requests("ads/games/reef-racer/0.png"), imageRequests);
    EXPECT_EQ(server.Requests("ads/catalog.txt"), 1);
    EXPECT_EQ(server.Requests("ads/version.txt"), 2);
    EXPECT_FALSE(eng::RuntimeSprites::Find(firstSprite)) << "the first run's pictures went with its games";
    EXPECT_TRUE(eng::RuntimeSprites::Find(catalog.Games[0]->ImageSprites()[0]));

    network.online = false;
    // A fresh container and loader over the same data folder: offline, only the files that the
    // earlier runs left there can make them ready. The version count staying at 2 shows that it
    // was not asked for again.
    cpa::GamesAdsDataContainer offlineCatalog("Undersea", &logger);
    cpa::GamesAdsDataLoader offline;
    Init(offline, offlineCatalog);
    ASSERT_TRUE(offline.Pipeline().StartRun());
    offline.Pipeline().RunToEnd();
    EXPECT_TRUE(offline.IsReady()) << "offline, the cache serves";
    EXPECT_EQ(server.Requests("ads/version.txt"), 2);
}

}  // namespace
