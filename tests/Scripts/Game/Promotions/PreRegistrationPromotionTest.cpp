/*
 * Boots the game scene with a cached remote configuration and checks when the promotion's button
 * shows, which reward it uses and how the keys are paid. Boot stores the configuration text before
 * the scene loads, runs the start-up and gives the promotion a clock that reads the fixture's
 * time. ConfigDownloaded then raises the event after which the cached values count; before it the
 * button stays hidden. Taps go through the UI's own hit testing, and AwayFor moves the clock while
 * the application is paused, so the time away decides the payment.
 */
#include <string>
#include <vector>

#include "Packages/zenk.game.remote-configuration/Runtime/RemoteConfiguration.h"
#include "Scripts/GameSaveLoader.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Promotions/PreRegistrationPromotionSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/PreRegistrationPromotionWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr const char* Button = "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/preRegistrationPromotionButton";
constexpr const char* Window = "Game/UISystem/RootCanvas/WindowsSystem/PreRegistrationPromotionWindow/panel/";

// The promotion with the remote configuration's values as the cache holds them, and a clock the test moves.
struct PromotionFixture : testing_support::GameFixture {
    game::PreRegistrationPromotionSystem* promotion = nullptr;
    double now = 1000.0;

    // With "none" as launcher the link is logged instead of opened, and a test below looks for
    // that log line.
    PromotionFixture() { setenv("UNDERSEA_URL_LAUNCHER", "none", 1); }
    // The configuration must be in the store before the scene loads. An empty string leaves the
    // key unset, as on a device that has cached nothing.
    void Boot(const std::string& config) {
        if (!config.empty()) tw.store.SetString("remote_config", config);
        LoadScene();
        RunStartUp();
        PassStartGates();
        promotion = game->GetPreRegistrationPromotionSystem();
        // The lambda reads the member at each call, so a later change of the time counts without
        // setting the clock again.
        promotion->SetClock([this] { return now; });
    }
    // What the configuration's download raises once it has ended.
    void ConfigDownloaded() { game->GetRemoteConfiguration()->OnConfigDownloaded.Raise(); }
    bool ButtonShown() { return tw.world.Find(Button)->ActiveInHierarchy(); }
    game::PreRegistrationPromotionWindow* PromoWindow() {
        return game->GetUI()->GetWindowsSystem()->GetPreRegistrationPromotionWindow();
    }
    // A failed ASSERT here leaves this helper and not the calling test, which goes on with its
    // next line.
    void Tap(const std::string& path) {
        eng::SceneObject* node = tw.world.Find(path);
        ASSERT_NE(node, nullptr) << path;
        eng::Vector2 point{0.0f};
        ASSERT_TRUE(tw.world.Service<eng::UiTree>().FindPressPoint(*node, point)) << path << " is out of reach";
        tw.world.Service<eng::Input>().PointerDown(0, point);
        // Press and release get a frame each, so the UI handles them as two separate steps.
        Frames(1);
        tw.world.Service<eng::Input>().PointerUp(0, point);
        Frames(1);
    }
    // The clock moves between pause and resume, with a frame after each switch to let the game
    // process it.
    void AwayFor(double seconds) {
        tw.driver.SetApplicationPaused(true);
        Frames(1);
        now += seconds;
        tw.driver.SetApplicationPaused(false);
        Frames(1);
    }
};

// The empty TestBody makes the fixture a concrete type, so a test can create a separate game as a
// local variable.
struct PromotionRun : PromotionFixture {
    void TestBody() override {}
};

// Reward 10 and delta 30 differ from the defaults 5 and 4, so a test can tell values that were
// read from values that were not.
constexpr const char* OnWithTen =
    R"({"PreRegPromoOn":true,"PreRegPromoReward":10,"PreRegPromoDelta":30,"PreRegPromoUrl":"https://games.undersea.example/next"})";

