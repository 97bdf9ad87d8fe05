/*
 * Plays the intro cutscene inside the full game scene and checks what it shows, what it holds back
 * and how it can end. The fixture takes a new game through the steps before the intro, so each
 * test begins with it playing. Running out, a skip by call or button, and a forced close must all
 * lead to the same state: not playing, marked as shown, and gameplay over water. Time is driven in
 * frames, 64 to the second.
 */
#include "Scripts/Game/Cutscenes/FirstCutscene.h"

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryJsonSerializer.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace {

// A fresh game at its cutscene gate: the policy accepted and the mini tutorial done, the intro now playing.
struct CutsceneFixture : testing_support::GameFixture {
    game::CutsceneSystem* system = nullptr;
    game::FirstCutscene* cutscene = nullptr;
    eng::TimelinePlayer* timeline = nullptr;
    eng::SceneObject* root = nullptr;
    eng::SceneObject* skipButton = nullptr;

    void SetUp() override {
        LoadScene();
        RunStartUp();
        system = game->GetCutsceneSystem();
        cutscene = system->GetFirstCutscene();
        ASSERT_NE(cutscene, nullptr);
        timeline = cutscene->Object().GetComponent<eng::TimelinePlayer>();
        root = tw.world.Find("World/Cutscene");
        skipButton = tw.world.Find("FirstCutscene/skipButton");
        // The paths must match the loaded scene; a missing object stops the set-up here instead of
        // at a later dereference.
        ASSERT_TRUE(timeline && root && skipButton);
        // These steps open the way to the intro one after another, and it is playing once
        // character creation is finished.
        game->SetPrivacyPolicyAccepted();
        game->FinishMiniTutor();
        game->ActivateGameplay(true);
        FinishCharacterCreation();
    }
    game::GameplayType Mode() const { return game->GetGameplaySwitchingSystem()->ActiveGameplayType(); }
    bool Fog() { return tw.world.Service<eng::RenderSettings>().IsFogEnabled(); }
};

TEST_F(CutsceneFixture, ThePlayingIntroShowsItsObjectsAndHoldsTheGameplay) {
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_TRUE(game->IsGameplayPaused());
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_TRUE(skipButton->ActiveInHierarchy());
    EXPECT_TRUE(Fog());
    EXPECT_FALSE(tw.world.Find("Game/UISystem/RootCanvas")->ActiveSelf());  // the interface is hidden
    EXPECT_EQ(Mode(), game::GameplayType::Unknown);
    EXPECT_FALSE(timeline->IsPlaying());  // it waits its second first
    // 64 frames make up the second of waiting before the timeline starts.
    Frames(64);
    EXPECT_TRUE(timeline->IsPlaying());
}

TEST_F(CutsceneFixture, RunningToTheEndFinishesItAndTheGatesGoOnAsANewGame) {
    // One second of waiting, the timeline's length in frames cut to a whole number, and 2 spare
    // frames. A length of 2.51 seconds would give 64 + 160 + 2 = 226.
    Frames(64 + static_cast<int>(timeline->Duration() * 64) + 2);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsFirstCutsceneShown());
    EXPECT_FALSE(root->ActiveInHierarchy());
    EXPECT_FALSE(skipButton->ActiveInHierarchy());
    EXPECT_TRUE(tw.world.Find("Game/UISystem/RootCanvas")->ActiveSelf());
    EXPECT_FALSE(game->IsGameplayPaused());
    EXPECT_EQ(Mode(), game::GameplayType::OverWater);
}

TEST_F(CutsceneFixture, ASkipBeforeTheTimelineStartedFinishesItAndTheTimelineNeverStarts) {
    // 30 frames are less than half a second, so the wait is still running when the skip comes.
    Frames(30);
    cutscene->Skip();
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsFirstCutsceneShown());
    EXPECT_EQ(Mode(), game::GameplayType::OverWater);
    // Two more seconds, well past the moment the wait would have ended: a start left pending would
    // show here.
    Frames(128);
    EXPECT_FALSE(timeline->IsPlaying());
    EXPECT_FLOAT_EQ(timeline->Time(), 0.0f);
}

TEST_F(CutsceneFixture, TheSkipButtonActsOnThePressAndFinishesIt) {
    Frames(64 * 3);
    eng::UiTree& ui = tw.world.Service<eng::UiTree>();
    eng::UiNodeLookup lookup = ui.FindByPath("FirstCutscene/skipButton");
    ASSERT_NE(lookup.node, nullptr) << lookup.error;
    eng::Vector2 point;
    // Asks the tree for a spot where a press reaches the button, so the test need not know the
    // layout.
    ASSERT_TRUE(ui.FindPressPoint(*lookup.node, point));
    tw.world.Service<eng::Input>().PointerDown(0, point);
    Frames(1);
    EXPECT_FALSE(system->IsPlaying());  // on the press, not the click
    EXPECT_TRUE(system->IsFirstCutsceneShown());
    tw.world.Service<eng::Input>().PointerUp(0, point);
    Frames(1);
    EXPECT_EQ(Mode(), game::GameplayType::OverWater);
}

TEST_F(CutsceneFixture, AnEarlyTimelineStopDoesNotFinishIt) {
    Frames(64 * 3);
    // Stopping the timeline from outside does not count as reaching its end: the intro stays on
    // and the gameplay stays held.
    timeline->Stop();
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(Mode(), game::GameplayType::Unknown);
}

TEST_F(CutsceneFixture, ACloudLoadFinishesItTheNormalWay) {
    Frames(64 * 2);
    // Closing by force must leave the same state as a full run, including the shown flag.
    system->ForceCloseCutscene();
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsFirstCutsceneShown());
    EXPECT_EQ(Mode(), game::GameplayType::OverWater);
}

TEST_F(CutsceneFixture, TheShownFlagIsSavedOnlyOnceShown) {
    EXPECT_EQ(
        zenk::game::dictionary_json::DictionaryJsonSerializer::DictionaryToJson(system->SaveToDictionary()),
        "");  // nothing to write, so the section stays out of the document
    // A skip counts as shown, so from here on the section has its one entry.
    cutscene->Skip();
    EXPECT_EQ(
        zenk::game::dictionary_json::DictionaryJsonSerializer::DictionaryToJson(system->SaveToDictionary()),
        R"({"FCS":1})");
}

}  // namespace
