/*
 * Takes the house-ad system through its ads, from loading the catalog over HTTP to the closed and
 * reward events. SetUp serves the fixture files, creates the system and builds a view; LoadCatalog
 * then runs Init and PostStartGame and waits for the loader. Tests that show an ad queue their
 * random draws first, call CanShowAd and a show method, move the countdown with Advance, and close
 * through the view, its button or a forced close. Callbacks and event handlers record into the
 * fixture's counters and lists, which the tests then compare.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Packages/zenk.game.core/Runtime/EngineLogger.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsView.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/DataFolderService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RuntimeSprites.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

namespace cpa = zenk::game::cross_promo_ads;
using cpa::CrossPromoAdsViewState;

// A network answer that a test can flip between calls. It matters to CanShowAd, which makes its
// chance draw online but not offline.
struct Online : zenk::game::core::INetworkChecker {
    bool online = true;
    bool IsInternetAvailable() const override { return online; }
};

// Binary mode keeps the picture bytes unchanged on platforms that translate line ends. A file that
// can't be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The house-ad system in a world of its own, its catalog served by a loopback server from the committed
// fixture, and a view built like the scene's (name, countdown, bar, close, install, a carousel).
struct SystemFixture : ::testing::Test {
    testing_support::LoopbackServer server;
    testing_support::TempFolder temp;
    testing_support::TestWorld tw;
    zenk::game::core::EngineLogger logger;
    eng::LogCapture log;
    Online network;
    eng::ScriptedRandom random;
    cpa::CrossPromoAdsSystem* system = nullptr;
    cpa::CrossPromoAdsView* view = nullptr;
    // Read by the window callback at the moment it is called, so a test may set it before or after
    // Init.
    bool noView = false;
    int windowShows = 0;
    int windowCloses = 0;
    int shown = 0;
    int closed = 0;
    // One entry for each reward event, false ones included, so an empty list means that no result
    // was reported at all.
    std::vector<bool> rewards;
    std::vector<std::string> opened;

    eng::TextLabel* name = nullptr;
    eng::TextLabel* timer = nullptr;
    eng::Image* bar = nullptr;
    eng::Button* close = nullptr;
    eng::Button* install = nullptr;

    static std::filesystem::path FixtureRoot() {
        // Without the variable the path is relative to the working directory, so the tests must
        // then start from the source root. The directory iterator in SetUp throws if the folder is
        // not there.
        const char* source = std::getenv("UNDERSEA_SOURCE_DIR");
        return std::filesystem::path(source ? source : ".") / "tests/fixtures/house_ads";
    }

    void SetUp() override {
        // The keys start with "ads/" because the root address below ends in /files/ads: a request
        // for catalog.txt under it finds the key ads/catalog.txt. generic_string gives forward
        // slashes on Windows too.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(FixtureRoot()))
            if (entry.is_regular_file())
                server.SetFile(
                    "ads/" + std::filesystem::relative(entry.path(), FixtureRoot()).generic_string(),
                    ReadFile(entry.path()));
        // Points the cache at the temporary folder before anything loads, so each test starts with
        // an empty cache.
        tw.world.Service<eng::DataFolderService>().root = temp / "data";
        eng::SceneObject& root = tw.world.CreateObject("CrossPromoAdsSystem");
        system = &root.AddComponent<cpa::CrossPromoAdsSystem>();
        system->SetRootUrl(server.Url("/files/ads"));
        system->SetGameName("Undersea");
        // BuildView gives the view the same scripted source. One script thus feeds the chance, the
        // pick and the carousel's first picture, and a test queues its draws in the order they are
        // used.
        system->SetRandom(&random);
        system->SetOpenUrl([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        BuildView();
        system->AdShownEvent.Add([this] { ++shown; });
        system->AdClosedEvent.Add([this] { ++closed; });
        system->AdRewardResultEvent.Add([this](bool success) { rewards.push_back(success); });
    }

    template <class T>
    T* Widget(const std::string& objectName, eng::SceneObject* parent) {
        eng::SceneObject& object = tw.world.CreateObject(objectName, parent);
        object.AddComponent<eng::RectTransform>();
        return &object.AddComponent<T>();
    }

    void BuildView() {
        eng::SceneObject& host = tw.world.CreateObject("crossPromoAdsView");
        host.AddComponent<eng::RectTransform>();
        name = Widget<eng::TextLabel>("gameNameText", &host);
        timer = Widget<eng::TextLabel>("timerText", &host);
        bar = Widget<eng::Image>("progressBar", &host);
        close = Widget<eng::Button>("closeButton", &host);
        install = Widget<eng::Button>("installButton", &host);
        auto* carousel = Widget<cpa::CarouselScrollList>("carouselScrollList", &host);
        // One panel is enough to start with: the view fits the count to the shown game, so a game
        // with three pictures ends up with three.
        eng::Image* panel = Widget<eng::Image>("panel0", &carousel->Object());
        view = &host.AddComponent<cpa::CrossPromoAdsView>();
        view->SetRandom(&random);
        view->SetWidgets(name, timer, close, install, bar, carousel, {panel});
        carousel->SetPanels({&panel->Object()});
        // Init goes last, when the view already has its widgets, random source and panels.
        view->Init();
    }

    void Init() {
        // A null view from the first callback makes the system drop the ad. The second callback
        // counts how often the system asks for the window to close.
        system->Init(
            &logger, &network,
            [this] {
                ++windowShows;
                return noView ? nullptr : view;
            },
            [this] { ++windowCloses; });
    }

    // Runs frames (with time for the loopback answers) until the loader is done.
    void LoadCatalog() {
        Init();
        system->PostStartGame();
        // The loader moves on with the frames while the answers arrive in real time, hence the
        // sleep. The round limit makes a stuck load fail the check below instead of hanging the
        // test.
        for (int i = 0; i < 3000 && system->Loader().Pipeline().IsRunInProgress(); ++i) {
            tw.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(system->Loader().IsReady()) << ::testing::PrintToString(log.Texts());
    }

    void Advance(float seconds) {
        const float step = 0.25f;  // exact in binary, so the seconds add up
        // 29.5 seconds make 118 steps of 0.25. The small margin keeps a slightly rounded end value
        // from adding one step too many.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) system->PerFrameProcess(step);
    }
};

TEST_F(SystemFixture, AgainstTheServerTheSystemIsReadyWithItsPictures) {
    LoadCatalog();
    ASSERT_NE(system->Catalog(), nullptr);
    ASSERT_EQ(system->Catalog()->Games.size(), 2u);
    EXPECT_TRUE(system->Catalog()->IsAvailable);
    // The list length alone proves little, because a slot can exist while it is still empty; each
    // name must also be found in the registry.
    for (const auto& game : system->Catalog()->Games) {
        EXPECT_EQ(game->ImageSprites().size(), static_cast<std::size_t>(game->ImagesCount));
        for (const std::string& sprite : game->ImageSprites()) EXPECT_TRUE(eng::RuntimeSprites::Find(sprite));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(temp / "data/ZenkCrossPromo/games/reef-racer/0.png"));
}

TEST_F(SystemFixture, TheChanceAndThePickDecideWhetherAHouseAdShows) {
    LoadCatalog();
    struct Case {
        const char* name;
        bool online;
        std::vector<float> draws;
        bool expected;
        std::string picked;
    };
    // The fixture: OnlineChancePercent 100, weights 60 and 40.
    const Case cases[] = {
        {"online, the chance draw at 100 passes", true, {100.0f, 1.0f}, true, "Reef Racer"},
        {"online, the pick past the first weight", true, {50.0f, 60.5f}, true, "Coral Keeper"},
        {"offline, no chance draw", false, {61.0f}, true, "Coral Keeper"},
    };
    // In the second case 50 is within the chance of 100, then 60.5 is past the first weight of 60
    // and falls to Coral Keeper. The offline case queues a single number, and its 61 goes straight
    // to the pick.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.online = c.online;
        for (float draw : c.draws) random.PushFloat(draw);
        EXPECT_EQ(system->CanShowAd(), c.expected);
        system->ShowInterstitialAd();
        ASSERT_TRUE(system->IsAdShowing());
        EXPECT_EQ(view->Game()->GameName, c.picked);
        // A close click is refused while the countdown runs; five seconds are enough to end it for
        // an interstitial. Closing leaves nothing showing when the next case begins.
        Advance(5.0f);
        view->OnCloseClick();
        EXPECT_FALSE(system->IsAdShowing());
    }
    // The chance: OnlineChancePercent 0 never shows online.
    system->Catalog()->OnlineChancePercent = 0;
    network.online = true;
    // Against a chance of 0 a draw of 1 is too high, so the ad is refused.
    random.PushFloat(1.0f);
    EXPECT_FALSE(system->CanShowAd());
    system->Catalog()->IsAvailable = false;
    EXPECT_FALSE(system->CanShowAd());
}

TEST_F(SystemFixture, ARewardedHouseAdRewardsOnlyAfterItsThirtySecondCountdown) {
    LoadCatalog();
    random.PushFloat(1.0f);  // chance
    random.PushFloat(1.0f);  // pick: the first game
    random.PushInt(2);       // the carousel starts at its third picture
    ASSERT_TRUE(system->CanShowAd());
    system->ShowRewardedAd();
    EXPECT_EQ(windowShows, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(name->Text(), "Reef Racer");
    EXPECT_EQ(timer->Text(), "30");
    EXPECT_EQ(view->State(), CrossPromoAdsViewState::Timer);
    EXPECT_FALSE(close->Object().ActiveSelf()) << "no way out during the countdown";
    ASSERT_EQ(view->Images().size(), 3u);
    EXPECT_EQ(view->Carousel()->CurrentPanel(), 2);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(view->Images()[i]->Sprite(), view->Game()->ImageSprites()[i]);

    // Half a second is left. The label already reads 0 because it does not round up, yet the state
    // is still Timer, so the label is no sign that closing is allowed. The bar stands at 29.5 /
    // 30, about 0.983.
    Advance(29.5f);
    EXPECT_EQ(timer->Text(), "0");
    EXPECT_NEAR(bar->FillAmount(), 29.5f / 30.0f, 1e-3f);
    // Calls the handler directly, past the hidden button, to show that the state itself refuses
    // the close.
    view->OnCloseClick();
    EXPECT_TRUE(log.Contains("CrossPromoAdsView. OnCloseClick. But wrong state: Timer"));
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(closed, 0);

    // Brings the total to 30 seconds, which swaps the countdown widgets for the close button.
    Advance(0.5f);
    EXPECT_EQ(view->State(), CrossPromoAdsViewState::EndCard);
    EXPECT_TRUE(close->Object().ActiveSelf());
    EXPECT_FALSE(timer->Object().ActiveSelf());
    EXPECT_FALSE(bar->Object().ActiveSelf());
    // Goes through the button's event, which also proves that the view listens to it. One click
    // must give one window close, one closed event and one reward.
    close->ClickEvent.Raise();
    EXPECT_EQ(windowCloses, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_FALSE(system->IsAdShowing());
}

TEST_F(SystemFixture, TheCarouselTurnsAndTheInstallButtonOpensTheStoreLink) {
    LoadCatalog();
    random.PushFloat(1.0f);
    // 100 is the top of the total weight, 60 + 40, and still lands on the second game.
    random.PushFloat(100.0f);  // the second game: two pictures
    random.PushInt(0);
    ASSERT_TRUE(system->CanShowAd());
    system->ShowInterstitialAd();
    EXPECT_EQ(view->Game()->GameName, "Coral Keeper");
    EXPECT_EQ(view->Carousel()->PanelCount(), 2) << "the third panel of the longer game went";
    // From panel 0, three one-second turns over two panels go 1, 0, 1.
    Advance(3.0f);  // the test view keeps the one-second default
    EXPECT_EQ(view->Carousel()->CurrentPanel(), 1);
    install->ClickEvent.Raise();
    ASSERT_EQ(opened.size(), 1u);
    // The store link already has a query, so the referrer joins it with an ampersand. The signs
    // inside the referrer are percent-encoded to keep them part of that one value.
    EXPECT_EQ(
        opened[0],
        "https://play.example.com/store/apps/details?id=com.example.coralkeeper&referrer=utm_source%3Dscpa_"
        "undersea%26utm_medium%3Dundersea");
    EXPECT_TRUE(
        log.Contains("[CrossPromoAdsSystem]. OpenOurGameLink: 'Coral Keeper'. URL: '" + opened[0] + "'"));
    // With the three seconds above this makes five, enough for the close click to be accepted.
    Advance(2.0f);
    view->OnCloseClick();
    EXPECT_TRUE(rewards.empty()) << "an interstitial rewards nothing";
    EXPECT_EQ(closed, 1);
}

TEST_F(SystemFixture, AForcedCloseEndsTheAdAndRewardsOnlyAFinishedCountdown) {
    LoadCatalog();
    for (int round = 0; round < 2; ++round) {
        random.PushFloat(1.0f);
        random.PushFloat(1.0f);
        ASSERT_TRUE(system->CanShowAd());
        system->ShowRewardedAd();
        // The first round stops at 10 of 30 seconds and must report false; the second runs to the
        // end and reports true. Both raise the closed event.
        Advance(round == 0 ? 10.0f : 30.0f);
        system->OnAdWindowForceClosed();
        EXPECT_FALSE(system->IsAdShowing());
    }
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(rewards, (std::vector<bool>{false, true}));
    system->OnAdWindowForceClosed();
    EXPECT_EQ(closed, 2) << "nothing showing: nothing to end";
}

TEST_F(SystemFixture, WithoutAWindowNoAdStartsSoNothingIsLeftPaused) {
    noView = true;
    LoadCatalog();
    // Chance and pick still pass, because the missing window only comes to light when the ad is
    // about to show. The shown event must then stay silent: a game that pauses on it would wait
    // for a closed event that never comes.
    random.PushFloat(1.0f);
    random.PushFloat(1.0f);
    ASSERT_TRUE(system->CanShowAd());
    system->ShowRewardedAd();
    EXPECT_FALSE(system->IsAdShowing());
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(log.Contains("[CrossPromoAdsSystem]. No house-ad window to show the ad in"));
}

TEST_F(SystemFixture, WithoutAnAddressTheLoaderSaysSoOnceAndThereAreNoHouseAds) {
    system->SetRootUrl("");
    Init();
    system->PostStartGame();
    // A repeated start must neither repeat the log line nor send a request.
    system->PostStartGame();
    EXPECT_EQ(log.Count("[CrossPromoAdsSystem]. No catalog address is set; the catalog is off"), 1);
    EXPECT_FALSE(system->CanShowAd());
    system->ShowRewardedAd();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(server.AllFileRequests(), 0);
}

}  // namespace
