/*
 * Runs the whole game through its start-up, its loops, pausing, saving and quitting, and checks
 * the frame in which things happen as well as their order. The game reports its steps and hooks to
 * a trace callback, and tests count or compare those lines while advancing the world by fixed
 * steps of 1/64 second. Tests of the start-up either use the fixture's world or build a separate
 * one for each row, loading the scene text with one field changed. LoopFixture begins after the
 * start-up, with its gates passed, so its trace holds loop calls only.
 */
#include "Scripts/Game.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/PrivacyPolicyWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"

#include <fstream>
#include <sstream>

#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "Scripts/Misc/MathMisc.h"
#include "Scripts/Misc/Misc.h"
#include "engine/anim/TimelinePlayer.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// Reads in binary so that line ends are compared as they stand. A file that cannot be opened gives
// an empty string, not an error; callers that edit the text therefore assert that the field they
// look for is there.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Ends each line with a newline, the last one too, so the golden file has to end with one as well.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST_F(GameFixture, StartUpRunsEveryHookInItsFrameAndOrder) {
    LoadGameSceneOnly();
    TraceStartUp();
    // In the sum below, 32 is the prewarm wait: half of one second at 64 frames a second. Changing
    // the prewarm time or the number of flocks in the scene moves the total, and the golden trace
    // may move with it.
    const int completed = RunStartUp();
    // The whole start-up has a fixed length: 70 frames with the default prewarm of one second and the
    // scene's four fish flocks, prepared one a frame.
    EXPECT_EQ(completed, 25 + 8 + 32 + 4);
    Frames(4);
    std::vector<std::string> startUp;
    // Drops the calls of the running loops, whose number depends on how many frames the test runs,
    // and keeps the one-time hooks.
    for (const auto& line : trace)
        if (line.find("PerFrame") == std::string::npos && line.find("PerSecond") == std::string::npos &&
            line.find(" Fixed") == std::string::npos && line.find(" Late") == std::string::npos)
            startUp.push_back(line);
    const auto golden = testing_support::SourceDir() / "tests" / "Scripts" / "golden" / "StartUpTrace.txt";
    // With the variable set, the run rewrites the golden file and the comparison below then passes
    // by itself, so the new file has to be read through by hand. The stream is a temporary and
    // closes at the end of the statement, before the file is read back.
    if (std::getenv("UNDERSEA_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << Join(startUp);
    EXPECT_EQ(Join(startUp), ReadFile(golden));
}

TEST_F(GameFixture, NewGameWaitsForThePrivacyPolicyWithTheLoadingScreenShown) {
    LoadScene();
    TraceStartUp();
    RunStartUp();
    // These ten frames are what the per-frame count at the end of the test is measured against.
    Frames(10);
    EXPECT_EQ(CountTrace("NewGamePreparer.PrepareNewGame"), 1);
    EXPECT_EQ(CountTrace("GameSaveLoader.LoadGameFromLocalStore"), 0);
    EXPECT_TRUE(log.Contains("Start PostStartGame"));
    EXPECT_TRUE(game->GetUI()->GetWindowsSystem()->GetPrivacyPolicyWindow()->IsShowing());
    ASSERT_NE(game::MainLoadingScreenSystem::Instance(), nullptr);
    EXPECT_TRUE(game::MainLoadingScreenSystem::Instance()->IsShown());
    // Unaccepted policy: the gameplay lists stand still, the always-running ones go on.
    EXPECT_EQ(CountTrace("GameplayPerFrame"), 0);
    EXPECT_EQ(CountTrace("AlwaysPerFrame"), 10);
}

TEST_F(GameFixture, PrewarmWaitIsHalfThePrewarmTime) {
    struct Case {
        int prewarmTime;
        // Half the time in frames: 3 seconds give 1.5 x 64 = 96, and 1 second gives 32. A time of
        // zero still costs one frame.
        int framesWaited;  // at 64 frames a second
    };
    for (const Case c : {Case{3, 96}, Case{1, 32}, Case{0, 1}}) {
        SCOPED_TRACE(c.prewarmTime);
        testing_support::TestWorld world;
        tw.world.BeginScene("reset");  // nothing of an earlier case stays in the fixture's own world
        eng::ComponentRegistry types;
        game::RegisterComponents(types);
        std::string text = ReadFile(testing_support::SourceDir() / "content" / "scenes" / "Game.json");
        const std::string from = "\"_prewarmTime\": 1";
        // Guards the replacement below, since replacing at npos would throw.
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), "\"_prewarmTime\": " + std::to_string(c.prewarmTime));
        world.world.BeginScene("Game");
        ASSERT_TRUE(eng::SceneLoader(world.world, types).LoadText(text, "Game.json"));
        std::vector<std::string> lines;
        std::vector<double> times;
        // Steps 9 and 10 bracket the wait; the clock is noted as each is reported, and the
        // difference is the time waited.
        game::Game::Instance()->SetTrace([&](std::string_view what) {
            if (what == "PostStartGame.Step 9" || what == "PostStartGame.Step 10") {
                lines.emplace_back(what);
                times.push_back(world.world.GetClock().Time());
            }
        });
        // The cap of 400 frames turns a sequence that never gets there into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 400 && lines.size() < 2; ++i) world.Frames(1, dt);
        ASSERT_EQ(lines.size(), 2u);
        // An exact comparison is possible because 1/64 is a power of two, so adding it up leaves
        // no rounding error over so few frames.
        EXPECT_DOUBLE_EQ(times[1] - times[0], c.framesWaited * static_cast<double>(dt));
    }
}

