/*
 * Drives the main gameplay screen through the real game and checks which controls it shows and how
 * it handles held input and shortcuts. The fixture runs the start-up and passes the gates, and its
 * helpers then change the mode, hand out items and read whether a control is active. Input goes in
 * through the engine's pointer and key service, and its effect is read from the input reader or
 * the windows. Within a test the game keeps running, so items given and modes reached carry over
 * from one step to the next.
 */
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Input/InputReader.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Screens/ScreensSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/SettingsWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/input/Input.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace {

using game::GameplayType;

// Ends in a slash so that a control's name can be appended directly.
constexpr const char* kScreen = "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/";

struct DisplayFixture : testing_support::GameFixture {
    game::MainGameplayScreen* screen = nullptr;
    game::GameplaySwitchingSystem* modes = nullptr;

    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        Frames(2);
        screen = game->GetUI()->GetMainGameplayScreen();
        modes = game->GetGameplaySwitchingSystem();
    }
    // The home room may come a few frames later, after the advertisement at the base.
    void SwitchTo(GameplayType mode) {
        // A mode that is already active is not asked for again. Otherwise the request is made once
        // and the loop below only waits, stopping as soon as the mode arrives and giving up after
        // 600 frames.
        if (modes->ActiveGameplayType() != mode) modes->SwitchTo(mode, false);
        for (int i = 0; i < 600 && modes->ActiveGameplayType() != mode; ++i) Frames(1);
        ASSERT_EQ(modes->ActiveGameplayType(), mode);
        // One more frame after the mode has changed lets the display catch up before a test reads
        // it.
        Frames(1);
    }
    // Reads the control's own active flag, which says nothing about whether its parents are
    // active.
    bool Shown(const std::string& name) { return tw.world.Find(kScreen + name)->ActiveSelf(); }
    void Give(const char* item) {
        const eng::ItemDefinition* definition = tw.world.Service<eng::ItemRegistry>().FindItem(item);
        ASSERT_NE(definition, nullptr) << item;
        // Adds a single piece through the player's inventory, and the assertion fails if the
        // inventory does not take it.
        ASSERT_TRUE(game->GetPlayer()->Inventory()->TryAddItemToInventory({definition, 1}, false));
    }
};

TEST_F(DisplayFixture, ControlsFollowTheModeAndTheHeldItems) {
    struct Case {
        const char* name;
        GameplayType mode;
        const char* item;  // given before the switch, or nullptr
        bool swimUp, dive, flashlight, glider, gliderEnergy, stunGun, run;
    };
    // The rows depend on their order, as nothing is taken away between them. The glider from the
    // second row is still held under water, and the last row gives nothing yet expects both the
    // glider and the stun gun.
    const Case cases[] = {
        {"over water, empty-handed", GameplayType::OverWater, nullptr, false, true, true, false, false, false,
         true},
        {"a glider over water", GameplayType::OverWater, "Glider", false, true, true, true, true, false,
         true},
        {"under water with a glider and a stun gun", GameplayType::UnderWater, "StunGun", true, false, true,
         true, true, true, true},
        // In the home room the gear buttons go, the energy views keep what the inventory says.
        {"the home room", GameplayType::Room, nullptr, false, false, false, false, true, false, false},
        {"back over water", GameplayType::OverWater, nullptr, false, true, true, true, true, true, true},
    };
    ASSERT_EQ(game->GetUI()->GetScreensSystem()->ActiveScreen(), screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.item) Give(c.item);
        SwitchTo(c.mode);
        EXPECT_EQ(Shown("goOverWaterButton"), c.swimUp);
        EXPECT_EQ(Shown("goUnderWaterButton"), c.dive);
        EXPECT_EQ(Shown("flashlightButton"), c.flashlight);
        EXPECT_EQ(Shown("gliderButton"), c.glider);
        EXPECT_EQ(Shown("gliderEnergyInfoView"), c.gliderEnergy);
        EXPECT_EQ(Shown("stunGunButton"), c.stunGun);
        EXPECT_EQ(Shown("runButton"), c.run);
        // No row hands out a flashlight, so its energy view stays hidden even where the flashlight
        // button is shown.
        EXPECT_FALSE(Shown("flashlightEnergyInfoView"));
    }
}

