/*
 * Plays through the windows around keys, boosters, upgrades and rewards in the game scene, and
 * checks their texts, colours and visibility against the player's state. Most tests set keys or
 * booster times, open a window through the UI or its own Show, press buttons by scene path and
 * read the labels back. Pausing, escape handling and keys are shared between windows, so several
 * tests check what one window does to another. The table and save tests create their scenes by
 * hand, because each pass needs a new game.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Widgets/ShowBoostersButton.h"
#include "Scripts/Game/UI/Windows/BoostersWindow.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/BuyUpgradeWindow.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "Scripts/Game/UI/Windows/ConformationWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/core/Base64.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/GameFixture.h"

namespace keys_windows_test {
namespace {

namespace dj = zenk::game::dictionary_json;
using game::BoosterType;

// Node appends its path directly to this prefix, so the slash at the end is needed.
constexpr std::string_view Windows = "Game/UISystem/RootCanvas/WindowsSystem/";

// The game scene past the start gates, as a player meets the keys, boosters, upgrade and reward windows.
struct KeysWindowsTest : testing_support::GameFixture {
    game::Player* player = nullptr;
    game::WindowsSystem* windows = nullptr;
    game::BoostersSystem* boosters = nullptr;

    // The pointers are fetched after start-up and the gates, when the game's systems are in place
    // for the tests to use.
    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        PassStartGates();
        Frames(2);
        player = game->GetPlayer();
        windows = game->GetUI()->GetWindowsSystem();
        boosters = game->GetBoostersSystem();
    }
    // Keys can only be added, so the difference is passed, and it is negative when lowering: from
    // 5 to 1 it adds -4.
    void SetKeys(int keys) { player->AddKeys(keys - player->Keys()); }
    // A wrong path is reported by name but doesn't stop the test. The helpers below use the result
    // directly, so they need a path that exists.
    eng::SceneObject* Node(std::string_view path) {
        eng::SceneObject* found = tw.world.Find(std::string(Windows) + std::string(path));
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // Raises the click event itself instead of calling the button's Click, so a test that cares
    // whether the button could be pressed has to check that separately.
    void Click(std::string_view path) { Node(path)->GetComponent<eng::Button>()->ClickEvent.Raise(); }
    std::string Text(std::string_view path) { return Node(path)->GetComponent<eng::TextLabel>()->Text(); }
    // Green tells the label's two colours apart: it is 1 in white and 0 in pure red.
    bool IsRed(std::string_view path) { return Node(path)->GetComponent<eng::TextLabel>()->Color().g < 0.5f; }
    // Takes the parents into account, so a node inside a closed window counts as hidden even when
    // its own flag is on.
    bool Shown(std::string_view path) { return Node(path)->ActiveInHierarchy(); }
    // Loads a booster's time as a save would, for example {"Oxygen":5990}. The key is the save's
    // name for it, not that of the enum. Loading raises no event, so a window has to be shown or a
    // widget refreshed afterwards.
    void SetBooster(std::string_view key, int seconds) {
        const std::optional<dj::SaveValue> value = dj::ReadJson("{\"" + std::string(key) + "\":" + std::to_string(seconds) + "}");
        boosters->LoadFromDictionary(value->TryGet<dj::SaveMap>());
    }
    // The desktop's ad network loads a video a few seconds after the policy's acceptance; the player asks for
    // it, it plays over the paused game, and its reward comes when it ends.
    void WatchVideo() {
        game::AdsSystem* ads = game->GetAdsSystem();
        // Both waits end after 640 frames, ten seconds at 64 frames a second, so an ad that never
        // loads or never ends fails the test instead of hanging it.
        for (int i = 0; i < 64 * 10 && !ads->IsRewardedAdsReady(); ++i) Frames(1);
        ASSERT_TRUE(ads->IsRewardedAdsReady());
        Click("BuyKeysWindow/panel/adsButton");
        Frames(2);
        ASSERT_EQ(ads->OpenAds(), 1) << "the video plays";
        for (int i = 0; i < 64 * 10 && ads->OpenAds() > 0; ++i) Frames(1);
        ASSERT_EQ(ads->OpenAds(), 0);
        // One more frame after the ad has closed, before the caller looks at the reward. A failed
        // ASSERT above leaves only this helper, not the test that called it.
        Frames(1);
    }
};

TEST_F(KeysWindowsTest, TheKeysWindowCountsUpToWhatIsNeededAndClosesByItself) {
    SetKeys(1);
    game::BuyKeysWindow* window = windows->GetBuyKeysWindow();
    // With 1 key held and 3 needed, two videos at one key each are required. The window must stay
    // open at 2/3 and close, ending the pause, only at 3.
    game->GetUI()->OpenBuyKeysWindow(3, "You Died");
    ASSERT_TRUE(window->IsShowing());
    EXPECT_TRUE(game->IsGameplayPaused());
    EXPECT_EQ(Text("BuyKeysWindow/panel/keysAmountLabel"), "1/3");
    EXPECT_TRUE(IsRed("BuyKeysWindow/panel/keysAmountLabel"));
    EXPECT_TRUE(Shown("BuyKeysWindow/panel/notEnoughKeysMessage"));

    WatchVideo();
    EXPECT_TRUE(log.Contains("ShowRewardedVideo"));
    EXPECT_TRUE(log.Contains("ApplyReward"));
    EXPECT_EQ(player->Keys(), 2);
    EXPECT_TRUE(window->IsShowing());
    EXPECT_EQ(Text("BuyKeysWindow/panel/keysAmountLabel"), "2/3");
    EXPECT_TRUE(windows->GetItemRewardWindow()->IsShowing());
    EXPECT_TRUE(windows->GetItemRewardWindow()->IsKeys());

    WatchVideo();
    EXPECT_EQ(player->Keys(), 3);
    EXPECT_FALSE(window->IsShowing());
    EXPECT_FALSE(game->IsGameplayPaused());
}

TEST_F(KeysWindowsTest, ADeclinedVideoStandInGrantsNothing) {
    SetKeys(0);
    game->GetUI()->OpenBuyKeysWindow(1, "Test");
    // No frames are run for an ad to load, so the press leads to the confirmation window.
    // Cancelling it must leave the keys window open and give no reward.
    Click("BuyKeysWindow/panel/adsButton");
    Click("ConformationWindow/panel/cancelButton");
    EXPECT_EQ(player->Keys(), 0);
    EXPECT_TRUE(windows->GetBuyKeysWindow()->IsShowing());
    EXPECT_FALSE(windows->GetItemRewardWindow()->IsShowing());
}

TEST_F(KeysWindowsTest, EnoughKeysShowWhiteAndAWindowShownTwicePausesOnce) {
    SetKeys(5);
    game->GetUI()->OpenBuyKeysWindow(2, "Test");
    // The second call replaces the needed amount, giving 5/4. If it also paused a second time, the
    // single close below would leave the game paused.
    game->GetUI()->OpenBuyKeysWindow(4, "Test");
    EXPECT_EQ(Text("BuyKeysWindow/panel/keysAmountLabel"), "5/4");
    EXPECT_FALSE(IsRed("BuyKeysWindow/panel/keysAmountLabel"));
    EXPECT_FALSE(Shown("BuyKeysWindow/panel/notEnoughKeysMessage"));
    windows->GetBuyKeysWindow()->CloseButtonClicked();
    EXPECT_FALSE(game->IsGameplayPaused());
}

TEST_F(KeysWindowsTest, ABoosterWithoutKeysAsksForOneAndActivatesNothing) {
    SetKeys(0);
    windows->GetBoostersWindow()->Show();
    Click("BoostersWindow/panel/boosterItemView1/adButton");
    EXPECT_TRUE(windows->GetBuyKeysWindow()->IsShowing());
    // One booster costs one key, and the placement text records which window asked for it.
    EXPECT_EQ(windows->GetBuyKeysWindow()->RequiredKeysAmount(), 1);
    EXPECT_EQ(windows->GetBuyKeysWindow()->AnalyticsPlacement(), "Boosters Window");
    EXPECT_FALSE(boosters->IsBoosterActive(BoosterType::SwimSpeedBooster));
}

TEST_F(KeysWindowsTest, ABoosterNearTheLimitSellsOnceMoreThenShowsOk) {
    // Two keys leave one after the sale, so the button can't vanish merely because the player has
    // run out.
    SetKeys(2);
    // 5990 seconds are 1:39:50 and still allow a sale. The 1800 added bring it to 7790, which no
    // longer does, and the sum isn't cut down to a limit.
    SetBooster("Oxygen", 5990);
    windows->GetBoostersWindow()->Show();
    const std::string v = "BoostersWindow/panel/boosterItemView2/";
    EXPECT_EQ(Text(v + "description"), "30 more oxygen");
    EXPECT_TRUE(Shown(v + "adButton"));
    EXPECT_FALSE(Shown(v + "okIcon"));
    // A running booster is extended by thirty minutes, while the idle one further down offers ten.
    EXPECT_EQ(Text(v + "adButton/addingTime"), "+30:00");
    EXPECT_TRUE(Shown(v + "activeRoot"));
    EXPECT_FALSE(Shown(v + "notActiveRoot"));
    EXPECT_EQ(Text(v + "activeRoot/timerTime"), "1:39:50");

    Click(v + "adButton");
    EXPECT_EQ(player->Keys(), 1);
    EXPECT_EQ(boosters->GetLeftTime(BoosterType::OxygenBooster), 5990 + 1800);
    EXPECT_FALSE(Shown(v + "adButton"));
    EXPECT_TRUE(Shown(v + "okIcon"));
    // An idle booster offers its first ten minutes.
    const std::string idle = "BoostersWindow/panel/boosterItemView0/";
    EXPECT_TRUE(Shown(idle + "notActiveRoot"));
    EXPECT_EQ(Text(idle + "adButton/addingTime"), "+10:00");
}

TEST_F(KeysWindowsTest, TheRewardHidesAnAmountOfOne) {
    game::ItemRewardWindow* window = windows->GetItemRewardWindow();
    const eng::ItemDefinition* fins = tw.world.Service<eng::ItemRegistry>().FindItem("FinsMk2");
    window->Show(*fins, 1);
    EXPECT_FALSE(Shown("ItemRewardWindow/panel/itemIcon/itemAmount"));
    EXPECT_EQ(Node("ItemRewardWindow/panel/itemIcon")->GetComponent<eng::Image>()->Sprite(), "Icons/Items/FinsMk2");
    EXPECT_EQ(Text("ItemRewardWindow/panel/itemDescription/nameText"), "Fins Level 2");
    // Shown again over the open window, the new reward replaces the old one, and the amount label
    // hidden for 1 has to come back.
    window->Show(*fins, 3);
    EXPECT_TRUE(Shown("ItemRewardWindow/panel/itemIcon/itemAmount"));
    EXPECT_EQ(Text("ItemRewardWindow/panel/itemIcon/itemAmount"), "3");
    // Keys have an icon and a root of their own, and the item description must go so that the
    // fins' name doesn't stay beside them.
    window->ShowKeys(1);
    EXPECT_EQ(Node("ItemRewardWindow/panel/itemIcon")->GetComponent<eng::Image>()->Sprite(), "KeyIcon");
    EXPECT_TRUE(Shown("ItemRewardWindow/panel/keysRewardRoot"));
    EXPECT_FALSE(Shown("ItemRewardWindow/panel/itemDescription"));
}

struct FreshScene : KeysWindowsTest {
    // The empty body makes the fixture a complete class, so a test can create one itself. The
    // framework doesn't run SetUp on such an object, so the test must call it.
    void TestBody() override {}
};

struct Confirmation {
    const char* name;
    int rubber;  // held of the 2 asked
    int keys;    // held of the 3 asked
    bool confirmed;
    bool keysWindow;
    // An empty text skips the log check for that case.
    const char* logLine;
};

TEST(UpgradeConfirmation, ItLocksEscapeBehindItAndConfirmsOnlyWithEverything) {
    // One case lacks an item, one lacks keys and one has both. The items are checked first: the
    // first case has keys to spare and is still refused.
    const Confirmation cases[] = {
        {"an ingredient short", 1, 5, false, false,
         "Not enough items. This line code must no be executed. Because button not interractable"},
        {"too few keys: the keys window, this one stays", 2, 1, false, true, ""},
        {"everything held", 2, 3, true, false, "BuyUpgradeWindow. Upgrade confirmed for 3 keys"},
    };
    for (const Confirmation& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that keys, items and open windows don't carry over.
        FreshScene s;
        s.SetUp();
        game::PlayerInventory* inventory = s.player->Inventory();
        inventory->RemoveAllItemsFromInventory();
        const eng::ItemDefinition* rubber = s.tw.world.Service<eng::ItemRegistry>().FindItem("Rubber");
        eng::ItemInfo info;
        info.item = rubber;
        info.amount = c.rubber;
        ASSERT_TRUE(inventory->TryAddItemToInventory(info, false));
        s.SetKeys(c.keys);
        game::InventoryWindow* source = s.windows->GetInventoryWindow();
        source->Show();
        game::BuyUpgradeWindow* window = s.windows->GetBuyUpgradeWindow();
        // Counted rather than flagged, so that a callback run twice would fail. It is captured by
        // reference, and the window is closed before this variable goes away.
        int confirmed = 0;
        window->Show({game::AmountItem(*rubber, 2)}, 3, source, [&confirmed] { ++confirmed; });
        // While the upgrade window lies on top, escape must close it and not the window that
        // opened it.
        EXPECT_FALSE(source->AllowsEscapeClose());
        EXPECT_EQ(s.windows->TopWindowClosableByEscape(), window);
        // Only the items decide whether the button can be pressed. With too few keys it stays
        // active, because pressing it is what leads to the keys window.
        EXPECT_EQ(window->ConfirmButton()->Interactable(), c.rubber >= 2);
        EXPECT_EQ(s.Text("BuyUpgradeWindow/panel/ingredientView0/amount"), fmt::format("{} / 2", c.rubber));
        EXPECT_EQ(s.Text("BuyUpgradeWindow/panel/keysPriceLabel"), "3");
        EXPECT_EQ(s.IsRed("BuyUpgradeWindow/panel/keysPriceLabel"), c.keys < 3);
        EXPECT_FALSE(s.Shown("BuyUpgradeWindow/panel/ingredientView1"));
        // Cleared right before the press, so that the expected line can only come from the
        // confirmation.
        s.log.Clear();
        // Called directly, so the first case gets past the disabled button and reaches the
        // window's own check for the items.
        window->ConfirmButtonClicked();
        EXPECT_EQ(confirmed, c.confirmed ? 1 : 0);
        EXPECT_EQ(window->IsShowing(), !c.confirmed);
        EXPECT_EQ(s.windows->GetBuyKeysWindow()->IsShowing(), c.keysWindow);
        if (c.keysWindow) {
            EXPECT_EQ(s.windows->GetBuyKeysWindow()->RequiredKeysAmount(), 3);
            EXPECT_EQ(s.windows->GetBuyKeysWindow()->AnalyticsPlacement(), "BuyUpgradeWindow");
            // The price turns white as the keys come.
            s.SetKeys(3);
            EXPECT_FALSE(s.IsRed("BuyUpgradeWindow/panel/keysPriceLabel"));
        }
        if (*c.logLine) EXPECT_TRUE(s.log.Contains(c.logLine)) << ::testing::PrintToString(s.log.Texts());
        // The window takes nothing itself.
        EXPECT_EQ(inventory->GetItemAmount(*rubber), c.rubber);
        if (window->IsShowing()) window->CloseButtonClicked();
        // The source window gets its escape handling back whichever way this one closed, by
        // confirming or by its close button.
        EXPECT_TRUE(source->AllowsEscapeClose());
    }
}

TEST_F(KeysWindowsTest, TheBoostersButtonPulsesWhileNoBoosterRuns) {
    game::ShowBoostersButton* button = game->GetUI()->GetMainGameplayScreen()->GetShowBoostersButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->NotificationObject()->ActiveSelf());
    SetBooster("Needs", 3);
    // Loading the booster raised no event, so the button is told to look again before the pulses
    // are counted.
    button->RefreshState(true);
    const int pulses = button->AttentionPulses();
    // The booster runs three seconds; the step that sees it end loads the timer, which then plays 14 steps on.
    std::vector<int> at;
    for (int second = 1; second <= 40; ++second) {
        // Boosters tick before the button, so the button sees the end within second 3. The other
        // order would shift each expected pulse by a second.
        boosters->PerSecondProcess();
        button->PerSecondProcess();
        // A second is noted when the count passes the starting value plus the pulses already
        // noted, so the list holds the times and not just a total.
        if (button->AttentionPulses() != pulses + static_cast<int>(at.size())) at.push_back(second);
    }
    // The first pulse comes at 17 and the next 15 seconds later at 32. Another would be due at 47,
    // after the loop has ended.
    EXPECT_EQ(at, (std::vector<int>{3 + 14, 3 + 14 + 15}));
    EXPECT_EQ(button->Icons()[0]->Color().a, 0.45f);

    button->OnClick();
    EXPECT_TRUE(windows->GetBoostersWindow()->IsShowing());
    // Opening the boosters window through the button also clears its notification mark.
    EXPECT_FALSE(button->NotificationObject()->ActiveSelf());
}

TEST_F(KeysWindowsTest, BoostersChangeNeedsSpeedOxygenAndExperienceWhileTheyRun) {
    // Read before the boosters start, so the checks measure what they add and hold for any
    // starting values.
    const float speed = player->GetParameterValue(game::ParameterType::SwimSpeed);
    const float oxygen = player->GetParameterValue(game::ParameterType::OxygenAmount);
    for (BoosterType type : {BoosterType::NeedsBooster, BoosterType::SwimSpeedBooster, BoosterType::OxygenBooster,
                             BoosterType::ExperienceBooster})
        boosters->ActivateBooster(type);
    EXPECT_FLOAT_EQ(player->GetParameterValue(game::ParameterType::SwimSpeed), speed + 2.0f);
    EXPECT_FLOAT_EQ(player->GetParameterValue(game::ParameterType::OxygenAmount), oxygen + 30.0f);

    // Food falls 0.2 instead of 0.25 once in any three seconds of gameplay.
    const float food = player->Food().Value();
    Frames(3 * 64);
    EXPECT_NEAR(food - player->Food().Value(), 0.2f, 1e-4f);

    game::PlayerLevelingSystem* leveling = game->GetPlayerLevelingSystem();
    // A fixed random value keeps the experience granted the same on each run, so it can be
    // compared exactly.
    leveling->RandomValue = [] { return 1.0f; };
    const int experience = player->Experience();
    const float bonus = player->GetParameterValue(game::ParameterType::ExperienceBonus);
    leveling->AddExperience(50);
    // The booster adds 0.5 to the player's own bonus. With a bonus of 0, the 50 become 75 here and
    // stay 50 once it has run out; the cast drops any fraction.
    EXPECT_EQ(player->Experience() - experience, static_cast<int>((bonus + 0.5f) * 50.0f + 50.0f));

    // All four run out together after ten minutes of gameplay.
    for (int i = 0; i < 600; ++i) boosters->PerSecondProcess();
    EXPECT_FLOAT_EQ(player->GetParameterValue(game::ParameterType::SwimSpeed), speed);
    EXPECT_FLOAT_EQ(player->GetParameterValue(game::ParameterType::OxygenAmount), oxygen);
    // Read again, because the first grant has already raised the experience.
    const int before = player->Experience();
    leveling->AddExperience(50);
    EXPECT_EQ(player->Experience() - before, static_cast<int>(bonus * 50.0f + 50.0f));
}

// A save whose boosters still run: the loaded times raise no event, so the readers take them up in their own
// post-start steps.
struct LoadedBoostersScene : testing_support::GameFixture {
    // Built on the base fixture because the save has to be stored before the scene loads, whereas
    // the other fixture's SetUp loads it straight away.
    void TestBody() override {}
};

TEST(LoadedBoosters, RunningBoostersOfASaveApplyFromTheStart) {
    float speed[2] = {};
    float oxygen[2] = {};
    // The same save is loaded first without and then with boosters, so the first pass gives the
    // base values for the second.
    for (int withBoosters = 0; withBoosters < 2; ++withBoosters) {
        SCOPED_TRACE(withBoosters);
        LoadedBoostersScene s;
        // Starts with a comma because it is placed inside the save's outer object, just before the
        // closing brace.
        const std::string boosters = withBoosters ? R"(,"BO":{"Speed":300,"Oxygen":300})" : "";
        // The game reads its save as Base64 text while loading, so it must be in the store before
        // LoadScene.
        s.tw.store.SetString("save", eng::Base64Encode(R"({"PP":1,"CS":{"FCS":1},"MT":1,"PL":{"Created":1})" +
                                                       boosters + "}"));
        s.LoadScene();
        s.RunStartUp();
        speed[withBoosters] = s.game->GetPlayer()->GetParameterValue(game::ParameterType::SwimSpeed);
        oxygen[withBoosters] = s.game->GetPlayer()->GetParameterValue(game::ParameterType::OxygenAmount);
        // The full 300 seconds are still left, so start-up has used up none of the booster's time.
        EXPECT_EQ(s.game->GetBoostersSystem()->GetLeftTime(BoosterType::SwimSpeedBooster), withBoosters ? 300 : 0);
    }
    // The difference between the two loads leaves the base values out and shows just the boosters'
    // 2 and 30.
    EXPECT_FLOAT_EQ(speed[1] - speed[0], 2.0f);
    EXPECT_FLOAT_EQ(oxygen[1] - oxygen[0], 30.0f);
}

}  // namespace
}  // namespace keys_windows_test
