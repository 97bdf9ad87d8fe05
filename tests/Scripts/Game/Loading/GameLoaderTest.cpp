#include "Scripts/Game/Loading/GameLoader.h"

#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

TEST_F(GameFixture, BootLabelRisesFromTwelveToOneHundredAsTheGameSceneLoads) {
    LoadScene();
    RunStartUp();
    std::vector<std::string> labels;
    for (const std::string& line : log.Texts())
        if (line.rfind("Loading progress: ", 0) == 0) labels.push_back(line.substr(18));
    // The loader's eight steps of thirteen (one, six while the scene loads, one after), then the start-up's.
    EXPECT_EQ(labels, (std::vector<std::string>{"12%", "15%", "23%", "30%", "38%", "46%", "53%", "61%", "69%",
                                                "76%", "84%", "92%", "100%", "100%"}));
    // The loading screen came from the boot scene and survived the change to the game scene.
    auto* screen = game::MainLoadingScreenSystem::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Object().IsPersistent());
    EXPECT_EQ(tw.world.ActiveSceneName(), "scenes/Game.json");
    EXPECT_EQ(tw.world.Find("Game")->Scene(), eng::SceneObject::kPersistentScene);
}

}  // namespace