TEST_F(PromotionFixture, TheConfigurationDecidesTheButtonAndTheReward) {
    struct Case {
        const char* what;
        std::string config;
        bool downloaded;
        bool shown;
        int reward;
        int delta;
        bool emptyLine;
    };
    // The first row has a full configuration in the cache but no download event: the button stays
    // hidden and the reward is 5, not 10. The last row is switched on, yet its empty link hides
    // the button and logs a line.
    const std::vector<Case> cases = {
        {"no download in the run", OnWithTen, false, false, 5, 4, false},
        {"switched off", R"({"PreRegPromoOn":false,"PreRegPromoUrl":"https://a.example/"})", true, false, 5, 4, false},
        {"on with its values", OnWithTen, true, true, 10, 30, false},
        {"on with the defaults", R"({"PreRegPromoOn":true,"PreRegPromoUrl":"https://a.example/"})", true, true, 5, 4, false},
        {"on without a link", R"({"PreRegPromoOn":true,"PreRegPromoUrl":""})", true, false, 5, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each row keeps the log and the raised event of one case out of the next.
        PromotionRun run;
        run.Boot(c.config);
        EXPECT_FALSE(run.ButtonShown());
        if (c.downloaded) run.ConfigDownloaded();
        EXPECT_EQ(run.ButtonShown(), c.shown);
        EXPECT_EQ(run.promotion->RewardKeysAmount(), c.reward);
        EXPECT_EQ(run.promotion->CheckingRewardMinDeltaSeconds(), c.delta);
        EXPECT_EQ(run.log.Contains("PreRegistrationPromotionSystem. Url is empty"), c.emptyLine);
    }
}

TEST_F(PromotionFixture, ComingBackAfterTheMinimumTimePaysTheKeysOnceAndTheResumeSaveHoldsThem) {
    Boot(OnWithTen);
    ConfigDownloaded();
    Tap(Button);
    ASSERT_TRUE(PromoWindow()->IsShowing());
    EXPECT_EQ(tw.world.Find(std::string(Window) + "reward/rewardKeysAmount")->GetComponent<eng::TextLabel>()->Text(),
              "+10");
    // The payment is checked as a difference, so the test does not depend on how many keys a new
    // player has.
    const int keys = game->GetPlayer()->Keys();

    // 29 s away: nothing, and the wait is over.
    Tap(std::string(Window) + "openUrlButton");
    EXPECT_TRUE(log.Contains("OpenURL. Not opened (no launcher): https://games.undersea.example/next"));
    EXPECT_TRUE(promotion->IsCheckingReward());
    AwayFor(29.0);
    EXPECT_FALSE(promotion->IsCheckingReward());
    EXPECT_EQ(game->GetPlayer()->Keys(), keys);
    EXPECT_TRUE(PromoWindow()->IsShowing());
    EXPECT_TRUE(ButtonShown());
    // A return without a wait does nothing either.
    AwayFor(60.0);
    EXPECT_EQ(game->GetPlayer()->Keys(), keys);

    // Opened again, 30 s away: the keys, the window closed, the button gone, and the resume's save has them.
    Tap(std::string(Window) + "openUrlButton");
    // The clock went from 1000 to 1029 and 1089, and now reaches 1119: exactly 30 s after the
    // second opening, so the minimum itself counts as enough.
    AwayFor(30.0);
    EXPECT_EQ(game->GetPlayer()->Keys(), keys + 10);
    EXPECT_TRUE(promotion->IsRewardGot());
    EXPECT_FALSE(PromoWindow()->IsShowing());
    EXPECT_FALSE(ButtonShown());
    // The save is decoded from the store and searched as text, which shows that the keys and the
    // reward flag were both written by this point.
    const auto saved = game::GameSaveLoader::DecodeSaveDocumentText(tw.store.GetString("save"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find(R"("PR":{"RewardGot":1})"), std::string::npos);
    EXPECT_NE(saved->find("\"Keys\":" + std::to_string(keys + 10)), std::string::npos);
}

TEST_F(PromotionFixture, ARewardedPlayerNeverSeesThePromotionAgain) {
    std::string document;
    {
        PromotionRun first;
        first.Boot(OnWithTen);
        zenk::game::dictionary_json::SaveMap rewarded;
        rewarded.Set("RewardGot", zenk::game::dictionary_json::SaveValue(1));
        // The saved flag is loaded before the download event, so the promotion already knows of
        // the reward when the configuration would switch it on.
        first.promotion->LoadFromDictionary(&rewarded);
        EXPECT_EQ(first.promotion->SaveToDictionary().Count(), 1u);
        first.ConfigDownloaded();
        EXPECT_FALSE(first.ButtonShown());
        EXPECT_FALSE(first.promotion->IsOn());
    }
    PromotionRun fresh;
    fresh.Boot("");
    EXPECT_TRUE(fresh.promotion->SaveToDictionary().IsEmpty());  // not rewarded: nothing written
}

}  // namespace
