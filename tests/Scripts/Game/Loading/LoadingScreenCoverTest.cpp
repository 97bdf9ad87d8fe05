/*
 * Watches the user interface frame by frame to prove that nothing shows through the loading
 * screen, first during a whole first start and then during a switch to the room. Each frame the
 * visible node paths are collected, and those outside the allowed roots are reported as strays.
 * The fixture also records nodes that were drawn but covered, because an empty list of strays
 * proves little if there was nothing to hide. The room test also probes the screen with presses,
 * so that covered widgets cannot be used blindly.
 */
#include <string>
#include <vector>

#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"
#include "tests/support/UiVisibility.h"

namespace {

using testing_support::GameFixture;
using testing_support::IsUnder;
using testing_support::VisibleUiNodes;

const std::string kLoadingScreen = "LoadingScreen/Root";
const std::string kWindows = "Game/UISystem/RootCanvas/WindowsSystem/";
const std::string kPrivacyWindow = kWindows + "PrivacyPolicyWindow";

// The visible nodes that are neither the loading screen nor under one of the allowed roots.
std::vector<std::string> Strays(const std::vector<std::string>& visible,
                                const std::vector<std::string>& allowed) {
    std::vector<std::string> strays;
    for (const std::string& path : visible) {
        bool ok = IsUnder(path, kLoadingScreen);
        for (const std::string& root : allowed) ok = ok || IsUnder(path, root);
        if (!ok) strays.push_back(path);
    }
    return strays;
}

// True when a press anywhere on a grid over the screen would reach a widget.
bool AnyPressReachesAWidget(eng::UiTree& tree) {
    const eng::Vector2 screen = tree.ScreenSize();
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 32; ++x)
            if (tree.IsInteractiveAt(screen * eng::Vector2((x + 0.5f) / 32.0f, (y + 0.5f) / 18.0f)))
                return true;
    return false;
}

// Gives false for an empty list, so a frame that shows nothing at all fails the checks that expect
// the loading screen.
bool AnyUnder(const std::vector<std::string>& paths, const std::string& root) {
    for (const std::string& path : paths)
        if (IsUnder(path, root)) return true;
    return false;
}

struct LoadingCoverFixture : GameFixture {
    // Bound when the fixture is built, which works because the base class with its world is
    // constructed first.
    eng::UiTree& tree = tw.world.Service<eng::UiTree>();
    // Every node the tree drew at some frame under the loading screen, hidden by it.
    std::vector<std::string> hiddenUnderIt;

    // The draw list holds what the tree submits, while the given paths are what can be seen; the
    // difference is what was covered. A node is added again for each frame in which it is hidden,
    // which does no harm because the tests only ask whether the list is empty.
    void NoteHidden(const std::vector<std::string>& visible) {
        for (const eng::UiDrawItem& item : tree.BuildDrawList()) {
            const std::string path = item.node->Path();
            if (IsUnder(path, kLoadingScreen)) continue;
            bool seen = false;
            for (const std::string& v : visible) seen = seen || v == path;
            if (!seen) hiddenUnderIt.push_back(path);
        }
    }
    // Presses and releases at one point on the widget, then runs a frame so that the press is
    // handled. The assertions in here end only this function, so the calling test goes on after a
    // failed click.
    void Click(const std::string& path) {
        eng::UiNodeLookup found = tree.FindByPath(path);
        ASSERT_NE(found.node, nullptr) << found.error;
        eng::Vector2 point{0.0f};
        ASSERT_TRUE(tree.FindPressPoint(*found.node, point)) << path << " cannot be pressed";
        auto& input = tw.world.Service<eng::Input>();
        input.PointerDown(0, point);
        input.PointerUp(0, point);
        Frames(1);
    }
};