TEST_F(GameFixture, QuitDuringTheStartUpCallsOnlyTheSystemsItHasReached) {
    const std::string scene = ReadFile(testing_support::SourceDir() / "content" / "scenes" / "Game.json");
    std::string withoutSky = scene;
    const std::string skyField = "\"_skySystem\": \"Game/SkySystem\",";
    ASSERT_NE(withoutSky.find(skyField), std::string::npos);
    // Takes out the field with its trailing comma, so the text stays valid JSON and the scene
    // loads without its sky reference.
    withoutSky.erase(withoutSky.find(skyField), skyField.size());
    const std::vector<std::string> none;
    const std::vector<std::string> all = {"LightSystem", "SkySystem", "TerrainSystem", "WaterSystem"};
    struct Case {
        const char* name;
        const std::string* sceneText;
        // Frames run before the quit. The scene without the sky gets 80, more than the 70 a
        // complete start-up takes, and still no quit hook is called.
        int frames;  // -1: to the end of the start-up
        std::vector<std::string> quitHooks;
        bool saves;
    };
    // The lights are initialised in the second frame of Init, the sky and the terrain in its fourth, the
    // water in its fifth.
    const Case cases[] = {
        {"before the first frame", &scene, 0, none, false},
        {"on the loading screen before Init", &scene, 6, none, false},
        {"in Init after the lights", &scene, 8, {"LightSystem"}, false},
        {"in Init after the terrain", &scene, 10, {"LightSystem", "SkySystem", "TerrainSystem"}, false},
        {"after Init", &scene, 11, all, false},
        {"after the start-up", &scene, -1, all, true},
        {"in a scene without the sky", &withoutSky, 80, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        tw.world.BeginScene("reset");
        eng::ComponentRegistry types;
        game::RegisterComponents(types);
        // The row's world is new and has services of its own, so the content folder must be set on
        // it before the scene is loaded.
        world.world.Service<eng::Localization>().SetContentRoot(testing_support::SourceDir() / "content");
        world.world.BeginScene("Game");
        ASSERT_TRUE(eng::SceneLoader(world.world, types).LoadText(*c.sceneText, "Game.json"));
        game::Game* started = game::Game::Instance();
        ASSERT_NE(started, nullptr);
        std::vector<std::string> quitHooks;
        started->SetTrace([&](std::string_view what) {
            const std::string_view hook = ".ProcessApplicationQuit";
            // Keeps the name before the suffix, for example "LightSystem" from
            // "LightSystem.ProcessApplicationQuit". The vector keeps the order of the calls, which
            // is compared too.
            if (what.ends_with(hook)) quitHooks.emplace_back(what.substr(0, what.size() - hook.size()));
        });
        if (c.frames >= 0) {
            world.Frames(c.frames, dt);
        } else {
            for (int i = 0; i < 2000 && !started->IsPostStartGameCompleted(); ++i) world.Frames(1, dt);
            ASSERT_TRUE(started->IsPostStartGameCompleted());
        }
        // Cleared right before the quit, so a "Quick save" found afterwards was caused by it.
        log.Clear();
        world.driver.Quit();
        EXPECT_EQ(quitHooks, c.quitHooks);
        // Only a finished start-up saves on quit; a half-started game must not write its state
        // over the player's save.
        EXPECT_EQ(log.Contains("Quick save"), c.saves);
    }
}

TEST_F(GameFixture, SecondGameRemovesItselfAndTheFirstStays) {
    LoadScene();
    Frames(1);
    auto& copy = tw.world.CreateObject("Game (copy)").AddComponent<game::Game>();
    // The copy only asks for its removal while being added; the object is still there, which makes
    // this reference valid until the next frame.
    EXPECT_TRUE(copy.Object().IsDestroyRequested());
    Frames(1);
    EXPECT_EQ(tw.world.Find("Game (copy)"), nullptr);
    EXPECT_EQ(game::Game::Instance(), game);
    EXPECT_TRUE(game->Object().IsPersistent());
}

// Starts each test in a running game. Tracing and the empty log come last, so nothing of the
// start-up or its gates is counted.
struct LoopFixture : GameFixture {
    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        TraceStartUp();
        log.Clear();
    }
};

