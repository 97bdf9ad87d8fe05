#include <string>
#include <vector>

#include "Scripts/Game.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/UI/Windows/YouDiedWindow.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/core/Base64.h"
#include "engine/inventory/ItemRegistry.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// What the gate chain asked for, in order, from the trace.
struct GatesFixture : GameFixture {
    // Returns the trace entries from index `from` on that name a kept step, in trace order and
    // with repeats, so a step run twice shows twice. A `from` at or past the end gives an empty
    // list.
    std::vector<std::string> Steps(std::size_t from = 0) const {
        // Names are matched whole, and a step missing from this list is dropped without a word. A
        // new gate has to be added here before the expectations below can notice it.
        static const char* const kept[] = {
            "Game.ActivateGameplay",
            "UISystem.ShowPrerollWindow",
            "UISystem.ShowPrivacyPolicyWindow",
            "NativeSystem.SendStartGameplayEvent",
            "UISystem.ShowMiniTutorialWindow",
            "UISystem.ShowCharacterCreationWindow",
            "CutsceneSystem.ShowNewGameCutscene",
            "UISystem.OpenYouDiedWindow",
            "GameplaySwitchingSystem.SwitchFromNewGame",
            "GameplaySwitchingSystem.SwitchFromContinueGame",
            "NewGamePreparer.PreparePlayerPosition",
            "NewGamePreparer.PlayPewGameSoundsRoutine",
            "UISystem.OpenInventoryWindow",
        };
        std::vector<std::string> steps;
        for (std::size_t i = from; i < trace.size(); ++i) {
            // The name is what follows the first space of the entry. Without a space, find gives
            // npos, and npos + 1 wraps to 0, so the whole entry is compared.
            const std::string what = trace[i].substr(trace[i].find(' ') + 1);
            for (const char* name : kept)
                if (what == name) steps.push_back(what);
        }
        return steps;
    }
    // Reads through `game`, so the tests call it after LoadScene.
    game::NativeSystem::StandIn& StandIn() { return game->GetNativeSystem()->GetStandIn(); }
};

// Each window's completion is stood in for by what the window does when it closes.
TEST_F(GatesFixture, AFreshStartPassesTheGatesInTheirOrder) {
    LoadScene();
    // Set before RunStartUp, because the first pass through the gates happens inside it.
    StandIn().needShowPrerollAd = true;
    TraceStartUp();
    RunStartUp();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Game.ActivateGameplay", "UISystem.ShowPrerollWindow"}));
    trace.clear();
    game->ActivateGameplay(true);  // the pre-roll closed
    // The test leaves needShowPrerollAd set, yet this pass goes on to the policy window: the
    // pre-roll does not hold the gates a second time.
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"Game.ActivateGameplay", "UISystem.ShowPrivacyPolicyWindow"}));
    // The policy gate stands before the start event, so no notice may go out until the policy is
    // accepted.
    EXPECT_EQ(StandIn().gameplayStartedNotices, 0);
    trace.clear();
    game->SetPrivacyPolicyAccepted();
    game->ActivateGameplay(true);
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"Game.ActivateGameplay", "NativeSystem.SendStartGameplayEvent",
                                        "UISystem.ShowMiniTutorialWindow"}));
    EXPECT_EQ(StandIn().gameplayStartedNotices, 1);
    trace.clear();
    game->ActivateGameplay(true);  // the mini tutorial closed unfinished: it comes back
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"Game.ActivateGameplay", "NativeSystem.SendStartGameplayEvent",
                                        "UISystem.ShowMiniTutorialWindow"}));
    trace.clear();
    game->FinishMiniTutor();
    game->ActivateGameplay(true);
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"Game.ActivateGameplay", "NativeSystem.SendStartGameplayEvent",
                                        "UISystem.ShowCharacterCreationWindow"}));
    trace.clear();
    // The creation window's close runs the gates again; the intro plays, and its end runs them once more.
    FinishCharacterCreation();
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"Game.ActivateGameplay", "NativeSystem.SendStartGameplayEvent",
                                        "CutsceneSystem.ShowNewGameCutscene"}));
    ASSERT_TRUE(game->GetCutsceneSystem()->IsPlaying());
    trace.clear();
    game->GetCutsceneSystem()->GetFirstCutscene()->Skip();
    EXPECT_EQ(Steps(), (std::vector<std::string>{
                           "Game.ActivateGameplay",
                           "NativeSystem.SendStartGameplayEvent",
                           "GameplaySwitchingSystem.SwitchFromNewGame",
                           "NewGamePreparer.PreparePlayerPosition",
                           "NewGamePreparer.PlayPewGameSoundsRoutine",
                       }));
    // Five passes have traced SendStartGameplayEvent by now, but the notice went out once. The
    // step runs on each pass beyond the policy; the notice belongs to the start of play.
    EXPECT_EQ(StandIn().gameplayStartedNotices, 1);
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::OverWater);
}

