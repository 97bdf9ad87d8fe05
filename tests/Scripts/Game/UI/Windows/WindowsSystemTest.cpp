/*
 * Checks how the window registry and the base window open, stack and close windows, and what that
 * does to the player's control and the gameplay pause. Most tests build probe windows under the
 * registry's own object and register them there, so that they take the same paths as the game's
 * windows. The probes write their steps into a list held by the fixture, and the registry's events
 * go into a second list, so both the order and the number of calls can be compared. Each test
 * begins with the scene started and the windows closed.
 */
#include "Scripts/Game/UI/Windows/WindowsSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/Screens/ScreensSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BaseWindow.h"
#include "Scripts/Game/UI/Windows/ConformationWindow.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace {

// A window that writes down each of its steps.
class ProbeWindow : public game::BaseWindow {
    ENG_COMPONENT("ProbeWindow")

public:
    // Points to the fixture's list and is not owned; while it is null nothing is noted.
    std::vector<std::string>* steps = nullptr;
    // Fills the base window's own fields. AddWindow calls it before InitWindow, so the
    // registration already finds the buttons, the sound and the pause flag.
    void Configure(game::GameButton* close, game::GameButton* missClick, eng::AudioClip* sound, bool pauses) {
        _closeButton = close;
        _missClickButton = missClick;
        _openWindowSound = sound;
        _pausesGameplay = pauses;
    }
    // A lasting setting of the window, apart from LockClosingByEscape, which tests set and lift on
    // top of it.
    void SetEscapeAllowed(bool allowed) { _canCloseByEscapeButton = allowed; }

protected:
    void Note(const char* step) {
        if (steps) steps->push_back(step);
    }
    void OnInit(game::Game&) override { Note("init"); }
    void OnShow() override { Note("show"); }
    void OnSubscribe() override { Note("subscribe"); }
    void OnUnsubscribe() override { Note("unsubscribe"); }
    void OnClose() override { Note("close"); }
    // Noted after "close" on an ordinary close and left out on a forced one, which is how tests
    // tell the two apart.
    void OnOrdinaryClose() override { Note("ordinary close"); }
};

// Gives each test a started scene with no window open, and the helpers that add probe windows and
// buttons to it.
struct WindowsFixture : testing_support::GameFixture {
    game::WindowsSystem* windows = nullptr;
    game::GameInput* input = nullptr;
    eng::UiTree* tree = nullptr;
    std::vector<std::string> steps;
    std::vector<std::string> registryEvents;

    void SetUp() override {
        LoadScene();
        RunStartUp();
        windows = game->GetUI()->GetWindowsSystem();
        input = game->GetInput();
        tree = &tw.world.Service<eng::UiTree>();
        // A first start leaves the privacy window open. It is forced shut so that it does not
        // count as an open window in the tests.
        windows->ForceCloseAllWindows();
        // The privacy window closed here would have taken the loading screen down on its acceptance.
        game::MainLoadingScreenSystem::Instance()->HideLoadingScreen();
        // Events are written down by object name in the order they are raised, for example "opened
        // First".
        windows->WindowOpenedEvent.Add(
            [this](game::BaseWindow* w) { registryEvents.push_back("opened " + Name(w)); });
        windows->WindowClosedEvent.Add(
            [this](game::BaseWindow* w) { registryEvents.push_back("closed " + Name(w)); });
    }
    static std::string Name(game::BaseWindow* window) { return window->Object().Name(); }

