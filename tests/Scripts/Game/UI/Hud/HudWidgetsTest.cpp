/*
 * Checks that the views on the main gameplay screen follow the player's needs, keys, depth,
 * research and experience. The fixture loads the scene, runs the start-up and passes the start
 * gates in that order, and then lets a few frames go by. Each test changes the player or a system,
 * or calls a view directly, and reads labels and bars back by their path under the screen. Views
 * that animate or hide by themselves are given frames first; the others are read straight away.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Game/Craft/CraftRecipe.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/Widgets/NeedsViews.h"
#include "Scripts/Game/UI/Widgets/ProgressViews.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr const char* Screen = "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen";

struct HudInTheGame : testing_support::GameFixture {
    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        Frames(4);
    }
    // Returns the label's text, or a marker with the path in it when the node or its label is
    // missing. A wrong path then fails the comparison with a readable message and does not crash
    // the test.
    std::string Text(const std::string& path) const {
        eng::SceneObject* node = tw.world.Find(std::string(Screen) + "/" + path);
        const eng::TextLabel* label = node ? node->GetComponent<eng::TextLabel>() : nullptr;
        return label ? label->Text() : "<no label at " + path + ">";
    }
    // Gives -1 for a missing node or image, a value outside the 0 to 1 range of a fill, so it
    // can't be taken for an empty bar.
    float Fill(const std::string& path) const {
        eng::SceneObject* node = tw.world.Find(std::string(Screen) + "/" + path);
        const eng::Image* image = node ? node->GetComponent<eng::Image>() : nullptr;
        return image ? image->FillAmount() : -1.0f;
    }
};

TEST_F(HudInTheGame, NeedsShowWholeNumbersAndOxygenIsNeverRoundedUp) {
    game::Player& player = *game->GetPlayer();
    struct Case {
        const char* what;
        float value;
        const char* health;
        const char* oxygen;
    };
    const Case cases[] = {
        {"9.6 reads 10 for health and 9 for oxygen", 9.6f, "10", "9"},
        {"9.4 reads 9 for both", 9.4f, "9", "9"},
        {"0.4 reads 0 for both", 0.4f, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.Health().SetupInitialValue(c.value);
        player.Oxygen().SetupInitialValue(c.value);
        // Restoring zero leaves the value as it was set. Both labels are read right after it, so
        // the health and oxygen texts have to be up to date without a frame passing.
        player.Health().Restore(0.0f);
        EXPECT_EQ(Text("mainStatsView/healthView/value"), c.health);
        EXPECT_EQ(Text("mainStatsView/oxygenView/value"), c.oxygen);
    }
    // Above the maximum a need shows its maximum and a full bar.
    player.Food().SetupInitialValue(player.Food().MaxValue() * 1.25f);
    player.Food().Restore(0.0f);
    game->GetUI();
    auto* stats = tw.world.Find(std::string(Screen) + "/mainStatsView")->GetComponent<game::MainStatsView>();
    stats->Refresh();
    EXPECT_FLOAT_EQ(Fill("mainStatsView/foodView/frame/fill"), 1.0f);
}

TEST_F(HudInTheGame, KeysDepthAndResearchProgressFollowTheirSources) {
    game::Player& player = *game->GetPlayer();
    player.AddKeys(3);
    // Compared with the player's total and not with 3, because the player may already own keys at
    // the start.
    EXPECT_EQ(Text("keysView/keysLabel"), std::to_string(player.Keys()));

    auto* screen = tw.world.Find(Screen)->GetComponent<game::MainGameplayScreen>();
    screen->RefreshHeight(12);
    EXPECT_EQ(Text("heightIndicator/value"), "12");
    // A text that the screen would not write itself. If it survives the second call with the same
    // depth, the label was left alone; comparing "12" with "12" could not show that.
    tw.world.Find(std::string(Screen) + "/heightIndicator/value")->GetComponent<eng::TextLabel>()->SetText("x");
    screen->RefreshHeight(12);
    EXPECT_EQ(Text("heightIndicator/value"), "x") << "the same depth is not written again";

    eng::SceneObject* popup = tw.world.Find(std::string(Screen) + "/researchRecipeProgressWidget");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->ActiveSelf());
    // The last argument is the number of research steps the recipe needs, the 3 in "1 / 3"; the 1
    // comes from the call to Show.
    game::CraftRecipe recipe("Test", game::AmountItem(), {}, true, 3);
    popup->GetComponent<game::ResearchRecipeProgressWidget>()->Show(recipe, 1);
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(Text("researchRecipeProgressWidget/progressValueLabel"), "1 / 3");
    EXPECT_TRUE(tw.world.Find(std::string(Screen) + "/researchRecipeProgressWidget/inProgressRoot")->ActiveSelf());
    Frames(64 * 4);
    EXPECT_FALSE(popup->ActiveSelf()) << "the popup goes by itself";
}

TEST_F(HudInTheGame, ExperienceFillsOverTheLevelAndThenShowsTheNewLevel) {
    game::Player& player = *game->GetPlayer();
    game::PlayerLevelingSystem& leveling = *game->GetPlayerLevelingSystem();
    // A draw of 1 keeps luck from doubling the gain, which would change the experience that the
    // view counts up to.
    leveling.RandomValue = [] { return 1.0f; };
    player.SetExperience(240);
    // Brings the view to 240 at level 1 before the gain, so the animation starts from a known
    // state.
    tw.world.Find(std::string(Screen) + "/experienceView")->GetComponent<game::ExperienceView>()->ForceRefresh();
    leveling.AddExperience(40);
    // The player is at level 2 at once, while the badge still shows 1 until the bar has filled.
    // The two checks below look at the badge after 128 frames and again after 320.
    ASSERT_EQ(player.Level(), 2);
    Frames(64 * 2);  // the delay and most of the fill: the old level still shows
    EXPECT_EQ(Text("experienceView/levelBadge/level"), "1");
    Frames(64 * 3);
    EXPECT_EQ(Text("experienceView/levelBadge/level"), "2");
    EXPECT_EQ(Text("experienceView/experience"), std::to_string(player.Experience()) + " / 250");
}

}  // namespace