TEST_F(LoopFixture, FirstSecondTickComesOnTheNextFrameAndAHitchTicksOnce) {
    Frames(1);
    EXPECT_EQ(CountTrace("GameplayPerSecond"), 1);
    EXPECT_EQ(CountTrace("AlwaysPerSecond"), 1);
    trace.clear();
    // One frame of 2.5 seconds gives one tick, not two or three, and the rest is not carried over:
    // the next tick needs a full 64 frames, as the 63 and 1 below show.
    tw.driver.Frame(2.5f);
    EXPECT_EQ(CountTrace("AlwaysPerSecond"), 1);
    trace.clear();
    Frames(63);
    EXPECT_EQ(CountTrace("AlwaysPerSecond"), 0);
    Frames(1);
    EXPECT_EQ(CountTrace("AlwaysPerSecond"), 1);
}

// Walks the pause depth through 1, 2, 1, 0, 0, 1. The surplus unpause must not take it below zero,
// or the last pause would not hold. Movement is stopped only on going from running to paused, so
// the count stays at 1 until that last step.
TEST_F(LoopFixture, PauseNestsAndStopsOnlyTheGameplayLists) {
    auto* bodies = game->GetPlayerCharacterSystem();
    const int stopsBefore = bodies->StopMovementCalls();
    struct Step {
        const char* action;
        bool paused;
        int stops;
    };
    const Step steps[] = {
        {"pause", true, 1},    {"pause", true, 1},    {"unpause", true, 1},
        {"unpause", false, 1}, {"unpause", false, 1}, {"pause", true, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        if (std::string_view(step.action) == "pause")
            game->PauseGameplay();
        else
            game->UnPauseGameplay();
        EXPECT_EQ(game->IsGameplayPaused(), step.paused);
        EXPECT_EQ(bodies->StopMovementCalls() - stopsBefore, step.stops);
        trace.clear();
        // One second of frames, enough for exactly one per-second tick in every step.
        Frames(64);
        EXPECT_EQ(CountTrace("GameplayPerFrame"), step.paused ? 0 : 64);
        EXPECT_EQ(CountTrace("Late") > 0, !step.paused);
        EXPECT_EQ(CountTrace("AlwaysPerFrame"), 64);
        EXPECT_EQ(CountTrace("AlwaysPerSecond"), 1);
    }
}

TEST_F(LoopFixture, DeathUnacceptedPolicyAndCutsceneStopTheGameplayListsOnly) {
    struct Case {
        const char* name;
        // Called with true to enter the state and with false to leave it; both ways have to be
        // seen by IsGameplayPaused at once, without a frame in between.
        std::function<void(bool)> set;
    };
    auto* player = game->GetPlayer();
    auto* cutscene = game->GetCutsceneSystem();
    const Case cases[] = {
        {"dead", [&](bool on) { player->SetDeadForTests(on); }},
        {"cutscene",
         [&](bool on) {
             if (on) {
                 cutscene->LoadFromDictionary(nullptr);  // a save that has not shown the intro
                 // Longer than the 31 seconds watched, so that only the pause can hold the lists.
                 cutscene->GetFirstCutscene()->Object().GetComponent<eng::TimelinePlayer>()->SetDuration(
                     100.0f);
                 cutscene->GetFirstCutscene()->ShowCutscene();
             } else {
                 cutscene->GetFirstCutscene()->Skip();
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(true);
        EXPECT_TRUE(game->IsGameplayPaused());
        trace.clear();
        // 1984 frames make 31 seconds, one more than the 30 of the auto-save, so a countdown that
        // kept running would show up as a "Full save".
        Frames(64 * 31);
        EXPECT_EQ(CountTrace("GameplayPerFrame"), 0);
        EXPECT_EQ(CountTrace("GameplayPerSecond"), 0);
        EXPECT_EQ(CountTrace("Fixed"), 0);
        EXPECT_EQ(CountTrace("AlwaysPerSecond"), 31);
        EXPECT_EQ(log.Count("Full save"), 0);  // the auto-save countdown stands still with them
        c.set(false);
        EXPECT_FALSE(game->IsGameplayPaused());
    }
}

TEST_F(LoopFixture, FullSaveAfterExactlyThirtyUnpausedSeconds) {
    // The first frame ticks by itself and each further 64 frames add one tick: 1 + 28 = 29, one
    // short of the save.
    Frames(1 + 64 * 28);  // 29 ticks
    EXPECT_EQ(log.Count("Full save"), 0);
    game->PauseGameplay();
    Frames(64 * 10);  // paused seconds do not count
    game->UnPauseGameplay();
    EXPECT_EQ(log.Count("Full save"), 0);
    // Brings the thirtieth tick. The 640 paused frames in between must neither add to the count
    // nor reset it.
    Frames(64);
    EXPECT_EQ(log.Count("Full save"), 1);
    // Another 29 ticks stay below the limit and the next makes 30 again, so the countdown starts
    // afresh after a save.
    Frames(64 * 29);
    EXPECT_EQ(log.Count("Full save"), 1);
    Frames(64);
    EXPECT_EQ(log.Count("Full save"), 2);
}

TEST_F(GameFixture, NothingLoopsBeforeThePostStartSequenceEnds) {
    LoadScene();
    TraceStartUp();
    game->SetPrivacyPolicyAccepted();  // even with every gate open
    // The trace is never cleared in this test, so the counts that follow cover the complete
    // start-up.
    while (!game->IsPostStartGameCompleted()) {
        Frames(1);
        // Fails the test if the sequence never completes, instead of looping for ever.
        ASSERT_LT(tw.Frame(), 2000);
    }
    // The after-frame list may already run in the frame the sequence ends: it comes after the routines.
    for (const char* list :
         {"GameplayPerFrame", "AlwaysPerFrame", "GameplayPerSecond", "AlwaysPerSecond", "Fixed"})
        EXPECT_EQ(CountTrace(list), 0) << list;
    EXPECT_LE(CountTrace("Late"), 1);
    // The mini-tutorial gate's window pauses the gameplay; without it the loops run.
    game->GetUI()->ForceCloseAllWindows();
    Frames(1);
    EXPECT_EQ(CountTrace("AlwaysPerFrame"), 1);
    // The first per-second tick comes with the first loop frame, not a second later.
    EXPECT_EQ(CountTrace("GameplayPerSecond"), 1);
}

TEST_F(GameFixture, HeightLimitsKeepAPointBetweenFloorAndSurface) {
    LoadScene();
    struct Case {
        // Metres to keep from both the floor and the surface. The two other fields are the limits
        // expected back: floor plus distance, and surface minus distance.
        float minDistance;
        float terrain;
        float water;
    };
    // The sea floor under the start shelf, as the terrain samples it; the surface at 0.
    const float floor = game->GetTerrainSystem()->GetTerrainHeight({5, -10, 5});
    // More than five metres of depth keeps twice the first row's distance of 2 below the depth, so
    // its limits cannot cross.
    ASSERT_LT(floor, -5.0f);
    ASSERT_GT(floor, -15.0f);
    // With a floor of -10, the third row's distance is 4.5 and gives -5.5 and -4.5, still one
    // metre apart. The fourth's is 5.5, which would give -4.5 for the floor and -5.5 for the
    // surface; since these cross, both limits become -1.
    const Case cases[] = {{2.0f, floor + 2.0f, -2.0f},
                          {0.0f, floor, 0.0f},
                          {-floor / 2.0f - 0.5f, floor / 2.0f - 0.5f, floor / 2.0f + 0.5f},
                          {-floor / 2.0f + 0.5f, -1.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minDistance);
        float terrain = 0, water = 0;
        game->GetHeightLimits({5, -10, 5}, c.minDistance, terrain, water);
        EXPECT_FLOAT_EQ(terrain, c.terrain);
        EXPECT_FLOAT_EQ(water, c.water);
    }
}

}  // namespace