    game::GameButton& AddButton(eng::SceneObject& parent, const char* name, eng::Vector2 size) {
        eng::SceneObject& object = tw.world.CreateObject(name, &parent);
        auto& rect = object.AddComponent<eng::RectTransform>();
        rect.SetSizeDelta(size);
        object.AddComponent<eng::Image>();
        return object.AddComponent<game::GameButton>();
    }
    // A full-screen window under the registry's object, registered as the registry does it.
    ProbeWindow& AddWindow(const char* name, bool pauses = false, eng::AudioClip* sound = nullptr) {
        eng::SceneObject& object = tw.world.CreateObject(name, &windows->Object());
        auto& rect = object.AddComponent<eng::RectTransform>();
        // Anchors from 0 to 1 with a size delta of zero stretch the window over its whole parent.
        rect.SetAnchors(eng::Vector2(0.0f), eng::Vector2(1.0f));
        rect.SetSizeDelta(eng::Vector2(0.0f));
        // Created before the close button, so that it lies under it as the earlier sibling. The
        // other way round, its 3000 by 3000 area would cover the 80 by 80 button.
        game::GameButton& missClick = AddButton(object, "missClickButton", {3000, 3000});
        game::GameButton& close = AddButton(object, "closeButton", {80, 80});
        auto& window = object.AddComponent<ProbeWindow>();
        // Set before InitWindow, so the "init" step is noted as well; tests that compare steps
        // clear the list first.
        window.steps = &steps;
        window.Configure(&close, &missClick, sound, pauses);
        // Comes last, when the buttons exist and the fields are set.
        windows->InitWindow(&window, *game);
        return window;
    }
    void PressEscape() {
        tw.world.Service<eng::Input>().KeyDown(eng::Key::Escape);
        Frames(1);
        tw.world.Service<eng::Input>().KeyUp(eng::Key::Escape);
        Frames(1);
    }
    // Gives the screens system an active screen, on which the return of player control depends
    // once the last window closes.
    void ActivateDisplay() {
        auto* screen = game->GetUI()->GetMainGameplayScreen();
        screen->Show();
    }
};

TEST_F(WindowsFixture, RegistryHoldsEveryWindowInTheFixedOrder) {
    const std::vector<std::string> table = {"InventoryWindow",
                                            "SettingsWindow",
                                            "ItemRewardWindow",
                                            "BeaconWindow",
                                            "BuyUpgradeWindow",
                                            "CharacterWindow",
                                            "ConformationWindow",
                                            "CraftWindow",
                                            "DeadLostItemsWindow",
                                            "FactoryWindow",
                                            "FactorySlotSpeedUpWindow",
                                            "YouDiedWindow",
                                            "BuyKeysWindow",
                                            "BoostersWindow",
                                            "WikiWindow",
                                            "PrivacyPolicyWindow",
                                            "OurGamesWindow",
                                            "MessageWindow",
                                            "RandomAdsWindow",
                                            "MiniTutorWindow",
                                            "PrerollAdWindow",
                                            "PreRegistrationPromotionWindow",
                                            "RateUsWindow",
                                            "CrossPromoAdsWindow"};
    std::vector<std::string> types;
    std::vector<std::string> objects;
    // Walks the registry once and collects the type names and the object names side by side.
    for (game::BaseWindow* window : windows->AllWindows()) {
        types.emplace_back(window->TypeName());
        objects.push_back(window->Object().Name());
        EXPECT_FALSE(window->IsShowing()) << window->TypeName();
    }
    // One table serves both checks: each window's object bears the name of its type, and the scene
    // paths used by the tests rely on that.
    EXPECT_EQ(types, table);
    EXPECT_EQ(objects, table);
    // Exactly the five that stop the gameplay.
    std::vector<std::string> pausing;
    for (game::BaseWindow* window : windows->AllWindows())
        if (window->PausesGameplay()) pausing.emplace_back(window->TypeName());
    EXPECT_EQ(pausing, (std::vector<std::string>{"CharacterWindow", "BuyKeysWindow", "RandomAdsWindow",
                                                 "MiniTutorWindow", "PrerollAdWindow"}));
}

