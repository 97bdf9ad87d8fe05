/*
 * Runs CatalogPipeline against a loopback server and a temporary folder, then checks the cache on
 * disk, the request counts and the log. LineCatalog is the owner the pipeline fills: it parses the
 * text, names the image slots and takes the decoded images. Within a test, successive calls to Run
 * build new pipelines over the same folder and server, so the second acts like the next start of
 * the game with the cache kept. Request counts add up across those runs, while the log is cleared
 * where only the later run matters. The unit tests at the top cover version parsing, the https
 * retry address and image limits without a server.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/CatalogPipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Packages/zenk.game.core/Runtime/EngineLogger.h"
#include "engine/core/Log.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace {

namespace cpa = zenk::game::cross_promo_ads;
using cpa::CatalogPipeline;
using cpa::DecodedImage;

// Fills an opaque image with one colour. The red value serves as a mark: PNG is lossless, so a
// test can tell which image it got back from rgba[0].
DecodedImage Solid(int width, int height, unsigned char red) {
    DecodedImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {red, 40, 90, 255});
    return image;
}

// A catalog of lines "name path path ...": enough to drive the run.
class LineCatalog : public cpa::ICatalogPipelineTraits {
public:
    struct Entry {
        std::string name;
        std::vector<std::string> paths;
        // Parallel to paths: sprites[i] turns true once the image for paths[i] has been delivered.
        std::vector<bool> sprites;
    };
    std::vector<Entry> entries;
    bool loaded = false;
    // Counts deliveries, not slots, so an image delivered twice would show here though the flags
    // would look the same.
    int spritesMade = 0;

    // Appends one entry per line: "One g/one/0.png g/one/1.png" gives the name One with two paths.
    // Words split at white space, so a path cannot hold a space. Blank lines are skipped; an empty
    // text, or one starting with "broken", is refused before out is touched.
    static bool Parse(std::string_view text, std::vector<Entry>& out) {
        if (text.empty() || text.starts_with("broken")) return false;
        std::istringstream lines{std::string(text)};
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            Entry entry;
            if (!(words >> entry.name)) continue;
            for (std::string path; words >> path;) entry.paths.push_back(path);
            // Sized to match paths, since MakeSprite indexes it without a check.
            entry.sprites.assign(entry.paths.size(), false);
            out.push_back(std::move(entry));
        }
        return true;
    }
    bool LoadCatalog(std::string_view text) override {
        // Parsed aside first, so a refused text leaves the entries and the loaded flag as they
        // were.
        std::vector<Entry> parsed;
        if (!Parse(text, parsed)) return false;
        entries = std::move(parsed);
        loaded = true;
        return true;
    }
    bool IsCatalogLoaded() const override { return loaded; }
    std::vector<cpa::CatalogImageSlot> ImageSlots() const override {
        std::vector<cpa::CatalogImageSlot> slots;
        // Each slot carries its two positions, which MakeSprite later uses as indices, so the
        // entries must not be replaced while slots are in use. "One a b" and "Two c" give (0,0),
        // (0,1) and (1,0).
        for (std::size_t e = 0; e < entries.size(); ++e)
            for (std::size_t i = 0; i < entries[e].paths.size(); ++i)
                slots.push_back({e, i, entries[e].paths[i]});
        return slots;
    }
    // Reads the paths of a given text without changing the loaded entries, and adds them to what
    // paths already holds. On a refused text paths stays untouched.
    bool ImagePathsOf(std::string_view text, std::vector<std::string>& paths) override {
        std::vector<Entry> parsed;
        if (!Parse(text, parsed)) return false;
        for (const Entry& entry : parsed) paths.insert(paths.end(), entry.paths.begin(), entry.paths.end());
        return true;
    }
    void MakeSprite(const cpa::CatalogImageSlot& slot, DecodedImage image) override {
        EXPECT_GT(image.width, 0);
        entries[slot.entry].sprites[slot.index] = true;
        ++spritesMade;
    }
    // True also when there are no entries or no paths, so it says nothing about whether a catalog
    // was loaded.
    bool AreImagesLoaded() const override {
        for (const Entry& entry : entries)
            for (bool sprite : entry.sprites)
                if (!sprite) return false;
        return true;
    }
    std::string GameNames() const override {
        std::string names;
        for (const Entry& entry : entries) names += (names.empty() ? "" : ", ") + entry.name;
        return names;
    }
};

class Network : public zenk::game::core::INetworkChecker {
public:
    // Tests flip this between runs; pipelines made by the same fixture share the one checker.
    bool online = true;
    bool IsInternetAvailable() const override { return online; }
};

struct PipelineFixture : ::testing::Test {
    testing_support::LoopbackServer server;
    testing_support::TempFolder temp;
    zenk::game::core::EngineLogger logger;
    Network network;
    eng::LogCapture log;

    std::string Png(unsigned char red) { return cpa::EncodePng(Solid(4, 3, red)); }

    // Puts up only the version and the catalog; images have to be set on the server separately.
    void Publish(int version, const std::string& catalog) {
        server.SetFile("ads/version.txt", std::to_string(version));
        server.SetFile("ads/catalog.txt", catalog);
    }
    // Builds a new pipeline over the fixture's cache folder and drives it to its end, unless
    // StartRun refuses. The pipeline fills the caller's catalog, so that must outlive the returned
    // pointer. An empty root means the fixture's own server.
    std::unique_ptr<CatalogPipeline> Run(LineCatalog& catalog, const std::string& root = "") {
        auto pipeline = std::make_unique<CatalogPipeline>(catalog);
        cpa::CatalogPipelineSettings settings;
        settings.dataFolder = temp / "data";
        settings.cacheFolderName = "Cache";
        settings.rootUrl = root.empty() ? server.Url("/files/ads") : root;
        settings.tag = "Owner";
        // Bounds a request that gets no answer, so a failing test ends instead of hanging.
        settings.http.totalTimeoutMs = 2000;
        pipeline->Init(settings, &logger, &network);
        if (pipeline->StartRun()) pipeline->RunToEnd();
        return pipeline;
    }
    // Must match dataFolder and cacheFolderName in Run, or the file checks would look in the wrong
    // place.
    std::filesystem::path CachePath(const std::string& name) const { return temp / "data" / "Cache" / name; }
};

TEST(CatalogPipelineUnitTest, VersionTextsReadAsIntegersAndBelowMinusOneAsNone) {
    struct Case {
        std::string text;
        bool parses;
        int version;
    };
    // "-7" parses but is clamped to -1. "99999999999" does not fit a 32-bit int and is refused
    // rather than wrapped. Surrounding white space is accepted, white space between digits is not.
    const Case cases[] = {
        {"3", true, 3},    {" 4\n", true, 4},         {"+5", true, 5},
        {"-1", true, -1},  {"-7", true, -1},          {"0", true, 0},
        {"", false, 0},    {"abc", false, 0},         {"3.5", false, 0},
        {"3 4", false, 0}, {"99999999999", false, 0}, {"\t\r\n12 ", true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects 99, so a parse that reports success without writing the version is
        // caught.
        int version = 99;
        EXPECT_EQ(CatalogPipeline::ParseVersion(c.text, version), c.parses);
        if (c.parses) EXPECT_EQ(version, c.version);
    }
}

TEST(CatalogPipelineUnitTest, TheSecondAttemptSwapsOnlyALeadingHttp) {
    EXPECT_EQ(CatalogPipeline::HttpsVersion("http://a.example/x?next=http://b"),
              "https://a.example/x?next=http://b");
    EXPECT_EQ(CatalogPipeline::HttpsVersion("https://a.example/x"), "https://a.example/x");
    EXPECT_EQ(CatalogPipeline::HttpsVersion("ftp://a/http://b"), "ftp://a/http://b");
}

TEST(CatalogPipelineUnitTest, ImagesDecodeOnlyWithinTheirLimits) {
    const std::string png = cpa::EncodePng(Solid(20, 10, 200));
    ASSERT_FALSE(png.empty());
    struct Case {
        const char* name;
        std::string bytes;
        cpa::ImageLimits limits;
        bool decodes;
    };
    // The image is 20 by 10, or 200 pixels. Each limit is set one below the real value (19 wide,
    // 199 pixels, one byte short), so each row is refused by the one limit it changes.
    cpa::ImageLimits narrow;
    narrow.maxWidth = 19;
    cpa::ImageLimits few;
    few.maxPixels = 199;
    cpa::ImageLimits small;
    small.maxBytes = png.size() - 1;
    const Case cases[] = {
        {"fits", png, {}, true},
        {"too wide", png, narrow, false},
        {"too many pixels", png, few, false},
        {"too many bytes", png, small, false},
        {"cut short", png.substr(0, png.size() / 2), {}, false},
        {"not an image", "GIF89a....", {}, false},
        {"empty", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        std::string error;
        EXPECT_EQ(cpa::DecodeImage(c.bytes, c.limits, image, error), c.decodes) << error;
        if (c.decodes) {
            EXPECT_EQ(image.width, 20);
            EXPECT_EQ(image.height, 10);
            EXPECT_EQ(image.rgba[0], 200);
        } else {
            // A refusal has to bring a reason.
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST_F(PipelineFixture, AFirstRunFillsTheCacheAndASecondOneReadsOnlyTheVersion) {
    Publish(3, "One g/one/0.png g/one/1.png\nTwo g/two/0.jpg\n");
    server.SetFile("ads/g/one/0.png", Png(10));
    server.SetFile("ads/g/one/1.png", Png(20));
    server.SetFile("ads/g/two/0.jpg", Png(30));  // stored PNG-encoded whatever the name says
    LineCatalog catalog;
    auto pipeline = Run(catalog);
    EXPECT_TRUE(pipeline->IsReady());
    EXPECT_FALSE(pipeline->IsRunInProgress());
    EXPECT_EQ(pipeline->Version(), 3);
    EXPECT_TRUE(log.Contains("[Owner]. Is ready. Games: One, Two"));
    EXPECT_TRUE(
        log.Contains("[Owner]. Image downloaded and cached: '" + CachePath("g/two/0.jpg").string() + "'"));
    for (const char* name : {"version.txt", "catalog.txt", "g/one/0.png", "g/one/1.png", "g/two/0.jpg"})
        EXPECT_TRUE(std::filesystem::is_regular_file(CachePath(name))) << name;
    // Decodes the file as stored: red 30 shows that the third image's pixels were kept under its
    // .jpg name.
    DecodedImage cached;
    std::string error;
    ASSERT_TRUE(cpa::DecodeImage(pipeline->Cache().Read("g/two/0.jpg").bytes, {}, cached, error)) << error;
    EXPECT_EQ(cached.rgba[0], 30);

    log.Clear();
    LineCatalog again;
    auto second = Run(again);
    EXPECT_TRUE(second->IsReady());
    // All three images reach the new catalog again, though the request counts below show that
    // nothing but the version was fetched anew.
    EXPECT_EQ(again.spritesMade, 3);
    // Counted over both runs: one version request each.
    EXPECT_EQ(server.Requests("ads/version.txt"), 2);
    EXPECT_EQ(server.Requests("ads/catalog.txt"), 1) << "same version: the cached catalog serves";
    EXPECT_EQ(server.Requests("ads/g/one/0.png"), 1);
    EXPECT_FALSE(log.Contains("[Owner]. Start clearing cache"));
}

TEST_F(PipelineFixture, AVersionChangeDeletesTheOldImagesAndCatalog) {
    Publish(3, "One old/0.png\n");
    server.SetFile("ads/old/0.png", Png(1));
    LineCatalog first;
    ASSERT_TRUE(Run(first)->IsReady());
    ASSERT_TRUE(std::filesystem::exists(CachePath("old/0.png")));

    Publish(4, "Two new/0.png\n");
    server.SetFile("ads/new/0.png", Png(2));
    // Drops the first run's lines, so the clearing messages compared below belong to the version
    // change alone.
    log.Clear();
    LineCatalog second;
    auto pipeline = Run(second);
    EXPECT_TRUE(pipeline->IsReady());
    EXPECT_EQ(pipeline->Version(), 4);
    EXPECT_FALSE(std::filesystem::exists(CachePath("old/0.png")));
    EXPECT_TRUE(std::filesystem::exists(CachePath("new/0.png")));
    EXPECT_EQ(pipeline->Cache().Read("version.txt").bytes, "4");
    // One fetch per version, so the catalog cached for version 3 was not reused for version 4.
    EXPECT_EQ(server.Requests("ads/catalog.txt"), 2);
    // Comparing the whole filtered list, not just looking for each line, also proves the order and
    // that the cache was cleared once.
    const std::vector<std::string> expected = {"[Owner]. Start clearing cache", "[Owner]. Cache is cleared"};
    std::vector<std::string> clearing;
    for (const std::string& text : log.Texts())
        if (text.find("clear") != std::string::npos) clearing.push_back(text);
    EXPECT_EQ(clearing, expected);
}

TEST_F(PipelineFixture, OfflineRunsUseTheCacheOrEndWithNoVersion) {
    // Nothing is cached yet, so there is neither a network nor a stored version to fall back on.
    network.online = false;
    LineCatalog empty;
    auto none = Run(empty);
    EXPECT_FALSE(none->IsReady());
    EXPECT_TRUE(log.Contains("[Owner]. No version"));
    EXPECT_TRUE(none->IsRunInProgress()) << "a run that stops early keeps its mark";
    EXPECT_FALSE(none->StartRun()) << "so a later run ends at once";
    EXPECT_EQ(server.AllFileRequests(), 0);

    network.online = true;
    Publish(2, "One a/0.png\n");
    server.SetFile("ads/a/0.png", Png(5));
    // Needs a new pipeline, because the first one still carries its run mark and would refuse to
    // start.
    LineCatalog online;
    ASSERT_TRUE(Run(online)->IsReady());

    network.online = false;
    // Taken after the online run; an equal count afterwards shows the offline run was served from
    // the cache alone.
    const int requests = server.AllFileRequests();
    LineCatalog offline;
    auto cached = Run(offline);
    EXPECT_TRUE(cached->IsReady());
    EXPECT_EQ(server.AllFileRequests(), requests);
}

TEST_F(PipelineFixture, AFailedImageIsTriedTwiceThenTheRunEndsWithImagesNotLoaded) {
    Publish(1, "One a/0.png a/1.png\n");
    server.SetFile("ads/a/0.png", Png(5));
    // The server answers this request normally, so it is the decoding that fails. The retry
    // therefore covers bad content as well as failed transfers.
    server.SetFile("ads/a/1.png", "not an image at all");
    LineCatalog catalog;
    auto pipeline = Run(catalog);
    EXPECT_FALSE(pipeline->IsReady());
    EXPECT_TRUE(log.Contains("[Owner]. Images not loaded"));
    const std::string url = server.Url("/files/ads/a/1.png");
    EXPECT_TRUE(log.Contains("[Owner]. GetTextureRequest. Try https version: https://" + url.substr(7)));
    EXPECT_TRUE(log.Contains("[Owner]. texture is null. Url: https://" + url.substr(7)));
    EXPECT_EQ(server.Requests("ads/a/1.png"), 1) << "the https attempt cannot reach the plain test server";
    EXPECT_FALSE(std::filesystem::exists(CachePath("a/1.png")));
}

TEST_F(PipelineFixture, ATraversalCatalogIsRefusedAndTouchesNothingOutsideTheCache) {
    // This is where "../victim.png" leads from data/Cache, so a write or delete that followed the
    // name would hit this file.
    const std::filesystem::path victim = temp / "data" / "victim.png";
    std::filesystem::create_directories(victim.parent_path());
    { std::ofstream(victim) << "keep"; }
    Publish(1, "Evil ../victim.png ../../escape.png /tmp/abs.png a\\..\\b.png\n");
    // The server does have a file at the address the name would resolve to, so the zero requests
    // checked below mean it was not asked for, not that it was absent.
    server.SetFile("victim.png", Png(9));
    LineCatalog catalog;
    auto pipeline = Run(catalog);
    EXPECT_FALSE(pipeline->IsReady());
    EXPECT_TRUE(log.Contains("[Owner]. Refused cache path: '../victim.png'"));
    EXPECT_TRUE(log.Contains("[Owner]. Images not loaded"));
    EXPECT_EQ(server.Requests("victim.png"), 0) << "a refused name is never fetched";

    // The version changes: clearing the old catalog's refused names deletes nothing either.
    Publish(2, "Good g/0.png\n");
    server.SetFile("ads/g/0.png", Png(3));
    LineCatalog next;
    EXPECT_TRUE(Run(next)->IsReady());
    std::ifstream in(victim);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "keep");
    EXPECT_FALSE(std::filesystem::exists(temp / "escape.png"));
    // Walks the whole temporary folder, so a stray file under an unexpected name is found too, not
    // just the names tried above.
    std::vector<std::string> outside;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path()))
        if (entry.is_regular_file() && entry.path().string().find("/Cache/") == std::string::npos)
            outside.push_back(entry.path().filename().string());
    EXPECT_EQ(outside, std::vector<std::string>{"victim.png"});
}

TEST_F(PipelineFixture, ABrokenCatalogStaysUntilTheVersionChanges) {
    // LineCatalog refuses a text that starts with this word.
    Publish(1, "broken");
    LineCatalog catalog;
    auto pipeline = Run(catalog);
    EXPECT_TRUE(log.Contains("[Owner]. CatalogJson is incorrect"));
    EXPECT_TRUE(log.Contains("[Owner]. Catalog not loaded"));
    // The unreadable text stays cached; it is the version change below that replaces it.
    EXPECT_TRUE(std::filesystem::exists(CachePath("catalog.txt")));
    Publish(2, "One a/0.png\n");
    server.SetFile("ads/a/0.png", Png(1));
    log.Clear();
    LineCatalog next;
    EXPECT_TRUE(Run(next)->IsReady());
    // The old text still cannot be parsed when version 2 arrives, so its image paths are not
    // available; this line marks that case, and the run goes on to become ready.
    EXPECT_TRUE(log.Contains("[Owner]. CatalogJson is incorrect. Force delete"));
}

TEST_F(PipelineFixture, ARunWithoutAnAddressLogsOnceAndStartsNothing) {
    LineCatalog catalog;
    // Built by hand because Run would replace an empty root with the server's address.
    CatalogPipeline pipeline(catalog);
    cpa::CatalogPipelineSettings settings;
    settings.dataFolder = temp / "data";
    settings.cacheFolderName = "Cache";
    settings.tag = "Owner";
    pipeline.Init(settings, &logger, &network);
    EXPECT_FALSE(pipeline.StartRun());
    EXPECT_FALSE(pipeline.StartRun());
    // Two refused starts, one line: the message is not repeated on each attempt.
    EXPECT_EQ(log.Count("[Owner]. No catalog address is set; the catalog is off"), 1);
    // With no run started there is no work left to step through.
    EXPECT_FALSE(pipeline.Step());
}

TEST_F(PipelineFixture, AFailedVersionIsTriedOnceMoreThenCountsAsNone) {
    // The first attempt fails (404), the second goes to the same https-less loopback and fails too: both
    // lines are logged and the offline rule applies.
    server.SetFile("ads/version.txt", "missing", 404);
    LineCatalog catalog;
    auto pipeline = Run(catalog);
    // An exact count of one shows that the retry is not itself retried.
    EXPECT_EQ(log.Count("[Owner]. GetTxtRequest. Try https version: https://" +
                        server.Url("/files/ads/version.txt").substr(7)),
              1);
    EXPECT_TRUE(log.Contains("[Owner]. No version"));
}

TEST_F(PipelineFixture, OwnerDownloadsAnswerOnceOnTheCallersThread) {
    server.SetFile("status.txt", "Game One,Game Two");
    LineCatalog catalog;
    // No version exists under this root, so the catalog run ends early; the owner's download must
    // work all the same.
    auto pipeline = Run(catalog, server.Url("/files/none"));
    int answers = 0;
    std::string text;
    // The callback writes plain locals, which works because it is answered from Poll on this
    // thread.
    pipeline->DownloadText(server.Url("/files/status.txt"), [&](bool ok, const std::string& body) {
        ++answers;
        EXPECT_TRUE(ok);
        text = body;
    });
    // Gives up after 2000 rounds of at least 1 ms, so a lost answer fails the count below instead
    // of hanging the test.
    for (int i = 0; i < 2000 && answers == 0; ++i) {
        pipeline->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(text, "Game One,Game Two");
}

}  // namespace
