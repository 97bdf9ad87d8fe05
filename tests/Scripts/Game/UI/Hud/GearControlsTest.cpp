/*
 * Plays the game through its keys, buttons and systems, and checks what the main gameplay screen
 * and the player's body show in return. One fixture covers the flashlight, glider and stun gun: it
 * presses keys or clicks toggles, then compares the gear's own state with the toggle on the
 * screen. The other covers flying texts, which it reads back from the log, so the log has to be
 * cleared before the action under test. Both share the world, player and log that GearFixture sets
 * up, and time passes in them when Frames is called.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/Flashlight/FlashlightSystem.h"
#include "Scripts/Game/Glider/GliderSystem.h"
#include "Scripts/Game/PlayerCharacter/CharacterMovers.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GearFixture.h"

namespace {

using game::ItemUsableType;
using game::ParameterType;

constexpr const char* Screen = "Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen";

// The flashlight system and its toggle are looked up once per test, after the base SetUp has built
// the world. They are kept as plain pointers into that world, and the fixture does not own them.
struct GearControlsTest : testing_support::GearFixture {
    game::FlashlightSystem* flashlight = nullptr;
    game::ToggleButton* lightButton = nullptr;
    void SetUp() override {
        GearFixture::SetUp();
        flashlight = game->GetFlashlightSystem();
        lightButton =
            tw.world.Find(std::string(Screen) + "/flashlightButton")->GetComponent<game::ToggleButton>();
        ASSERT_NE(lightButton, nullptr);
    }
    // The key is held for one frame and then released for another, so the game gets to see both
    // the press and the release. Two taps of the same key in a row therefore count as two presses.
    void Tap(eng::Key key) {
        tw.world.Service<eng::Input>().KeyDown(key);
        Frames(1);
        tw.world.Service<eng::Input>().KeyUp(key);
        Frames(1);
    }
    eng::SceneObject* Control(const char* name) { return tw.world.Find(std::string(Screen) + "/" + name); }
};

TEST_F(GearControlsTest, FAndTheLightButtonSwitchTheFlashlightAndTheToggleFollowsIt) {
    // Without a flashlight the toggle stays off and the toast says why.
    Tap(eng::Key::F);
    EXPECT_FALSE(flashlight->IsFlashlightShowing());
    EXPECT_FALSE(lightButton->IsOn());
    EXPECT_EQ(Heard("ShortMessage"), 1);

    ASSERT_TRUE(Give("Flashlight"));
    Tap(eng::Key::F);
    EXPECT_TRUE(flashlight->IsFlashlightShowing());
    EXPECT_TRUE(lightButton->IsOn());
    // The same toggle works in both directions: the key has just switched the light on, so this
    // click has to switch it off.
    lightButton->Click();
    EXPECT_FALSE(flashlight->IsFlashlightShowing());
    EXPECT_FALSE(lightButton->IsOn());

    // A flashlight that goes out by itself puts the toggle off too.
    lightButton->Click();
    ASSERT_TRUE(lightButton->IsOn());
    // The energy is nearly zero but not zero, so the light is still on here and the next
    // per-second step uses up the rest. The step is called directly, which saves waiting for a
    // second of game time.
    SetEnergy(ItemUsableType::Flashlight, 0.001f);
    flashlight->PerSecondProcess();
    EXPECT_FALSE(lightButton->IsOn());
}

TEST_F(GearControlsTest, TheGliderAndStunGunButtonsShowWithTheirItemsAndTheirKeysAct) {
    EXPECT_FALSE(Control("gliderButton")->ActiveSelf());
    EXPECT_FALSE(Control("stunGunButton")->ActiveSelf());
    // Q without a stun gun does nothing and shows nothing.
    Tap(eng::Key::Q);
    // The log is checked as well as the toast, because this message would show that the key had
    // got as far as the shooting code without a gun.
    EXPECT_FALSE(log.Contains("Not stun gun in inventory. We shouldn't have ended up on this line of code."));
    EXPECT_EQ(Heard("ShortMessage"), 0);

    ASSERT_TRUE(Give("Glider"));
    ASSERT_TRUE(Give("StunGun"));
    EXPECT_TRUE(Control("gliderButton")->ActiveSelf());
    EXPECT_TRUE(Control("stunGunButton")->ActiveSelf());
    EXPECT_TRUE(Control("gliderEnergyInfoView")->ActiveSelf());

    // Read after the glider is given but before it is switched on, so the difference measured
    // below comes from activating it and not from owning it.
    const float speed = player->GetParameterValue(ParameterType::SwimSpeed);
    Tap(eng::Key::V);
    EXPECT_TRUE(game->GetGliderSystem()->IsGliderActive());
    EXPECT_TRUE(Control("gliderButton")->GetComponent<game::ToggleButton>()->IsOn());
    // The surface body swims at the new speed at once.
    auto* surface =
        static_cast<game::OverWaterPlayerCharacter*>(game->GetPlayerCharacterSystem()->OverWaterCharacter());
    // The active glider adds a flat 3 to the swim speed: a speed of 5 would become 8. The body's
    // mover is asked, not the player's parameter, to show that the bonus reaches the thing that
    // moves.
    EXPECT_FLOAT_EQ(surface->Mover()->MoveSpeed(), speed + 3.0f);

    // The test asks for less energy than before, not for an exact cost, so a change in the price
    // of a shot does not break it.
    const float energy = player->GetItemEnergyAmount(ItemUsableType::StunGun);
    Tap(eng::Key::Q);
    EXPECT_LT(player->GetItemEnergyAmount(ItemUsableType::StunGun), energy);
    EXPECT_EQ(Heard("StunShot"), 1);
}

TEST_F(GearControlsTest, TheActiveBodyTakesEachNewSwimSpeedOfTheParameters) {
    auto* surface =
        static_cast<game::OverWaterPlayerCharacter*>(game->GetPlayerCharacterSystem()->OverWaterCharacter());
    const float speed = player->GetParameterValue(ParameterType::SwimSpeed);
    // The body and the parameter have to agree at the start, or the comparison after the bonus
    // would prove nothing.
    ASSERT_FLOAT_EQ(surface->Mover()->MoveSpeed(), speed);
    // A change of the container alone, with no speed event of the player's: equipment, a spent point.
    player->GetParametersContainer()->SetBonus(ParameterType::SwimSpeed, 1.5f, true);
    EXPECT_FLOAT_EQ(surface->Mover()->MoveSpeed(), player->GetParameterValue(ParameterType::SwimSpeed));
    // Without this check the test would also pass if the bonus changed neither the parameter nor
    // the body.
    EXPECT_NE(surface->Mover()->MoveSpeed(), speed);
}

struct FlyingTextsTest : testing_support::GearFixture {
    // Picks the flying texts out of the log in the order they were written. rfind with position 0
    // matches only at the start of a line, and 13 is the length of the prefix, so "Flying text:
    // Luck" gives "Luck".
    std::vector<std::string> Flown() const {
        std::vector<std::string> texts;
        for (const std::string& line : log.Texts())
            if (line.rfind("Flying text: ", 0) == 0) texts.push_back(line.substr(13));
        return texts;
    }
};

TEST_F(FlyingTextsTest, ExperienceLuckAndLevelUpFlyInTheirOrder) {
    game::PlayerLevelingSystem* leveling = game->GetPlayerLevelingSystem();
    // The bonus is a fraction of the base gain, and the cast drops what is left after the point: a
    // bonus of 0.25 gives 50 + 12.5, shown as 62.
    const int gain = static_cast<int>(50 + 50 * player->GetParameterValue(ParameterType::ExperienceBonus));
    const std::string experience = "Experience: " + std::to_string(gain);
    struct Case {
        const char* name;
        float draw;
        int startExperience;
        std::vector<std::string> flown;
    };
    // A draw of 1 brings no luck and a draw of 0 does, which repeats the gain after the word
    // "Luck". Starting from 249, a gain of at least 50 is enough to leave level 1.
    const Case cases[] = {
        {"a plain gain", 1.0f, 0, {experience}},
        {"doubled", 0.0f, 0, {experience, "Luck", experience}},
        {"a level up", 1.0f, 249, {experience, "Level up!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level and experience are set again for each case, since the gain of the case before
        // would otherwise carry over and could bring a level up of its own.
        player->SetLevel(1);
        player->SetExperience(c.startExperience);
        leveling->RandomValue = [&c] { return c.draw; };
        log.Clear();
        leveling->AddExperience(50);
        Frames(64);  // the animation's steps are 0.3 s apart
        EXPECT_EQ(Flown(), c.flown);
    }
}

TEST_F(FlyingTextsTest, ADodgedHitFliesItsText) {
    player->GetParametersContainer()->SetBonus(ParameterType::Dodge, 1.0f, false);
    // Health is compared as well as the text, so a hit that announces a dodge but still does harm
    // fails. No frame passes before the log is read: the text has to fly within the DoDamage call.
    const float health = player->Health().Value();
    log.Clear();
    player->DoDamage(10.0f);
    EXPECT_FLOAT_EQ(player->Health().Value(), health);
    EXPECT_EQ(Flown(), std::vector<std::string>{"You dodged the attack"});
}

}  // namespace