TEST_F(LoadingCoverFixture, AtAFirstStartOnlyTheLoadingScreenShowsUntilThePrivacyWindowOpensOverIt) {
    // The components must be registered before the build file is read with that registry. Scene 0
    // is then loaded directly, so that the loop below can check the start from its first frame.
    game::RegisterComponents(registry);
    tw.world.Service<eng::Localization>().SetContentRoot(testing_support::SourceDir() / "content");
    auto& scenes = tw.world.Service<eng::SceneManager>();
    ASSERT_TRUE(scenes.ConfigureFromBuildFile(registry, testing_support::SourceDir() / "content"));
    ASSERT_TRUE(scenes.LoadScene(0));

    // Stays at -1 until the window is seen. The limit of 2000 frames turns a start that never gets
    // there into a failure at the assertion below instead of an endless loop.
    int privacyAt = -1;
    for (int frame = 1; frame <= 2000 && privacyAt < 0; ++frame) {
        Frames(1);
        const std::vector<std::string> visible = VisibleUiNodes(tree);
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        // Must come before the check for strays, which allows no other root here and would report
        // the privacy window itself.
        if (AnyUnder(visible, kPrivacyWindow)) {
            privacyAt = frame;
            break;
        }
        EXPECT_EQ(Strays(visible, {}), std::vector<std::string>{});
        // The screen is up from the loader's first frame on: something is always drawn.
        EXPECT_TRUE(AnyUnder(visible, kLoadingScreen));
        NoteHidden(visible);
    }
    ASSERT_GT(privacyAt, 0) << "the privacy window never showed";
    // The start-up did put windows and the heads-up display into the tree meanwhile: the screen hid them.
    EXPECT_FALSE(hiddenUnderIt.empty());

    // The privacy window stays over the loading screen, which stays up behind it until the policy is
    // accepted.
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        const std::vector<std::string> visible = VisibleUiNodes(tree);
        SCOPED_TRACE(::testing::Message() << "frame " << privacyAt + frame + 1);
        EXPECT_EQ(Strays(visible, {kPrivacyWindow}), std::vector<std::string>{});
        EXPECT_TRUE(AnyUnder(visible, kLoadingScreen));
        EXPECT_TRUE(AnyUnder(visible, kPrivacyWindow + "/acceptButton"));
    }
    // The click already runs one frame and the next line adds another, so the loading screen has
    // two frames to go and the next window to appear.
    Click("PrivacyPolicyWindow/acceptButton");
    Frames(1);
    const std::vector<std::string> visible = VisibleUiNodes(tree);
    EXPECT_FALSE(AnyUnder(visible, kLoadingScreen));
    EXPECT_FALSE(game::MainLoadingScreenSystem::Instance()->IsShown());
    EXPECT_TRUE(AnyUnder(visible, kWindows + "MiniTutorWindow"));
}

TEST_F(LoadingCoverFixture, TheRoomSwitchShowsOnlyTheLoadingScreenWhileItIsUp) {
    LoadScene();
    RunStartUp();
    PassStartGates();
    Frames(30);
    auto* modes = game->GetGameplaySwitchingSystem();
    ASSERT_EQ(modes->ActiveGameplayType(), game::GameplayType::OverWater);
    // These two assertions give the loop below its meaning: had nothing been visible or pressable
    // before the switch, finding nothing during it would prove nothing.
    ASSERT_FALSE(Strays(VisibleUiNodes(tree), {}).empty()) << "the heads-up display shows before the switch";
    ASSERT_TRUE(AnyPressReachesAWidget(tree));
    // No frame runs between this call and the checks of the label and the bar, so the switch must
    // set its progress at once.
    modes->SwitchTo(game::GameplayType::Room, false);
    auto* loading = game::MainLoadingScreenSystem::Instance();
    // Half way, in the label and in the bar.
    EXPECT_EQ(loading->PercentLabel()->Text(), "50%");
    const auto* fill = tw.world.Find("LoadingScreen/Root/Bar/Fill")->GetComponent<eng::Image>();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    int framesUp = 0;
    // The first pass checks the state right after the switch, before any frame has run. The limit
    // of 120 keeps a screen that never closes from hanging the test.
    for (int frame = 0; frame < 120 && loading->IsShown(); ++frame) {
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        const std::vector<std::string> visible = VisibleUiNodes(tree);
        EXPECT_EQ(Strays(visible, {}), std::vector<std::string>{});
        // Nothing the player cannot see takes a press.
        EXPECT_FALSE(AnyPressReachesAWidget(tree));
        NoteHidden(visible);
        ++framesUp;
        Frames(1);
    }
    // Guards against a screen that closes at once, which would leave the loop with hardly a frame
    // to check.
    EXPECT_GT(framesUp, 30);
    EXPECT_FALSE(hiddenUnderIt.empty());
    EXPECT_EQ(modes->ActiveGameplayType(), game::GameplayType::Room);
    EXPECT_FALSE(Strays(VisibleUiNodes(tree), {}).empty()) << "the heads-up display is back after the switch";
}

}  // namespace