TEST_F(DisplayFixture, AnItemPickedUpShowsItsButtonAtOnce) {
    ASSERT_FALSE(Shown("gliderButton"));
    // No frame runs between giving the item and the checks, so the display has to react to the
    // inventory change itself and not on a later update.
    Give("Glider");
    EXPECT_TRUE(Shown("gliderButton"));
    EXPECT_TRUE(Shown("gliderEnergyInfoView"));
    Give("Flashlight");
    EXPECT_TRUE(Shown("flashlightEnergyInfoView"));
}

TEST_F(DisplayFixture, RunHeldIntoTheHomeRoomIsLetGoAndSwimUpIsLetGoOnSurfacing) {
    auto& tree = tw.world.Service<eng::UiTree>();
    auto& pointers = tw.world.Service<eng::Input>();
    auto* reader = game->GetInput()->GetInputReader();
    eng::Vector2 point{0.0f};
    // Asks for a point where a press really reaches the button, so the test does not rely on its
    // position on the screen.
    ASSERT_TRUE(tree.FindPressPoint(*tw.world.Find(std::string(kScreen) + "runButton"), point));
    pointers.PointerDown(0, point);
    Frames(2);
    EXPECT_TRUE(reader->Run());
    // The pointer is still down during the switch, so the check that follows shows that the change
    // of mode ends the run and not a release by the player.
    SwitchTo(GameplayType::Room);
    EXPECT_FALSE(reader->Run());
    // The second half uses the same pointer again, so it has to be lifted before it can be pressed
    // on another button.
    pointers.PointerUp(0, point);
    Frames(1);

    SwitchTo(GameplayType::OverWater);
    SwitchTo(GameplayType::UnderWater);
    ASSERT_TRUE(tree.FindPressPoint(*tw.world.Find(std::string(kScreen) + "goOverWaterButton"), point));
    pointers.PointerDown(0, point);
    Frames(2);
    EXPECT_TRUE(reader->MovingUp());
    SwitchTo(GameplayType::OverWater);
    EXPECT_FALSE(reader->MovingUp());
    pointers.PointerUp(0, point);
}

TEST_F(DisplayFixture, AWindowShortcutDoesNothingWhileAWindowIsOpen) {
    auto& keys = tw.world.Service<eng::Input>();
    game::WindowsSystem* windows = game->GetUI()->GetWindowsSystem();
    // Press and release get a frame each, so the game can see both changes and the key is up again
    // before the next tap.
    auto tap = [&](eng::Key key) {
        keys.KeyDown(key);
        Frames(1);
        keys.KeyUp(key);
        Frames(1);
    };
    tap(eng::Key::I);
    EXPECT_TRUE(windows->GetInventoryWindow()->IsShowing());
    tap(eng::Key::Tab);
    EXPECT_FALSE(windows->GetSettingsWindow()->IsShowing());
    windows->GetInventoryWindow()->Close();
    // The same key now opens the settings, which shows that the earlier tap was ignored because of
    // the open window and not because the key does nothing.
    tap(eng::Key::Tab);
    EXPECT_TRUE(windows->GetSettingsWindow()->IsShowing());
}

TEST_F(DisplayFixture, LeavingAndComingBackListensOnce) {
    auto& keys = tw.world.Service<eng::Input>();
    game::ScreensSystem* screens = game->GetUI()->GetScreensSystem();
    // Each activation may attach listeners again. If leaving did not detach them, two rounds would
    // leave extra ones behind, and a single key press could be handled more than once.
    screens->DeactivateScreen(screen);
    screens->ActivateScreen(screen);
    screens->DeactivateScreen(screen);
    screens->ActivateScreen(screen);
    int opened = 0;
    // Counts every window that opens from here on, so a second window of another kind would be
    // noticed as well.
    game->GetUI()->GetWindowsSystem()->WindowOpenedEvent.Add([&](game::BaseWindow*) { ++opened; });
    keys.KeyDown(eng::Key::I);
    Frames(1);
    keys.KeyUp(eng::Key::I);
    Frames(1);
    EXPECT_EQ(opened, 1);
}

}  // namespace