TEST_F(WindowsFixture, ShowingTwiceSubscribesOnceAndOneCloseUndoesIt) {
    // A clip from the scene, so that the recorded voices can be picked out by its name.
    auto* sound = tw.world.Find("Game/AudioSystem/Clips/Congrats")->GetComponent<eng::AudioClip>();
    ProbeWindow& window = AddWindow("Probe", false, sound);
    int opened = 0;
    int closed = 0;
    window.OpenedEvent.Add([&](game::BaseWindow*) { ++opened; });
    window.ClosedEvent.Add([&](game::BaseWindow*) { ++closed; });
    auto& recorder = tw.world.Service<eng::Audio>().Recorder();
    // Cleared after the window is added, so that earlier sounds and the "init" step stay out of
    // the counts.
    recorder.Clear();
    steps.clear();

    window.Show();
    window.Show();
    Frames(1);
    // The second Show runs OnShow, the event and the sound again but does not subscribe again.
    // That is why a single Close is enough to undo both.
    EXPECT_EQ(steps, (std::vector<std::string>{"subscribe", "show", "show"}));
    EXPECT_EQ(opened, 2);
    int congrats = 0;
    // The comparison adds 1 for a matching voice and 0 for another.
    for (const auto& voice : recorder.Voices()) congrats += voice.clip == "Congrats";
    EXPECT_EQ(congrats, 2);

    steps.clear();
    window.Close();
    // Unsubscribing comes first, so the handlers are gone before the closing steps run.
    EXPECT_EQ(steps, (std::vector<std::string>{"unsubscribe", "close", "ordinary close"}));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window.IsShowing());
}

TEST_F(WindowsFixture, ClosePathsFollowTheClosableFlagAndTheEscapeFlagAndLock) {
    enum class Path { CloseButton, MissClick, Escape, Close, TryClose, ForceClose };
    struct Case {
        const char* name;
        bool canBeClosed;
        bool escapeAllowed;
        bool locked;
        Path path;
        bool closes;
    };
    // The closable flag stops each path but ForceClose, while the Escape flag and the lock stop
    // the key alone. The last row shows the difference: the window is locked, yet its close button
    // still works.
    const Case cases[] = {
        {"close button", true, true, false, Path::CloseButton, true},
        {"miss-click area", true, true, false, Path::MissClick, true},
        {"escape", true, true, false, Path::Escape, true},
        {"close", true, true, false, Path::Close, true},
        {"try close", true, true, false, Path::TryClose, true},
        {"unclosable: close button", false, true, false, Path::CloseButton, false},
        {"unclosable: miss-click area", false, true, false, Path::MissClick, false},
        {"unclosable: escape", false, true, false, Path::Escape, false},
        {"unclosable: close", false, true, false, Path::Close, false},
        {"unclosable: try close", false, true, false, Path::TryClose, false},
        {"unclosable: force close", false, true, false, Path::ForceClose, true},
        {"no escape closing", true, false, false, Path::Escape, false},
        {"escape locked", true, true, true, Path::Escape, false},
        {"escape locked: the close button still closes", true, true, true, Path::CloseButton, true},
    };
    // One window serves all the rows, so each row has to put back what it changed.
    ProbeWindow& window = AddWindow("Probe");
    auto* close = tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/Probe/closeButton");
    auto* missClick = tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/Probe/missClickButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.SetCanBeClosed(c.canBeClosed);
        window.SetEscapeAllowed(c.escapeAllowed);
        if (c.locked) window.LockClosingByEscape();
        // Shown after the flags are set, so that the buttons below are checked in the state the
        // row asks for.
        window.Show();
        Frames(1);
        // The flag greys the two buttons out.
        EXPECT_EQ(close->GetComponent<game::GameButton>()->Interactable(), c.canBeClosed);
        EXPECT_EQ(missClick->GetComponent<game::GameButton>()->Interactable(), c.canBeClosed);
        eng::Vector2 point{0.0f};
        switch (c.path) {
            case Path::CloseButton:
            case Path::MissClick: {
                // A press is enough: the window goes when the finger touches the button.
                auto* node = c.path == Path::CloseButton ? close : missClick;
                // An unclosable window greys its buttons out and may offer no point to press. The
                // press is then left out, and the row still checks that the window stays open.
                if (tree->FindPressPoint(*node, point)) tw.world.Service<eng::Input>().PointerDown(0, point);
                Frames(1);
                tw.world.Service<eng::Input>().PointerUp(0, point);
                Frames(1);
                break;
            }
            case Path::Escape:
                PressEscape();
                break;
            case Path::Close:
                window.Close();
                break;
            case Path::TryClose:
                window.TryClose();
                break;
            case Path::ForceClose:
                window.ForceClose();
                break;
        }
        EXPECT_EQ(!window.IsShowing(), c.closes);
        // Undoes the row whatever its outcome. The lock matters most: the next row sets the two
        // flags itself but never lifts a lock, and ForceClose removes a window that was meant to
        // stay.
        window.UnlockClosingByEscape();
        window.SetCanBeClosed(true);
        window.ForceClose();
    }
}

