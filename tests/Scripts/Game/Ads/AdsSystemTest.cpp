/*
 * Plays through the game's ads with a scripted ad service and a scripted platform in place of real
 * ones, and checks what happens to the pause, the sound, the windows, the keys and the inventory.
 * Boot comes first in each test, because it puts both services in place before the start-up runs
 * and sets the pointer the tests send notices through. Those notices wait for the main-thread
 * dispatcher, so a test sends them, runs a frame and then looks. Time passes in whole frames of
 * dt, so waits are counted in frames and not by the clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsSystem.h"
#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Ads/AdOfferItemGenerator.h"
#include "Scripts/Game/Ads/AdOffersSystem.h"
#include "Scripts/Game/Ads/AdsService.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/RandomAdsSystem/RandomAdsSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"
#include "Scripts/Game/UI/Windows/PrerollAdWindow.h"
#include "Scripts/Game/UI/Windows/RandomAdsWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Native/NativeService.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/input/Input.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "tests/support/GameFixture.h"

namespace ads_system_test {
namespace {

namespace dj = zenk::game::dictionary_json;

// A service whose notices the test sends; they still go through the main-thread dispatcher.
class ScriptedAdsService final : public game::AdsService {
public:
    // Both kinds of ad are ready until a test clears the flag. The flags are read at each
    // question, so a test may flip them in the middle of a run.
    bool rewardedReady = true;
    bool interstitialReady = true;
    // These count requests to play. A request sends no notice by itself: the game sees an ad begin
    // or end when the test calls Start or Close.
    int rewardedPlays = 0;
    int interstitialPlays = 0;

    std::string Name() const override { return "ScriptedAdsService"; }
    bool IsAvailable() const override { return true; }
    bool IsRewardedAdsReady() override { return rewardedReady; }
    void PlayRewardedAds() override { ++rewardedPlays; }
    bool IsInterstitialAdsReady() override { return interstitialReady; }
    void PlayInterstitialAds() override { ++interstitialPlays; }

    // Each of the three forwards to the base class's notice and keeps no order, so a test can send
    // a Close with no Start, or two Rewards for one ad.
    void Start() { OnVideoStarted(); }
    void Close() { OnVideoClosed(); }
    void Reward() { ApplyReward(); }
};

// The desktop's platform: random interstitials on a timer.
class TimedAdsNative final : public game::NativeService {
public:
    explicit TimedAdsNative(bool timed) : _timed(timed) {}
    std::string Name() const override { return _timed ? "TimedAdsNative" : "RoomSwitchAdsNative"; }
    bool IsAvailable() const override { return true; }
    // With false the same class plays the other kind of platform, where an interstitial comes on
    // entering or leaving the room and not on a timer.
    bool IsRandomAdsWithTimerSupported() const override { return _timed; }

private:
    bool _timed;
};

struct AdsFixture : testing_support::GameFixture {
    // Borrowed: Boot hands the service itself to the ads system, so this is null before Boot and
    // must not be deleted here.
    ScriptedAdsService* service = nullptr;
    // Set it before Boot, which copies it into the platform service; a later change has no effect.
    bool timedRandomAds = true;

    void Boot() {
        LoadGameSceneOnly();
        ASSERT_NE(game, nullptr);
        auto scripted = std::make_unique<ScriptedAdsService>();
        // The raw pointer is taken before the move, as the unique_ptr is null afterwards.
        service = scripted.get();
        std::vector<std::unique_ptr<game::AdsService>> services;
        services.push_back(std::move(scripted));
        game->GetAdsSystem()->SetServices(std::move(services));
        std::vector<std::unique_ptr<game::NativeService>> natives;
        natives.push_back(std::make_unique<TimedAdsNative>(timedRandomAds));
        game->GetNativeSystem()->SetServices(std::move(natives));
        // The services are in place by now, so the start-up and the gates already run against the
        // scripted ones.
        RunStartUp();
        PassStartGates();
        Frames(2);
        // Drops the lines of the start-up, so that a later Contains answers for the test's own
        // steps.
        log.Clear();
    }
    game::WindowsSystem& Windows() const { return *game->GetUI()->GetWindowsSystem(); }
    bool Muted() const { return game->GetAudioSystem()->IsMuted(); }
    bool Paused() const { return game->IsGameplayPaused(); }
    // Rounds to the nearest frame. Without the half, a quotient that comes out as 49.999 through
    // float error would be cut to 49 frames instead of 50.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / dt + 0.5f)); }
    // Holds the key for one frame and leaves it up for another, so that a second call is a new
    // press and not the same one still held.
    void PressEscape() {
        tw.world.Service<eng::Input>().KeyDown(eng::Key::Escape);
        Frames(1);
        tw.world.Service<eng::Input>().KeyUp(eng::Key::Escape);
        Frames(1);
    }
};

// The count of open ads goes 1, 2, 1, 0: the service's ad starts, the house ad opens, the house ad
// closes, the service's ad closes. Pause and mute must last until it is back at 0, whichever ad
// ends first.
TEST_F(AdsFixture, OverlappingAdsNestTheirPauseAndMuteAndNeedBothCloses) {
    Boot();
    auto* house = game->GetCrossPromoAdsSystem();
    service->Start();
    EXPECT_FALSE(Paused()) << "nothing changes before the dispatcher runs the notice";
    Frames(1);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Muted());
    // The house ad's events are raised directly, so their effect is checked without running a
    // frame.
    house->AdShownEvent.Raise();
    EXPECT_EQ(game->GetAdsSystem()->OpenAds(), 2);
    house->AdClosedEvent.Raise();
    EXPECT_TRUE(Paused()) << "the platform ad still holds its pause";
    EXPECT_TRUE(Muted());
    service->Close();
    Frames(1);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Muted());
}

// The pause here belongs to the keys window. A close that released a pause it never took would set
// the game running behind the open window.
TEST_F(AdsFixture, AClosedNoticeWithoutAStartedOneLeavesAnOuterWindowsPause) {
    Boot();
    game::BuyKeysWindow* keys = Windows().GetBuyKeysWindow();
    keys->Show();
    ASSERT_TRUE(Paused());
    service->Close();  // what a failed show sends
    Frames(1);
    EXPECT_TRUE(Paused());
    keys->CloseButtonClicked();
    // Also shows that the stray close added no pause of its own, which would outlive the window.
    EXPECT_FALSE(Paused());
}

TEST_F(AdsFixture, ARewardIsGrantedOnceEvenWhenTheNetworkReportsItTwice) {
    Boot();
    int granted = 0;
    game->GetAdsSystem()->ShowRewardedVideo("Add Key Ads", [&] { ++granted; });
    EXPECT_EQ(service->rewardedPlays, 1);
    // All four notices are queued before one frame runs them together, so the second reward
    // arrives while the ad is still open and must find the callback already used.
    service->Start();
    service->Reward();
    service->Reward();
    service->Close();
    Frames(1);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(Paused());
}

TEST_F(AdsFixture, WithNoAdReadyTheToastShowsAndNothingPlays) {
    Boot();
    // Cleared after Boot, so the refusal has to come from asking the service at the moment of
    // showing.
    service->rewardedReady = false;
    service->interstitialReady = false;
    bool granted = false;
    game->GetAdsSystem()->ShowRewardedVideo("Add Key Ads", [&] { granted = true; });
    game->GetAdsSystem()->ShowInterstitial();
    EXPECT_EQ(service->rewardedPlays + service->interstitialPlays, 0);
    EXPECT_FALSE(granted);
    EXPECT_TRUE(log.Contains("ShowRewardedVideo. activeService 'ScriptedAdsService'. Ads is not ready"));
    EXPECT_TRUE(log.Contains("ShowInterstitial. activeService 'ScriptedAdsService'. Ads is not ready"));
}

TEST_F(AdsFixture, TheTimedInterstitialComesAfter181UnpausedSecondsAndPausesFreezeIt) {
    Boot();
    game::RandomAdsWindow* window = Windows().GetRandomAdsWindow();
    // The rest of the test is measured from this value. If it is 180, the 30 paused seconds leave
    // it at 180, nothing is logged after 179.5 seconds of play, the ready line is there by 180.5
    // and the window by 181.5.
    const int start = game->GetRandomAdsSystem()->Timer();
    ASSERT_GT(start, 170);
    // A pause in between does not count.
    game->PauseGameplay();
    Seconds(30);
    EXPECT_EQ(game->GetRandomAdsSystem()->Timer(), start);
    game->UnPauseGameplay();
    // Stopping half a second short keeps each check between two of the once-a-second ticks.
    Seconds(static_cast<float>(start) - 0.5f);
    EXPECT_FALSE(log.Contains("Ready for random ads"));
    Seconds(1);
    EXPECT_TRUE(log.Contains("Ready for random ads"));
    EXPECT_FALSE(window->IsShowing());
    Seconds(1);
    ASSERT_TRUE(window->IsShowing()) << "one tick after the ready line";
    EXPECT_TRUE(Paused());
}

TEST_F(AdsFixture, TheRandomAdsWindowCountsDownUnclosableThenAsksForTheAdAndWaits) {
    Boot();
    // With no ad to play, the end of the countdown leaves a refusal in the log and the window
    // open, which is the state the second Escape needs.
    service->interstitialReady = false;
    game::RandomAdsWindow* window = Windows().GetRandomAdsWindow();
    window->Show();
    PressEscape();
    EXPECT_TRUE(window->IsShowing()) << "Escape is refused during the countdown";
    EXPECT_TRUE(window->IsBeforeAds());
    Seconds(2);
    EXPECT_FALSE(window->IsBeforeAds());
    EXPECT_TRUE(log.Contains("ShowInterstitial. activeService 'ScriptedAdsService'. Ads is not ready"));
    EXPECT_TRUE(window->IsShowing()) << "with no ad the window waits for the player";
    PressEscape();
    EXPECT_FALSE(window->IsShowing());
    EXPECT_FALSE(Paused());
}

// Two pauses overlap here, and the outer one ends first: the window takes its pause, the ad takes
// another, the window gives its own back, and the ad's close ends the last.
TEST_F(AdsFixture, TheAdsPauseNestsInsideTheWindowsPause) {
    Boot();
    game::RandomAdsWindow* window = Windows().GetRandomAdsWindow();
    window->Show();
    Seconds(2);
    ASSERT_EQ(service->interstitialPlays, 1);
    // The play request was just counted, but the ad takes its pause from this notice.
    service->Start();
    Frames(1);
    window->CloseButtonClicked();
    EXPECT_TRUE(Paused()) << "the ad is still on screen";
    service->Close();
    Frames(1);
    EXPECT_FALSE(Paused());
}

TEST_F(AdsFixture, NoAdsLoadedAsOneShowsNothingAndIsWrittenBack) {
    Boot();
    dj::SaveMap section;
    dj::DictionaryExtensions::SetBool(section, "NoAds", true, false);
    game::RandomAdsSystem* random = game->GetRandomAdsSystem();
    // The section is a local that the system reads here; writing it back must give the number 1
    // and not the word true.
    random->LoadFromDictionary(&section);
    EXPECT_TRUE(random->HasNoAds());
    std::string json;
    dj::WriteJson(random->SaveToDictionary(), json);
    EXPECT_EQ(json, "{\"NoAds\":1}");
    // Longer than the whole random-ad timer, so the window has had its chance to open.
    Seconds(200);
    EXPECT_FALSE(Windows().GetRandomAdsWindow()->IsShowing());
    random->ShowRandomAdsAtGameplaySwitched(game::GameplayType::UnderWater, game::GameplayType::Room);
    EXPECT_EQ(service->interstitialPlays, 0);
}

TEST_F(AdsFixture, WithoutTimedAdsEnteringOrLeavingTheRoomShowsAnInterstitial) {
    timedRandomAds = false;
    Boot();
    struct Case {
        game::GameplayType from, to;
        int plays;
    };
    using G = game::GameplayType;
    // The room on either side of the switch is what counts: UnderWater to Room gives one play,
    // UnderWater to OverWater gives none.
    const Case cases[] = {{G::UnderWater, G::Room, 1}, {G::Room, G::OverWater, 1}, {G::UnderWater, G::OverWater, 0},
                          {G::OverWater, G::UnderWater, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << game::GameplayTypeName(c.from) << " -> " << game::GameplayTypeName(c.to));
        // Starts each row from zero, so that plays is the number for one switch and not a running
        // total.
        service->interstitialPlays = 0;
        game->GetRandomAdsSystem()->ShowRandomAdsAtGameplaySwitched(c.from, c.to);
        EXPECT_EQ(service->interstitialPlays, c.plays);
    }
    Seconds(200);
    EXPECT_FALSE(Windows().GetRandomAdsWindow()->IsShowing()) << "and no timed way";
}

TEST_F(AdsFixture, WithTimedAdsTheRoomSwitchShowsNothing) {
    Boot();
    // The same switch that gives one play on a platform without the timer.
    game->GetRandomAdsSystem()->ShowRandomAdsAtGameplaySwitched(game::GameplayType::UnderWater,
                                                               game::GameplayType::Room);
    EXPECT_EQ(service->interstitialPlays, 0);
}

// Seconds of play until the offer's state is the wanted one, from a frame-exact watch.
float UntilState(AdsFixture& f, game::AdOfferState state, float cap) {
    // Gives 0 when the state is already there. At the cap it stops and returns about the cap, so a
    // state that never comes fails the caller's upper bound instead of hanging the test.
    int frames = 0;
    while (f.game->GetAdOffersSystem()->State() != state && frames * f.dt < cap) {
        f.Frames(1);
        ++frames;
    }
    return frames * f.dt;
}

TEST_F(AdsFixture, OffersComeAt120sStay10sAndReturnAfterA60sCooldownWhileAnAdIsReady) {
    timedRandomAds = false;  // the random interstitial's window would pause the play at 181 s
    Boot();
    game::AdOffersSystem* offers = game->GetAdOffersSystem();
    ASSERT_EQ(offers->State(), game::AdOfferState::Cooldown);
    const float first = offers->OfferTimer();
    EXPECT_GT(first, 100.0f);
    // The once-a-second tick may come anywhere in the first second.
    const float firstWait = UntilState(*this, game::AdOfferState::Showing, 200.0f);
    // If the timer reads 119, the wait must be more than 118 seconds and at most 119.01.
    EXPECT_GT(firstWait, first - 1.0f);
    EXPECT_LE(firstWait, first + 0.01f);
    EXPECT_NE(offers->OfferedItem(), nullptr);
    EXPECT_NEAR(UntilState(*this, game::AdOfferState::Cooldown, 20.0f), 10.0f, 0.02f);
    const float cooldown = UntilState(*this, game::AdOfferState::Showing, 100.0f);
    // Sixty ticks, the first of them within a second of the offer's end.
    EXPECT_GE(cooldown, 59.0f - 0.01f);
    EXPECT_LE(cooldown, 60.0f + 0.01f);
    // No rewarded ad at the end of the cooldown: another full wait.
    UntilState(*this, game::AdOfferState::Cooldown, 20.0f);
    service->rewardedReady = false;
    // The cooldown ends after 59 to 60 seconds, finds no rewarded ad and starts over. At 70
    // seconds the second wait is 10 to 11 seconds old, so 49 to 50 seconds are left, which is why
    // the bound below is 51.
    Seconds(70.0f);
    EXPECT_EQ(offers->State(), game::AdOfferState::Cooldown);
    service->rewardedReady = true;
    EXPECT_LE(UntilState(*this, game::AdOfferState::Showing, 100.0f), 51.0f);
}

TEST_F(AdsFixture, TakingAnOfferCostsAKeyAndGivesTheItemOrOpensTheKeysWindowWithNone) {
    Boot();
    game::AdOffersSystem* offers = game->GetAdOffersSystem();
    game::Player* player = game->GetPlayer();
    // Lands half a second to a second and a half into the offer's ten seconds. No frame runs after
    // this, so the offer cannot run out between the two clicks.
    Seconds(offers->OfferTimer() + 0.5f);
    ASSERT_EQ(offers->State(), game::AdOfferState::Showing);
    const eng::ItemDefinition* item = offers->OfferedItem();
    ASSERT_NE(item, nullptr);

    // Spends every key the player has, so the first click meets an empty purse.
    player->ConsumeKeys(player->Keys(), "test");
    offers->OnOfferButtonClicked();
    EXPECT_TRUE(Windows().GetBuyKeysWindow()->IsShowing());
    EXPECT_EQ(offers->State(), game::AdOfferState::Showing) << "the offer stays";
    Windows().GetBuyKeysWindow()->CloseButtonClicked();

    player->AddKeys(1);
    const int before = player->Inventory()->GetItemAmount(*item);
    offers->OnOfferButtonClicked();
    EXPECT_EQ(player->Keys(), 0);
    EXPECT_EQ(player->Inventory()->GetItemAmount(*item), before + 1);
    EXPECT_TRUE(Windows().GetItemRewardWindow()->IsShowing());
    EXPECT_EQ(offers->State(), game::AdOfferState::Cooldown);
}

TEST_F(AdsFixture, AnOfferedItemThatDoesNotFitWaitsInTheTrash) {
    Boot();
    game::AdOffersSystem* offers = game->GetAdOffersSystem();
    game::Player* player = game->GetPlayer();
    game::PlayerInventory* inventory = player->Inventory();
    Seconds(offers->OfferTimer() + 0.5f);
    ASSERT_EQ(offers->State(), game::AdOfferState::Showing);
    const eng::ItemDefinition* item = offers->OfferedItem();
    const eng::ItemDefinition* filler = tw.world.Service<eng::ItemRegistry>().FindItem(std::string_view("Salt"));
    ASSERT_NE(filler, nullptr);
    // Adds salt one by one until it is refused; 500 merely stops a loop that would not end. The
    // assert after it asks about the offered item itself, since no room for salt does not prove
    // there is none for another item.
    for (int i = 0; i < 500 && inventory->TryAddItemToInventory({filler, 1}, false); ++i) {
    }
    ASSERT_FALSE(inventory->TryAddItemToInventory({item, 1}, false)) << "the inventory is full";
    // Without a key the click would open the keys window and never reach the inventory.
    player->AddKeys(1);
    offers->OnOfferButtonClicked();
    EXPECT_TRUE(inventory->Trash()->HasItemsInTrash());
    EXPECT_TRUE(Windows().GetInventoryWindow()->IsShowing());
}

TEST_F(AdsFixture, ALowMeterOffersItsItemAndARandomOneByTurns) {
    Boot();
    auto* generator = game->GetAdOffersSystem()->Object().GetComponentInChildren<game::AdOfferItemGenerator>();
    ASSERT_NE(generator, nullptr);
    game::Player* player = game->GetPlayer();
    // Four tenths of the maximum, 40 out of 100 for example, is low enough for the generator to
    // offer the healing item.
    player->Health().SetupInitialValue(player->Health().MaxValue() * 0.4f);
    const auto* medKit = tw.world.Service<eng::ItemRegistry>().FindItem(std::string_view("MedKit"));
    std::vector<const eng::ItemDefinition*> picks;
    for (int i = 0; i < 6; ++i) picks.push_back(generator->GenerateItem());
    // The picks alternate: 0, 2 and 4 answer the low health, while 1, 3 and 5 must be something
    // else.
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(picks[i], medKit) << i;
        EXPECT_NE(picks[i + 1], medKit) << i + 1;
    }
}

TEST_F(AdsFixture, ThePreRollsPlayButtonRunsTheGatesOnAndThenPlaysAnInterstitial) {
    Boot();
    game::PrerollAdWindow* preroll = Windows().GetPrerollAdWindow();
    preroll->Show(false);
    eng::SceneObject* play = preroll->Object().FindChild("playButton");
    ASSERT_NE(play, nullptr);
    // Raises the button's event directly, so whatever is wired to the button runs at once, without
    // pointer input or a frame.
    play->GetComponent<eng::Button>()->ClickEvent.Raise();
    EXPECT_FALSE(preroll->IsShowing());
    EXPECT_EQ(service->interstitialPlays, 1);
}

}  // namespace
}  // namespace ads_system_test