TEST_F(GatesFixture, ALoadedSavePassesEveryGateAndSwitchesToItsSavedMode) {
    // Stored before the scene loads, so that start-up finds it. The ActiveType of 2 is what comes
    // back as UnderWater below.
    tw.store.SetString("save", eng::Base64Encode(R"({"PP":1,"MT":1,"CS":{"FCS":1},"GA":{"ActiveType":2},"PL":{"Created":1}})"));
    LoadScene();
    TraceStartUp();
    RunStartUp();
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"Game.ActivateGameplay", "NativeSystem.SendStartGameplayEvent",
                                        "GameplaySwitchingSystem.SwitchFromContinueGame"}));
    EXPECT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::UnderWater);
    EXPECT_EQ(StandIn().gameplayStartedNotices, 1);
    // The loading screen need not be gone at the moment of the switch, but it must be after 30
    // more frames.
    Frames(30);
    EXPECT_FALSE(game::MainLoadingScreenSystem::Instance()->IsShown());
}

TEST_F(GatesFixture, ASaveFromBeforeThePolicyRunsTheGatesAsANewGameOnceAccepted) {
    // The save of the test above without its PP entry, which is enough to stop start-up at the
    // policy window.
    tw.store.SetString("save", eng::Base64Encode(R"({"MT":1,"CS":{"FCS":1},"GA":{"ActiveType":2},"PL":{"Created":1}})"));
    LoadScene();
    TraceStartUp();
    RunStartUp();
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"Game.ActivateGameplay", "UISystem.ShowPrivacyPolicyWindow"}));
    trace.clear();
    game->SetPrivacyPolicyAccepted();
    game->ActivateGameplay(true);
    // The second pass takes the new-game switch, with its position and sound steps, although the
    // save holds an ActiveType.
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"Game.ActivateGameplay", "NativeSystem.SendStartGameplayEvent",
                                        "GameplaySwitchingSystem.SwitchFromNewGame",
                                        "NewGamePreparer.PreparePlayerPosition",
                                        "NewGamePreparer.PlayPewGameSoundsRoutine"}));
}

TEST_F(GatesFixture, TrashHoldingItemsOpensTheInventoryWindowAfterTheSwitch) {
    LoadScene();
    RunStartUp();
    const eng::ItemDefinition* salt = tw.world.Service<eng::ItemRegistry>().FindItem("Salt");
    ASSERT_NE(salt, nullptr);
    // The trash is filled before the gates are passed, since it is the pass that opens the window.
    // The result is the number of items taken, so 2 means that both went in.
    ASSERT_EQ(game->GetPlayer()->Inventory()->Trash()->AddItemsToTrash({salt, 2}), 2);
    // Tracing starts after start-up here, so the steps are those of PassStartGates.
    TraceStartUp();
    PassStartGates();
    const std::vector<std::string> steps = Steps();
    ASSERT_FALSE(steps.empty());
    // The window has to follow the whole new-game switch, so the last two steps are checked
    // together.
    EXPECT_EQ(steps.back(), "UISystem.OpenInventoryWindow");
    EXPECT_EQ(steps[steps.size() - 2], "NewGamePreparer.PlayPewGameSoundsRoutine");
}

TEST_F(GatesFixture, EveryDeathEndsTheGameplayAndEveryRestartStartsItOnceMore) {
    LoadScene();
    RunStartUp();
    PassStartGates();
    ASSERT_EQ(StandIn().gameplayStartedNotices, 1);
    game::Player& player = *game->GetPlayer();
    struct Case {
        const char* name;
        bool keepsItems;
    };
    // The second continue comes after a restart, so the notice counts are followed across both
    // ways back into play.
    const Case cases[] = {{"continue", true}, {"restart", false}, {"continue again", true}};
    int deaths = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceStartUp();
        trace.clear();
        // With 5 health against blows of 1000, one blow that lands is enough. The limit of 20
        // blows keeps the loop from running on if none does.
        player.Health().SetupInitialValue(5.0f);
        // The default agility gives a small dodge chance: the blows come until one lands.
        for (int blow = 0; blow < 20 && !player.IsDead(); ++blow) player.DoDamage(1000.0f);
        ++deaths;
        ASSERT_TRUE(player.IsDead());
        // Dying opens the window directly, without a pass through the gates.
        EXPECT_EQ(Steps(), std::vector<std::string>{});
        EXPECT_TRUE(game->GetUI()->GetWindowsSystem()->GetYouDiedWindow()->IsShowing());
        EXPECT_EQ(StandIn().gameplayEndedNotices, deaths);
        // Gates run while dead stop at the you-died window.
        game->ActivateGameplay(false);
        EXPECT_EQ(Steps().back(), "UISystem.OpenYouDiedWindow");
        trace.clear();
        // Both ways back run the gates themselves and must give the same steps; they differ in
        // what happens to the items.
        if (c.keepsItems)
            game->ContinueGameAfterDeath();
        else
            game->LostItemsAndStartGameAfterDeath();
        EXPECT_FALSE(player.IsDead());
        // One notice from the first start plus one for each restart: 2 after the first death, 4
        // after the third.
        EXPECT_EQ(StandIn().gameplayStartedNotices, deaths + 1);
        EXPECT_EQ(Steps(),
                  (std::vector<std::string>{"Game.ActivateGameplay", "NativeSystem.SendStartGameplayEvent",
                                            "GameplaySwitchingSystem.SwitchFromNewGame",
                                            "NewGamePreparer.PreparePlayerPosition",
                                            "NewGamePreparer.PlayPewGameSoundsRoutine"}));
    }
    // Running the gates again without a death sends nothing more.
    game->ActivateGameplay(false);
    EXPECT_EQ(StandIn().gameplayStartedNotices, deaths + 1);
}

}  // namespace