TEST_F(WindowsFixture, PlayerControlComesBackWithTheLastWindowOnlyWhileAScreenIsUp) {
    ProbeWindow& first = AddWindow("First");
    ProbeWindow& second = AddWindow("Second");
    // No screen yet (the privacy-policy gate at a first start): closing the last window leaves control off.
    ASSERT_EQ(game->GetUI()->GetScreensSystem()->ActiveScreen(), nullptr);
    // Without a screen the first window opens and closes, and control is off both times.
    first.Show();
    EXPECT_FALSE(input->IsPlayerControlActive());
    first.Close();
    EXPECT_FALSE(input->IsPlayerControlActive());

    ActivateDisplay();
    // Control was still off after the first part, so it is switched on to give the windows
    // something to take away.
    input->ChangePlayerControlActivity(true);
    first.Show();
    second.Show();
    EXPECT_FALSE(input->IsPlayerControlActive());
    // The window opened first goes first here: control waits for the last open window, whatever
    // the order of closing.
    first.Close();
    EXPECT_FALSE(input->IsPlayerControlActive());
    second.Close();
    EXPECT_TRUE(input->IsPlayerControlActive());
    EXPECT_EQ(registryEvents, (std::vector<std::string>{"opened First", "closed First", "opened First",
                                                        "opened Second", "closed First", "closed Second"}));
}

TEST_F(WindowsFixture, ForceCloseAllLeavesControlAndRaisesNoCloseAndSkipsOrdinaryCloseEffects) {
    ActivateDisplay();
    ProbeWindow& window = AddWindow("Probe");
    int closed = 0;
    window.ClosedEvent.Add([&](game::BaseWindow*) { ++closed; });
    window.Show();
    // Cleared after Show, so the lists hold just what the forced close causes.
    registryEvents.clear();
    steps.clear();
    windows->ForceCloseAllWindows();
    EXPECT_FALSE(window.IsShowing());
    // "ordinary close" is missing: work placed in that hook does not run when all windows are
    // forced shut.
    EXPECT_EQ(steps, (std::vector<std::string>{"unsubscribe", "close"}));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(registryEvents.empty());
    // A screen is up, so closing the last window in the ordinary way would have given control
    // back. After a forced close the caller has to do that.
    EXPECT_FALSE(input->IsPlayerControlActive());
    EXPECT_FALSE(windows->IsWindowShowing());
}

TEST_F(WindowsFixture, APausingWindowPausesOnceWhileOpenWhateverItsShows) {
    // The start gates hold pauses of their own; they must be gone, or the checks below could not
    // tell whose pause is left.
    PassStartGates();
    ASSERT_FALSE(game->IsGameplayPaused());
    ProbeWindow& window = AddWindow("Pausing", true);
    window.Show();
    window.Show();
    EXPECT_TRUE(game->IsGameplayPaused());
    // Two shows took one pause, so one close has to release it.
    window.Close();
    EXPECT_FALSE(game->IsGameplayPaused());
    // A close of the closed window gives back nothing more: an outside pause stays.
    game->PauseGameplay();
    // Both ways of closing are tried on the closed window. If either released a pause again, the
    // one taken just above would be lost.
    window.Close();
    window.ForceClose();
    EXPECT_TRUE(game->IsGameplayPaused());
    game->UnPauseGameplay();
    // The forced close raises no event, but it still has to return the pause the window took.
    window.Show();
    windows->ForceCloseAllWindows();
    EXPECT_FALSE(game->IsGameplayPaused());
}

