/*
 * Checks how the flashlight and glider switch on, burn energy and go out, using GoogleTest cases
 * on a running game from the gear fixture. A case hands the player an item, sets its energy and
 * its use per minute, and switches it on. It then calls PerSecondProcess by hand, one call
 * standing for one second, and reads back the energy, the lamps on the two player bodies, the
 * toasts and the log. Energy belongs to the player per usable type, so it can be set without the
 * item being held.
 */
#include "Scripts/Game/Flashlight/FlashlightSystem.h"

#include <gtest/gtest.h>

#include "Scripts/Game/Flashlight/Flashlight.h"
#include "Scripts/Game/Glider/Glider.h"
#include "Scripts/Game/Glider/GliderSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "engine/core/Log.h"
#include "engine/render/AdditionalLight.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GearFixture.h"

namespace {

using game::GameplayType;
using game::ItemUsableType;
using game::ParameterType;

struct FlashlightTest : testing_support::GearFixture {
    // Both pointers are borrowed from the game and looked up again for each test; nothing here
    // deletes them.
    game::FlashlightSystem* flashlight = nullptr;
    game::GliderSystem* glider = nullptr;
    void SetUp() override {
        // The base set-up has to run first, because the lookups below go through the game it
        // prepares.
        GearFixture::SetUp();
        flashlight = game->GetFlashlightSystem();
        glider = game->GetGliderSystem();
    }
    bool LampsShowing() const {
        auto* bodies = game->GetPlayerCharacterSystem();
        return bodies->OverWaterCharacter()->GetFlashlight()->IsShowing() &&
               bodies->UnderWaterCharacter()->GetFlashlight()->IsShowing();
    }
    // Not the opposite of LampsShowing: with one body's lamp on and the other's off, both helpers
    // return false.
    bool LampsHidden() const {
        auto* bodies = game->GetPlayerCharacterSystem();
        return !bodies->OverWaterCharacter()->GetFlashlight()->IsShowing() &&
               !bodies->UnderWaterCharacter()->GetFlashlight()->IsShowing();
    }
    // A running count, so a test either compares it with an earlier reading or calls ClearHeard
    // first.
    int Toasts() { return Heard("ShortMessage"); }
};

// A second is paid for in full or not at all. From 2.5 the ticks leave 1.5 and 0.5; the third
// finds less than 1, puts the light out and leaves the 0.5 unspent. From 3.0 the third tick
// reaches 0 with the light still on, and only the fourth puts it out.
TEST_F(FlashlightTest, SixtyAMinuteDrainsOneASecondAndGoesOutOnTheFirstSecondBelowOne) {
    ASSERT_TRUE(Give("Flashlight"));
    SetEnergyUse("Flashlight", 60.0f);
    struct Case {
        float start;
        int seconds;
        float energy;
        bool lit;
    };
    const Case cases[] = {
        {3.0f, 1, 2.0f, true},  {3.0f, 3, 0.0f, true}, {3.0f, 4, 0.0f, false},   {2.5f, 2, 0.5f, true},
        {2.5f, 3, 0.5f, false}, {1.0f, 1, 0.0f, true}, {100.0f, 5, 95.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " for " << c.seconds << " s");
        SetEnergy(ItemUsableType::Flashlight, c.start);
        flashlight->ShowFlashlight();
        ASSERT_TRUE(flashlight->IsFlashlightShowing());
        for (int i = 0; i < c.seconds; ++i) flashlight->PerSecondProcess();
        EXPECT_NEAR(player->GetItemEnergyAmount(ItemUsableType::Flashlight), c.energy, 1e-4f);
        EXPECT_EQ(flashlight->IsFlashlightShowing(), c.lit);
        EXPECT_EQ(LampsShowing(), c.lit);
        // Switches off between cases, so that each one starts from a dark lamp with its own
        // energy.
        flashlight->HideFlashlight();
    }
}

// The first case has plenty of energy but no item, so its refusal can only come from the missing
// flashlight. The other two sit on either side of the limit: 0.99 is refused and exactly 1.0 is
// enough.
TEST_F(FlashlightTest, SwitchingOnNeedsTheItemAndEnergyForOneSecond) {
    SetEnergyUse("Flashlight", 60.0f);
    struct Case {
        const char* name;
        bool held;
        float energy;
        bool lit;
    };
    const Case cases[] = {
        {"no flashlight", false, 100.0f, false},
        {"just below a second", true, 0.99f, false},
        {"exactly a second", true, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.held) ASSERT_TRUE(Give("Flashlight"));
        SetEnergy(ItemUsableType::Flashlight, c.energy);
        const int toasts = Toasts();
        int events = 0;
        eng::EventHandle handle = flashlight->FlashlightActivityChangedEvent.Add([&] { ++events; });
        flashlight->ShowFlashlight();
        // Unsubscribes before HideFlashlight so that switching off can't add to the count, and
        // before the captured local goes out of scope.
        flashlight->FlashlightActivityChangedEvent.Remove(&handle);
        EXPECT_EQ(flashlight->IsFlashlightShowing(), c.lit);
        EXPECT_EQ(events, c.lit ? 1 : 0);
        EXPECT_EQ(Toasts(), toasts + (c.lit ? 0 : 1));
        flashlight->HideFlashlight();
        if (c.held) Take("Flashlight");
    }
}

TEST_F(FlashlightTest, TheNoFlashlightSoundPlaysAtMostOnceInFourSecondsButTheToastEveryTime) {
    Frames(64 * 4);  // past the first four seconds of game time
    ClearHeard();
    flashlight->ShowFlashlight();
    Frames(64 * 2);
    flashlight->ShowFlashlight();
    EXPECT_EQ(Heard("NoFlashlight"), 1);
    EXPECT_EQ(Toasts(), 2);
    // Four seconds after the first attempt but only two after the second. The sound plays again,
    // so a silent attempt doesn't restart the wait.
    Frames(64 * 2);
    flashlight->ShowFlashlight();
    EXPECT_EQ(Heard("NoFlashlight"), 2);
    EXPECT_EQ(Toasts(), 3);
}

TEST_F(FlashlightTest, TheHomeRoomKeepsTheLightLitWithoutDrainAndLeavingDrainsAgain) {
    ASSERT_TRUE(Give("Flashlight"));
    SetEnergyUse("Flashlight", 60.0f);
    SetEnergy(ItemUsableType::Flashlight, 10.0f);
    flashlight->ShowFlashlight();
    SwitchTo(GameplayType::Room);
    // At one unit a second these three ticks would leave 7 of the 10 if the room didn't stop the
    // drain.
    for (int i = 0; i < 3; ++i) flashlight->PerSecondProcess();
    EXPECT_TRUE(flashlight->IsFlashlightShowing());
    EXPECT_FLOAT_EQ(player->GetItemEnergyAmount(ItemUsableType::Flashlight), 10.0f);
    SwitchTo(GameplayType::UnderWater);
    flashlight->PerSecondProcess();
    EXPECT_NEAR(player->GetItemEnergyAmount(ItemUsableType::Flashlight), 9.0f, 1e-4f);
    EXPECT_TRUE(LampsShowing());
}

TEST_F(FlashlightTest, LosingTheFlashlightWhileLitPutsItOutWithTheErrorLine) {
    ASSERT_TRUE(Give("Flashlight"));
    flashlight->ShowFlashlight();
    Take("Flashlight");
    flashlight->PerSecondProcess();
    EXPECT_FALSE(flashlight->IsFlashlightShowing());
    EXPECT_TRUE(LampsHidden());
    // The message is matched as text, so rewording it in the flashlight code means changing it
    // here too.
    EXPECT_TRUE(
        log.Contains("Not flashlight in inventory. We shouldn't have ended up on this line of code."));
}

TEST_F(FlashlightTest, TheDiversLampIsASpotLightAlongTheView) {
    auto* diver = game->GetPlayerCharacterSystem()->UnderWaterCharacter();
    auto* light = diver->GetFlashlight()->Object().GetComponent<eng::AdditionalLight>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Type(), eng::AdditionalLightType::Spot);
    // Hanging the lamp under the camera transform is what makes the beam turn with the diver's
    // view.
    EXPECT_EQ(diver->GetFlashlight()->Object().Parent(), diver->CachedCameraTransform());
    EXPECT_TRUE(LampsHidden());  // off after a start
}

