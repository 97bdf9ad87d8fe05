#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/ComponentTypes.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/UI/Windows/CharacterWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/services/DeviceInfo.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("UNDERSEA_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// The real game scene in a world with an in-memory store; frames of a fixed dt.
struct GameFixture : ::testing::Test {
    TestWorld tw;
    eng::ComponentRegistry registry;
    eng::LogCapture log;
    game::Game* game = nullptr;
    std::vector<std::string> trace;
    float dt = 1.0f / 64.0f;  // exact in binary, so waits of seconds land on whole frames
    int bootFrames = 0;       // frames the boot scene took to bring in the game scene

    // The same device on every machine, for the quality presets; a test may set another before loading.
    GameFixture() {
        tw.world.Service<eng::DeviceInfo>().SetSystemMemorySize(4096);
        tw.world.Service<eng::DeviceInfo>().SetDeviceModel("Test");
    }
    // Boots as the game does: the boot scene, whose loader brings in the game scene over a few frames.
    void LoadScene() {
        game::RegisterComponents(registry);
        tw.world.Service<eng::Localization>().SetContentRoot(SourceDir() / "content");
        auto& scenes = tw.world.Service<eng::SceneManager>();
        ASSERT_TRUE(scenes.ConfigureFromBuildFile(registry, SourceDir() / "content"));
        ASSERT_TRUE(scenes.LoadScene(0));
        for (int i = 0; i < 20 && !game::Game::Instance(); ++i) tw.Frames(1, dt);
        game = game::Game::Instance();
        ASSERT_NE(game, nullptr) << ::testing::PrintToString(log.Texts());
        bootFrames = static_cast<int>(tw.Frame());
    }
    // Only the game scene, with nothing before it: the start-up then begins on the first frame, which is what
    // a frame-exact trace of it wants. No loading screen.
    void LoadGameSceneOnly() {
        game::RegisterComponents(registry);
        tw.world.Service<eng::Localization>().SetContentRoot(SourceDir() / "content");
        tw.world.BeginScene("Game");
        eng::SceneLoader loader(tw.world, registry);
        ASSERT_TRUE(loader.LoadFile(SourceDir() / "content" / "scenes" / "Game.json"))
            << ::testing::PrintToString(loader.Errors());
        game = game::Game::Instance();
        ASSERT_NE(game, nullptr);
    }
    void TraceStartUp() {
        game->SetTrace(
            [this](std::string_view what) { trace.push_back(fmt::format("{} {}", tw.Frame(), what)); });
    }
    void Frames(int count) { tw.Frames(count, dt); }
    // Runs frames until the loops are on; the start-up has a fixed length, so a cap catches a stuck one.
    int RunStartUp() {
        for (int i = 0; i < 2000; ++i) {
            if (game->IsPostStartGameCompleted()) return static_cast<int>(tw.Frame());
            Frames(1);
        }
        ADD_FAILURE() << "the start-up did not end";
        return -1;
    }
    // Passes the start gates as their windows would: the policy accepted (a full save, the loading screen
    // hidden), the mini tutorial finished, then the gates run again as a new game and the intro is skipped.
    void PassStartGates() {
        game->SetPrivacyPolicyAccepted();
        // The policy window closes on acceptance.
        game->GetUI()->ForceCloseAllWindows();
        if (auto* loading = game::MainLoadingScreenSystem::Instance()) loading->HideLoadingScreen();
        game->FinishMiniTutor();
        game->ActivateGameplay(true);
        FinishCharacterCreation();
        if (game->GetCutsceneSystem()->IsPlaying()) game->GetCutsceneSystem()->GetFirstCutscene()->Skip();
    }
    // What a player does in the creation window: five points each on intelligence, perception and luck, then
    // the close button, whose close runs the gates on. The other attributes keep their creation level 5,
    // which already lifts the diver above the bare parameters: SwimSpeed 5.95, oxygen 135. Nothing when no
    // creation window is open.
    void FinishCharacterCreation() {
        game::PlayerLevelingSystem* leveling = game->GetPlayerLevelingSystem();
        game::CharacterWindow* window = game->GetUI()->GetWindowsSystem()->GetCharacterWindow();
        if (!leveling || leveling->IsCharacterCreated() || !window || !window->IsShowing()) return;
        for (game::AttributeType type :
             {game::AttributeType::Intelligence, game::AttributeType::Perception, game::AttributeType::Luck})
            for (int i = 0; i < 5; ++i) leveling->SpendAttributePoint(type);
        window->CloseButtonClicked();
    }
    int CountTrace(std::string_view what) const {
        int count = 0;
        for (const auto& line : trace)
            if (line.substr(line.find(' ') + 1) == what) ++count;
        return count;
    }
};

}  // namespace testing_support