TEST_F(WindowsFixture, EscapeClosesOnlyTheTopMostWindowThatAllowsIt) {
    ProbeWindow& bottom = AddWindow("Bottom");
    ProbeWindow& top = AddWindow("Top");
    bottom.Show();
    top.Show();
    // One press closes one window: the top one goes and the bottom one waits for the next press.
    PressEscape();
    EXPECT_TRUE(bottom.IsShowing());
    EXPECT_FALSE(top.IsShowing());
    PressEscape();
    EXPECT_FALSE(bottom.IsShowing());

    // Shown again, the bottom one comes to the top.
    top.Show();
    bottom.Show();
    PressEscape();
    EXPECT_FALSE(bottom.IsShowing());
    EXPECT_TRUE(top.IsShowing());

    // A top window locked against Escape (a buy-upgrade over its source works the other way round) leaves
    // the key to the one under it.
    bottom.Show();
    top.Show();
    // The lock is set while the window is already open, and it takes effect on the next press.
    top.LockClosingByEscape();
    PressEscape();
    EXPECT_TRUE(top.IsShowing());
    EXPECT_FALSE(bottom.IsShowing());
}

TEST_F(WindowsFixture, AWindowShownLaterIsDrawnAboveTheOnesBefore) {
    ProbeWindow& first = AddWindow("First");
    ProbeWindow& second = AddWindow("Second");
    // The hit in the middle of the screen is likely a child such as the miss-click button, so the
    // search climbs the parents to the window that owns it. An empty name means that no probe
    // window was hit.
    auto ownerAtCentre = [&]() -> std::string {
        eng::SceneObject* hit = tree->HitTest(tree->ScreenSize() * 0.5f);
        for (eng::SceneObject* node = hit; node; node = node->Parent())
            if (node->GetComponent<ProbeWindow>()) return node->Name();
        return "";
    };
    // Shown against the order of creation: First was created earlier, so it can lie on top only
    // because it was shown later.
    second.Show();
    first.Show();
    EXPECT_EQ(ownerAtCentre(), "First");
    second.Show();
    EXPECT_EQ(ownerAtCentre(), "Second");
}

TEST_F(WindowsFixture, TheConfirmationClosesBeforeItsActionRuns) {
    game::ConformationWindow* confirmation = windows->GetConformationWindow();
    bool closedWhenRun = false;
    int runs = 0;
    confirmation->Show("Message/Confirm Reset Progress?", [&] {
        ++runs;
        // Read inside the action itself; a check after the frame could not tell which of the two
        // came first.
        closedWhenRun = !confirmation->IsShowing();
    });
    Frames(1);
    auto* yes =
        tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/ConformationWindow/panel/confirmButton");
    eng::Vector2 point{0.0f};
    ASSERT_TRUE(tree->FindPressPoint(*yes, point));
    // Down and up are both sent before the one frame that follows, and the action must still run
    // exactly once.
    tw.world.Service<eng::Input>().PointerDown(0, point);
    tw.world.Service<eng::Input>().PointerUp(0, point);
    Frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(closedWhenRun);

    // Cancel closes without the action.
    confirmation->Show("Message/Confirm Reset Progress?", [&] { ++runs; });
    Frames(1);
    auto* no = tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/ConformationWindow/panel/cancelButton");
    ASSERT_TRUE(tree->FindPressPoint(*no, point));
    tw.world.Service<eng::Input>().PointerDown(0, point);
    tw.world.Service<eng::Input>().PointerUp(0, point);
    Frames(1);
    // Still 1 from the first part: cancelling ran neither the new action nor the one given to the
    // earlier Show.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(confirmation->IsShowing());
}

}  // namespace