TEST_F(FlashlightTest, TheGliderAddsItsMoveSpeedWhileActiveAndDrainsLikeTheFlashlight) {
    const float base = player->GetParameterValue(ParameterType::SwimSpeed);
    glider->ActivateGlider();
    EXPECT_FALSE(glider->IsGliderActive());  // none held
    ASSERT_TRUE(Give("Glider"));
    SetEnergyUse("Glider", 60.0f);
    SetEnergy(ItemUsableType::Glider, 2.0f);
    glider->ActivateGlider();
    ASSERT_TRUE(glider->IsGliderActive());
    EXPECT_FLOAT_EQ(player->GetParameterValue(ParameterType::SwimSpeed), base + 3.0f);
    EXPECT_TRUE(game->GetPlayerCharacterSystem()->OverWaterCharacter()->GetGlider()->IsShowing());
    // Two units pay for two ticks, 2 to 1 to 0, and the glider is still active at zero.
    glider->PerSecondProcess();
    glider->PerSecondProcess();
    EXPECT_TRUE(glider->IsGliderActive());
    glider->PerSecondProcess();  // below one second's energy
    EXPECT_FALSE(glider->IsGliderActive());
    // The whole bonus must come off again, or swim speed would creep up with each use.
    EXPECT_FLOAT_EQ(player->GetParameterValue(ParameterType::SwimSpeed), base);
}

TEST_F(FlashlightTest, TheGlidersErrorPathsDeactivateIt) {
    const float base = player->GetParameterValue(ParameterType::SwimSpeed);
    // The item gone while active: the next recomputation finds no glider.
    ASSERT_TRUE(Give("Glider"));
    glider->ActivateGlider();
    ASSERT_TRUE(glider->IsGliderActive());
    Take("Glider");
    // This getter also changes state: finding no glider, it returns 0 and deactivates, so it has
    // to be called before the checks below.
    EXPECT_FLOAT_EQ(glider->GetGliderBonusSpeed(), 0.0f);
    EXPECT_FALSE(glider->IsGliderActive());
    EXPECT_TRUE(log.Contains("No Glider in inventory. Wrong state."));
    EXPECT_FLOAT_EQ(player->GetParameterValue(ParameterType::SwimSpeed), base);

    // A stun gun made to count as a glider stands for a glider without a move speed: the speed
    // recomputation that its own switch-on starts turns it off again.
    Item("StunGun").SetAttribute(eng::ItemAttribute::Enum("ItemUsableType", 8, "ItemUsableType"));
    // The real glider was taken away above, which leaves the stun gun as the item that activation
    // finds.
    ASSERT_TRUE(Give("StunGun"));
    glider->ActivateGlider();
    // No tick is needed here; the glider is already off when ActivateGlider returns.
    EXPECT_FALSE(glider->IsGliderActive());
    EXPECT_TRUE(log.Contains("Item not have swim speed parameter: StunGun"));
    EXPECT_FLOAT_EQ(player->GetParameterValue(ParameterType::SwimSpeed), base);
}

}  // namespace
