#include <string>
#include <vector>

#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/MessageWindow.h"
#include "Scripts/Game/UI/Windows/MiniTutorWindow.h"
#include "Scripts/Game/UI/Windows/PrerollAdWindow.h"
#include "Scripts/Game/UI/Windows/PrivacyPolicyWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/UI/Windows/YouDiedWindow.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/core/Base64.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace {

// Ends in a slash because Widget appends the relative path directly:
// "PrivacyPolicyWindow/acceptButton" becomes a full scene path.
constexpr const char* WindowsPath = "Game/UISystem/RootCanvas/WindowsSystem/";

// The game scene's own windows, driven through the pointer as a player would: a widget that cannot be
// reached on screen fails the press.
struct GateWindowsFixture : testing_support::GameFixture {
    // Null until Boot has run; PrerollFixture does not call Boot and fills it itself.
    game::WindowsSystem* windows = nullptr;

    void Boot() {
        LoadScene();
        RunStartUp();
        windows = game->GetUI()->GetWindowsSystem();
    }
    // A missing path is recorded as a non-fatal failure and null comes back, which Tap and Shown
    // check before they use the node.
    eng::SceneObject* Widget(const std::string& path) {
        eng::SceneObject* node = tw.world.Find(WindowsPath + path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    // Down and up on the widget, a frame each: presses and clicks both happen.
    void Tap(const std::string& path) {
        eng::SceneObject* node = Widget(path);
        if (!node) return;
        eng::Vector2 point{0.0f};
        // The assertion returns from Tap alone, so after a failed press the calling test goes on
        // with the failure recorded.
        ASSERT_TRUE(tw.world.Service<eng::UiTree>().FindPressPoint(*node, point))
            << path << " is out of reach";
        tw.world.Service<eng::Input>().PointerDown(0, point);
        Frames(1);
        tw.world.Service<eng::Input>().PointerUp(0, point);
        Frames(1);
    }
    // The release gets a frame of its own, so a following press starts from a key that is up.
    void PressEscape() {
        tw.world.Service<eng::Input>().KeyDown(eng::Key::Escape);
        Frames(1);
        tw.world.Service<eng::Input>().KeyUp(eng::Key::Escape);
        Frames(1);
    }
    // Asks for the state in the hierarchy: a widget whose own flag is on still counts as hidden
    // when a parent is off. A mistyped path fails the test instead of passing for a hidden widget.
    bool Shown(const std::string& path) {
        eng::SceneObject* node = Widget(path);
        return node && node->ActiveInHierarchy();
    }
    void AcceptPolicy() { Tap("PrivacyPolicyWindow/acceptButton"); }
    // Skips the intro that follows, too.
    void FinishTutorial() {
        // The steps keep the order of the gates: the character creation appears once the tutorial
        // is gone, and the intro can play only after the creation.
        Tap("MiniTutorWindow/skipButton");
        FinishCharacterCreation();
        // The check lets the helper also serve a run in which no cutscene starts.
        if (game->GetCutsceneSystem()->IsPlaying()) game->GetCutsceneSystem()->GetFirstCutscene()->Skip();
    }
    // Returned by reference, so tests can set its flags and read its counters on the live object.
    game::NativeSystem::StandIn& StandIn() { return game->GetNativeSystem()->GetStandIn(); }
};

TEST_F(GateWindowsFixture, ThePrivacyPolicyLeavesOnlyByAcceptingAndThenRunsTheGatesAsANewGame) {
    Boot();
    auto* policy = windows->GetPrivacyPolicyWindow();
    ASSERT_TRUE(policy->IsShowing());
    ASSERT_TRUE(game::MainLoadingScreenSystem::Instance()->IsShown());
    // Links need a web server address in the settings and a platform that allows them.
    EXPECT_FALSE(Shown("PrivacyPolicyWindow/privacyPolityContentRoot"));
    // Turns on the platform's half of the condition alone, and Show evaluates it again; the links
    // stay hidden.
    StandIn().isExternalLinksAllowed = true;
    policy->Show();
    EXPECT_FALSE(Shown("PrivacyPolicyWindow/privacyPolityContentRoot"));

    // Tries the dismissals in turn. The close handler is called directly because its button is
    // hidden and could not be tapped.
    PressEscape();
    Tap("PrivacyPolicyWindow/missClickButton");
    policy->CloseButtonClicked();
    EXPECT_TRUE(policy->IsShowing());
    // Null means that no window on show offers itself to Escape, which says more than the one
    // ignored press above.
    EXPECT_EQ(windows->TopWindowClosableByEscape(), nullptr);
    EXPECT_FALSE(Shown("PrivacyPolicyWindow/panel/closeButton"));
    EXPECT_FALSE(game->IsPrivacyPolicyAccepted());

    // Taken as a baseline because the start-up may have saved already; the acceptance must add
    // exactly one.
    const int cloudSaves = StandIn().cloudSaves;
    AcceptPolicy();
    EXPECT_TRUE(game->IsPrivacyPolicyAccepted());
    EXPECT_FALSE(policy->IsShowing());
    EXPECT_EQ(StandIn().cloudSaves, cloudSaves + 1);  // the full save
    EXPECT_TRUE(tw.store.HasKey("save"));
    EXPECT_FALSE(game::MainLoadingScreenSystem::Instance()->IsShown());
    // Counted from the boot on: the start-up and the acceptance together give a single notice.
    EXPECT_EQ(StandIn().gameplayStartedNotices, 1);
    EXPECT_TRUE(windows->GetMiniTutorWindow()->IsShowing());
}

TEST_F(GateWindowsFixture, ThePolicyLanguageListFollowsTheCurrentLanguageAndRefusesBadPositions) {
    Boot();
    auto* policy = windows->GetPrivacyPolicyWindow();
    auto* localization = game->GetLocalizationSystem();
    // Calls the handler with a list position, as a choice in the dropdown would; position 1 is
    // German.
    policy->OnLanguageChanged(1);
    EXPECT_EQ(localization->CurrentLanguageCode(), "de");
    // -1 lies before the list and 12 past its end. Each is logged with its number and leaves the
    // language at "de".
    for (int bad : {-1, 12}) {
        policy->OnLanguageChanged(bad);
        EXPECT_TRUE(log.Contains("Wrong language index '" + std::to_string(bad) + "'"));
    }
    EXPECT_EQ(localization->CurrentLanguageCode(), "de");
    // A fresh Show has to take the caption from the language in force, not from the last position
    // asked for, which was the refused 12.
    policy->Show();
    EXPECT_EQ(Widget("PrivacyPolicyWindow/languageDropdown/caption")->GetComponent<eng::TextLabel>()->Text(),
              "Deutsch");
}

TEST_F(GateWindowsFixture, TheMiniTutorialPagesAndPausesAndComesBackUntilFinished) {
    Boot();
    AcceptPolicy();
    auto* tutor = windows->GetMiniTutorWindow();
    ASSERT_TRUE(tutor->IsShowing());
    // Fatal, because the table below is written for four pages.
    ASSERT_EQ(tutor->MaxStep(), 4);
    EXPECT_TRUE(game->IsGameplayPaused());
    // A null tap marks the row that checks the window as first shown. The index counts from 0 and
    // the label from 1, so index 1 reads "2 / 4".
    struct Step {
        const char* tap;
        int index;
        const char* stepsText;
        bool previousShown;
    };
    // Goes forward to the third page, back to the first and forward once more. Ending on the
    // second page matters: the reopening below can then be seen to return to index 0.
    const Step steps[] = {
        {nullptr, 0, "1 / 4", false},          {"nextButton", 1, "2 / 4", true},
        {"nextButton", 2, "3 / 4", true},      {"previousButton", 1, "2 / 4", true},
        {"previousButton", 0, "1 / 4", false}, {"nextButton", 1, "2 / 4", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tap ? step.tap : "shown");
        if (step.tap) Tap(std::string("MiniTutorWindow/") + step.tap);
        EXPECT_EQ(tutor->CurrentStepIndex(), step.index);
        EXPECT_EQ(Widget("MiniTutorWindow/stepsText")->GetComponent<eng::TextLabel>()->Text(),
                  step.stepsText);
        EXPECT_EQ(Shown("MiniTutorWindow/previousButton"), step.previousShown);
        // The page objects count from 1: at index 2, page3 must be shown and the other three
        // hidden.
        for (int page = 1; page <= 4; ++page)
            EXPECT_EQ(Shown("MiniTutorWindow/pages/page" + std::to_string(page)), page == step.index + 1);
    }
    // Closed unfinished: the gates show it again from its first page, and the pause does not pile up.
    Tap("MiniTutorWindow/panel/closeButton");
    EXPECT_TRUE(tutor->IsShowing());
    EXPECT_FALSE(game->IsMiniTutorFinished());
    EXPECT_EQ(tutor->CurrentStepIndex(), 0);
    // From index 0 three taps reach index 3, the last page, and the fourth finishes the tutorial.
    for (int i = 0; i < 4; ++i) Tap("MiniTutorWindow/nextButton");
    EXPECT_FALSE(tutor->IsShowing());
    EXPECT_TRUE(game->IsMiniTutorFinished());
    EXPECT_TRUE(windows->GetCharacterWindow()->IsShowing()) << "the creation gate follows the tutorial";
    FinishCharacterCreation();
    ASSERT_TRUE(game->GetCutsceneSystem()->IsPlaying());
    game->GetCutsceneSystem()->GetFirstCutscene()->Skip();
    // A pause taken twice by the reopening would still hold the game here.
    EXPECT_FALSE(game->IsGameplayPaused());
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::OverWater);
}

// Brings up the pre-roll, leaves it by the given widget and follows the gates into play. Boot
// cannot be used, since it loads the scene and runs the start-up in one go, with no place between
// them for the ad flag.
struct PrerollFixture : GateWindowsFixture {
    // The pre-roll is asked for before the start-up ends; the policy is accepted behind it.
    void ShowPreroll(const char* way) {
        LoadScene();
        StandIn().needShowPrerollAd = true;
        RunStartUp();
        windows = game->GetUI()->GetWindowsSystem();
        auto* preroll = windows->GetPrerollAdWindow();
        ASSERT_TRUE(preroll->IsShowing());
        EXPECT_TRUE(preroll->IsNewGame());
        EXPECT_FALSE(windows->GetPrivacyPolicyWindow()->IsShowing());
        // The policy window is not showing, so there is no button to tap. With the flag set here,
        // leaving the ad leads straight to the tutorial.
        game->SetPrivacyPolicyAccepted();
        EXPECT_TRUE(game->IsGameplayPaused());
        Tap(std::string("PrerollAdWindow/") + way);
        EXPECT_FALSE(preroll->IsShowing());
        EXPECT_TRUE(windows->GetMiniTutorWindow()->IsShowing());
        FinishTutorial();
        EXPECT_FALSE(game->IsGameplayPaused());
        // Once per process: later passes do not ask again.
        game->ActivateGameplay(false);
        // The test has not cleared needShowPrerollAd, yet another activation must not bring the
        // window back.
        EXPECT_FALSE(preroll->IsShowing());
    }
};

TEST_F(PrerollFixture, PlayClosesThePreRollAndTheGatesGoOn) {
    ShowPreroll("playButton");
}

TEST_F(PrerollFixture, ItsCloseButtonAlsoMovesTheGatesOn) {
    ShowPreroll("panel/closeButton");
}

// Starts each test with the gates passed, the player dead and the death window open.
struct DeadFixture : GateWindowsFixture {
    game::Player* player = nullptr;
    game::YouDiedWindow* died = nullptr;
    void SetUp() override {
        Boot();
        AcceptPolicy();
        FinishTutorial();
        player = game->GetPlayer();
        died = windows->GetYouDiedWindow();
        // With health at 1, a hit of 100 kills whatever the maximum is.
        player->Health().SetupInitialValue(1.0f);
        player->DoDamage(100.0f);
        ASSERT_TRUE(player->IsDead());
        ASSERT_TRUE(died->IsShowing());
    }
    // AddKeys takes a difference: with 5 keys held, SetKeys(1) adds -4.
    void SetKeys(int keys) { player->AddKeys(keys - player->Keys()); }
};

TEST_F(DeadFixture, TheDeathWindowIgnoresEveryDismissal) {
    PressEscape();
    Tap("YouDiedWindow/missClickButton");
    died->CloseButtonClicked();
    EXPECT_TRUE(died->IsShowing());
    EXPECT_TRUE(player->IsDead());
    EXPECT_FALSE(Shown("YouDiedWindow/panel/closeButton"));
    // The price shown is the amount the continue test pays: 3 keys before, 1 after.
    EXPECT_EQ(
        Widget("YouDiedWindow/buyContinueGameButton/keysPriceValue")->GetComponent<eng::TextLabel>()->Text(),
        "2");
    // The bodies have cameras: the spare one stays off.
    EXPECT_FALSE(Shown("YouDiedWindow/spareCamera"));
}

TEST_F(DeadFixture, ContinuingWithTooFewKeysAsksForKeysAndStaysThenContinuesOnceThereAreEnough) {
    const int startedNotices = StandIn().gameplayStartedNotices;
    // One key short of the price of 2: the tap must open the key shop and take nothing.
    SetKeys(1);
    Tap("YouDiedWindow/buyContinueGameButton");
    EXPECT_TRUE(windows->GetBuyKeysWindow()->IsShowing());
    EXPECT_TRUE(died->IsShowing());
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(player->Keys(), 1);
    // Closed so that it no longer lies over the continue button, which is tapped again below.
    windows->GetBuyKeysWindow()->Close();

    SetKeys(3);
    const int itemsBefore = static_cast<int>(player->Inventory()->GetAllItems().size());
    // With an empty inventory the later check that the items are kept would prove nothing.
    ASSERT_GT(itemsBefore, 0);
    Tap("YouDiedWindow/buyContinueGameButton");
    EXPECT_FALSE(died->IsShowing());
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(player->Keys(), 1);
    EXPECT_EQ(player->ContinueAfterDeathsCount(), 1);
    // A meter with a maximum of 100 would come back at 50.
    for (const game::PlayerParameter* meter : {&player->Health(), &player->Food(), &player->Water()})
        EXPECT_FLOAT_EQ(meter->Value(), meter->MaxValue() * 0.5f);
    // Over water the oxygen refills from half in every frame since.
    EXPECT_NEAR(player->Oxygen().Value(), player->Oxygen().MaxValue() * 0.5f, 1.0f);
    EXPECT_EQ(static_cast<int>(player->Inventory()->GetAllItems().size()), itemsBefore);
    EXPECT_EQ(StandIn().gameplayStartedNotices, startedNotices + 1);
    EXPECT_FALSE(game->IsGameplayPaused());
}

TEST_F(DeadFixture, RestartingAsksForAConfirmationThenLeavesTheItemsBehind) {
    // The confirmation is cancelled in two ways, by its close button and by its background; after
    // both the player is still dead.
    Tap("YouDiedWindow/resetProgressButton");
    EXPECT_TRUE(Shown("YouDiedWindow/confirmationRoot"));
    Tap("YouDiedWindow/confirmationRoot/confirmationCloseButton");
    EXPECT_FALSE(Shown("YouDiedWindow/confirmationRoot"));
    Tap("YouDiedWindow/resetProgressButton");
    Tap("YouDiedWindow/confirmationRoot/confirmationBackgroundButton");
    EXPECT_FALSE(Shown("YouDiedWindow/confirmationRoot"));
    EXPECT_TRUE(player->IsDead());

    const int keys = player->Keys();
    Tap("YouDiedWindow/resetProgressButton");
    Tap("YouDiedWindow/confirmationRoot/confirmationResetProgressButton");
    EXPECT_FALSE(died->IsShowing());
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(player->Keys(), keys);
    EXPECT_TRUE(player->Inventory()->GetAllItems().empty());
    // The restart fills food beyond its maximum: a maximum of 100 would give 125, so the value
    // must not be clamped to it.
    EXPECT_FLOAT_EQ(player->Food().Value(), player->Food().MaxValue() * 1.25f);
    // A restart raises this count just as a paid continue does.
    EXPECT_EQ(player->ContinueAfterDeathsCount(), 1);
}

// A cloud load closes the gate windows without their own resume; the post-start sequence runs the gates once.
TEST_F(GateWindowsFixture, ACloudLoadClosesTheGateWindowsAndRunsTheGatesOnce) {
    Boot();
    AcceptPolicy();
    auto* tutor = windows->GetMiniTutorWindow();
    ASSERT_TRUE(tutor->IsShowing());
    ASSERT_TRUE(game->IsGameplayPaused());
    // Tracing begins after the boot and the acceptance, so their calls stay out of the counts
    // below.
    TraceStartUp();
    game->LoadFromCloud(eng::Base64Encode(R"({"PP":1,"CS":{"FCS":1}})"));
    EXPECT_FALSE(tutor->IsShowing());
    // The load itself closes the tutorial but runs no gates; they wait for the start-up sequence
    // that follows.
    EXPECT_EQ(CountTrace("Game.ActivateGameplay"), 0);
    RunStartUp();
    EXPECT_EQ(CountTrace("Game.ActivateGameplay"), 1);
    EXPECT_EQ(CountTrace("UISystem.ShowMiniTutorialWindow"), 1);
    EXPECT_TRUE(tutor->IsShowing());
    // The forced close gave its pause back: finishing leaves nothing paused.
    FinishTutorial();
    EXPECT_FALSE(game->IsGameplayPaused());
}

TEST_F(GateWindowsFixture, TheMessageWindowShowsItsText) {
    Boot();
    windows->GetMessageWindow()->Show(std::string("No active drilling rigs"));
    EXPECT_TRUE(windows->GetMessageWindow()->IsShowing());
    EXPECT_EQ(Widget("MessageWindow/messageText")->GetComponent<eng::TextLabel>()->Text(),
              "No active drilling rigs");
}

}  // namespace
