/*
 * Drives the player through damage, death, needs, keys, healing, item energies and saving, first
 * on a bare player with scripted random draws and then in the loaded game scene. In the scripted
 * tests a hit on a living player takes one queued draw, so a test has to queue them beforehand
 * with PushFloat or NoDodge. The save tests compare JSON text or key lists, which makes the order
 * of the keys part of what they check. The scene tests look at how the meters are bound and at how
 * death stops the clock.
 */
#include "Scripts/Game/Player/Player.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game.h"
#include "tests/Scripts/Game/Player/PlayerTestScene.h"
#include "tests/support/GameFixture.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using game::ItemUsableType;
using game::ParameterType;

// Keeps the map's own order, so a comparison shows the order of writing as well as which keys are
// present.
std::vector<std::string> Keys(const dj::SaveMap& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.key);
    return keys;
}

std::string Json(const dj::SaveMap& map) {
    std::string json;
    dj::WriteJson(map, json);
    return json;
}

using PlayerFixture = testing_support::PlayerScene;

TEST_F(PlayerFixture, DamageIsReducedAndDodgedWhenDodgeReachesTheDraw) {
    struct Case {
        const char* name;
        float damageReducing;
        float dodge;
        float draw;
        float expectedHealth;
    };
    // Each row deals 10 damage: 10 * (1 - 0.25) = 7.5 leaves 92.5. A hit is dodged when the draw
    // is less than or equal to Dodge, so a draw of 0 dodges even with no chance at all, and 0.31
    // against 0.3 lands.
    const Case cases[] = {
        {"reduced by a quarter", 0.25f, 0.0f, 0.5f, 92.5f},
        {"no dodge chance still dodges a draw of 0", 0.0f, 0.0f, 0.0f, 100.0f},
        {"dodge equal to the draw dodges", 0.0f, 0.3f, 0.3f, 100.0f},
        {"dodge below the draw hits", 0.0f, 0.3f, 0.31f, 90.0f},
        {"full reduction takes nothing", 1.0f, 0.0f, 1.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both parameters are authored with a default of 0, so the bonus is the whole value. Each
        // row overwrites the bonuses and the health of the row before.
        container.SetBonus(ParameterType::DamageReducing, c.damageReducing, false);
        container.SetBonus(ParameterType::Dodge, c.dodge, false);
        player.Health().SetupInitialValue(100.0f);
        random.PushFloat(c.draw);
        player.DoDamage(10.0f);
        EXPECT_FLOAT_EQ(player.Health().Value(), c.expectedHealth);
        EXPECT_FALSE(player.IsDead());
    }
}

TEST_F(PlayerFixture, DeathComesOnceAndDamageToTheDeadDoesNothing) {
    player.Health().SetupInitialValue(15.0f);
    NoDodge(1);
    // Damage equal to the remaining health is enough to kill.
    player.DoDamage(15.0f);
    EXPECT_TRUE(player.IsDead());
    EXPECT_EQ(player.DeathsCount(), 1);
    // A later hit neither counts nor draws: the scripted draw below stays for the next living hit.
    random.PushFloat(1.0f);
    // Filling the meter does not bring the player back; the dead state is kept apart from health
    // and ends with MakeAlive. A health of 20 makes it visible that the next hit takes nothing.
    player.Health().SetupInitialValue(20.0f);
    player.DoDamage(50.0f);
    EXPECT_EQ(player.DeathsCount(), 1);
    EXPECT_FLOAT_EQ(player.Health().Value(), 20.0f);
    player.MakeAlive();
    player.DoDamage(5.0f);  // takes the draw of 1 left above: a hit
    EXPECT_FLOAT_EQ(player.Health().Value(), 15.0f);
    player.Health().SetupInitialValue(0.0f);
    NoDodge(1);
    // Decreasing an empty meter raises no ChangedEvent, so a death check that hung on that event
    // would miss this hit.
    player.DoDamage(1.0f);  // an empty meter still ends in death
    EXPECT_TRUE(player.IsDead());
    EXPECT_EQ(player.DeathsCount(), 2);
}

TEST_F(PlayerFixture, EmptyNeedsHurtFromTheFirstSecondAndEverySecondAfter) {
    // Per second: which needs are empty, and health after it.
    struct Second {
        float oxygen, food, water;
        float health;
    };
    // A second with at least one empty need costs 10 health. Three empty needs at once still cost
    // 10 in total, as the step from 60 to 50 shows. The first row has no empty need and leaves
    // health at 100.
    const Second seconds[] = {
        {50, 50, 50, 100}, {0, 50, 50, 90}, {0, 50, 50, 80}, {50, 50, 50, 80},
        {50, 0, 50, 70},   {50, 50, 0, 60}, {0, 0, 0, 50},   {50, 50, 50, 50},
    };
    int second = 0;
    for (const Second& s : seconds) {
        SCOPED_TRACE(second);
        player.Oxygen().SetupInitialValue(s.oxygen);
        player.Food().SetupInitialValue(s.food);
        player.Water().SetupInitialValue(s.water);
        // One draw is queued even for seconds in which nothing hurts. Any left over are also 1, so
        // a later hit gets the same result whichever of them it takes.
        NoDodge(1);
        player.PerSecondProcess();
        ++second;
        EXPECT_FLOAT_EQ(player.Health().Value(), s.health);
        EXPECT_EQ(player.TotalTimeInGame(), second);
    }
}

TEST_F(PlayerFixture, NeedDamageGoesThroughDodgeAndReduction) {
    player.Oxygen().SetupInitialValue(0.0f);
    container.SetBonus(ParameterType::DamageReducing, 0.5f, false);
    random.PushFloat(0.0f);  // dodged
    player.PerSecondProcess();
    EXPECT_FLOAT_EQ(player.Health().Value(), 100.0f);
    NoDodge(1);
    player.PerSecondProcess();
    // The need takes 10, halved by the reduction, so 5 comes off.
    EXPECT_FLOAT_EQ(player.Health().Value(), 95.0f);
}

TEST_F(PlayerFixture, KeysRaiseTheirEventAndMayGoNegative) {
    int events = 0;
    player.KeysChangedEvent.Add([&] { ++events; });
    EXPECT_EQ(player.Keys(), 4);
    player.AddKeys(3);
    EXPECT_EQ(player.Keys(), 7);
    EXPECT_EQ(events, 1);
    // ConsumeKeys does not compare the amount with the balance: 7 - 9 gives -2 and the event is
    // raised as usual. Checking the price first is up to the caller.
    player.ConsumeKeys(9, "Unlock Inventory Slot");
    EXPECT_EQ(player.Keys(), -2);
    EXPECT_EQ(events, 2);
}

TEST_F(PlayerFixture, HealingAndOxygenUseTheirParameters) {
    player.Health().SetupInitialValue(50.0f);
    // The bonus is added as a flat amount, not as a percentage: 50 + 10 + 5 = 65.
    player.Heal(10.0f);  // FirstAidHealBonus is 5 here
    EXPECT_FLOAT_EQ(player.Health().Value(), 65.0f);
    player.Oxygen().SetupInitialValue(50.0f);
    // The argument is elapsed seconds, so half a second at 10 a second restores 5.
    player.RestoreOxygen(0.5f);  // 10 a second
    EXPECT_FLOAT_EQ(player.Oxygen().Value(), 55.0f);
    player.Oxygen().SetupInitialValue(100.0f);
    player.RestoreOxygen(1.0f);
    EXPECT_FLOAT_EQ(player.Oxygen().Value(), 100.0f);
}

TEST_F(PlayerFixture, ItemEnergiesChangeUnclampedAndOtherTypesLog) {
    std::vector<ItemUsableType> changed;
    player.EnergyChangedEvent.Add([&](ItemUsableType type) { changed.push_back(type); });
    // Energies start at 100 and have neither floor nor ceiling: 100 - 130 = -30, and 100 + 5 =
    // 105.
    player.ChangeItemEnergyAmount(ItemUsableType::Flashlight, -130.0f);
    player.ChangeItemEnergyAmount(ItemUsableType::Glider, 5.0f);
    EXPECT_FLOAT_EQ(player.GetItemEnergyAmount(ItemUsableType::Flashlight), -30.0f);
    EXPECT_FLOAT_EQ(player.GetItemEnergyAmount(ItemUsableType::Glider), 105.0f);
    EXPECT_FLOAT_EQ(player.GetItemEnergyAmount(ItemUsableType::StunGun), 100.0f);
    EXPECT_EQ(changed, (std::vector<ItemUsableType>{ItemUsableType::Flashlight, ItemUsableType::Glider}));
    log.Clear();
    // A type that holds no energy is logged and changes nothing: no event is raised, and the
    // getter below answers 0. Reading and changing go through the same lookup, hence the same
    // message.
    player.ChangeItemEnergyAmount(ItemUsableType::Battery, 5.0f);
    EXPECT_EQ(player.GetItemEnergyAmount(ItemUsableType::Radar), 0.0f);
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (std::vector<std::string>{"GetItemEnergyInfo. Wrong type: Battery",
                                        "GetItemEnergyInfo. Wrong type: Radar"}));
    EXPECT_EQ(changed.size(), 2u);
    // Walks the enum values from 0 to 9 by cast, so a type wrongly let through is caught as well
    // as one of the three wrongly refused.
    for (int i = 0; i <= 9; ++i) {
        const auto type = static_cast<ItemUsableType>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(game::Player::AvailableToUseEnergy(type), type == ItemUsableType::Flashlight ||
                                                                type == ItemUsableType::StunGun ||
                                                                type == ItemUsableType::Glider);
    }
}

TEST_F(PlayerFixture, SwimSpeedEventOnlyWhenAsked) {
    int events = 0;
    player.SwimSpeedChangedEvent.Add([&] { ++events; });
    // The flag governs the event, so a caller passing false has to tell the listeners of the swim
    // speed by other means.
    player.RecalculateBonuses(false);
    EXPECT_EQ(events, 0);
    player.RecalculateBonuses(true);
    EXPECT_EQ(events, 1);
    // Nothing that gives a bonus is there yet, so the speed is the parameter's own.
    EXPECT_FLOAT_EQ(player.GetParameterValue(ParameterType::SwimSpeed), 5.0f);
    EXPECT_FLOAT_EQ(player.Oxygen().MaxValue(), 100.0f);
}

TEST_F(PlayerFixture, SaveWritesItsKeysInOrderAndLeavesDefaultsOut) {
    // Counters are written as numbers and meters as text. Time, experience and deaths at 0,
    // energies at 100 and a player who is not dead leave no key behind.
    EXPECT_EQ(
        Json(player.SaveToDictionary()),
        R"({"Keys":4,"Level":1,"Health":"100","Oxygen":"100","Food":"100","Water":"100","Stamina":"100"})");
    player.SetTotalTimeInGame(3600);
    player.AddKeys(-4);
    // For keys, level and the meters the value left out is 0, although a missing level is read
    // back as 1. A level of 0 therefore does not survive a save and a load.
    player.SetLevel(0);
    player.SetExperience(0);
    for (game::PlayerParameter* meter :
         {&player.Health(), &player.Oxygen(), &player.Food(), &player.Water(), &player.Stamina()})
        meter->SetupInitialValue(0.0f);
    EXPECT_EQ(Json(player.SaveToDictionary()), R"({"Time":3600})");
}

TEST_F(PlayerFixture, SaveRoundTripsEveryField) {
    // The fields get values that differ from one another and from their defaults, so a key that is
    // dropped or mixed up with another shows in the comparison.
    player.SetTotalTimeInGame(75);
    player.AddKeys(8);
    player.SetLevel(3);
    player.SetExperience(40);
    player.Health().SetupInitialValue(12.5f);
    player.Oxygen().SetupInitialValue(33.0f);
    player.Food().SetupInitialValue(125.0f);
    player.Water().SetupInitialValue(7.0f);
    player.Stamina().SetupInitialValue(60.0f);
    player.ChangeItemEnergyAmount(ItemUsableType::Flashlight, -10.0f);
    player.ChangeItemEnergyAmount(ItemUsableType::Glider, -20.0f);
    player.ChangeItemEnergyAmount(ItemUsableType::StunGun, -30.0f);
    // Counts one continue without needing a death before it, as the player is still alive here.
    player.OnContinueAfterDeath();
    NoDodge(1);
    // Takes health from 12.5 to 0, which is why "Health" is missing from the key list below while
    // "Deaths" and "IsDead" are there.
    player.DoDamage(100.0f);
    const dj::SaveMap saved = player.SaveToDictionary();
    EXPECT_EQ(Keys(saved), (std::vector<std::string>{"Time", "Keys", "Level", "Expa", "Oxygen", "Food",
                                                     "Water", "Stamina", "FlashlightEnergy", "GliderEnergy",
                                                     "StunGunEnergy", "Deaths", "AfterDeaths", "IsDead"}));

    eng::SceneObject& other = world.CreateObject("Other");
    game::Player& loaded = other.AddComponent<game::Player>();
    // Food is the one meter given a maximum here, because its value of 125 is checked against
    // being clamped on load.
    loaded.Food().SetMaxValueParameterName("FoodVolume");
    loaded.InitStandalone(container, database);
    int keyEvents = 0;
    int energyEvents = 0;
    loaded.KeysChangedEvent.Add([&] { ++keyEvents; });
    loaded.EnergyChangedEvent.Add([&](ItemUsableType) { ++energyEvents; });
    loaded.LoadFromDictionary(&saved);
    // Saving the loaded player again must give the same text, which covers the fields that have no
    // check of their own below.
    EXPECT_EQ(Json(loaded.SaveToDictionary()), Json(saved));
    EXPECT_EQ(loaded.Keys(), 12);
    EXPECT_EQ(loaded.Level(), 3);
    EXPECT_EQ(loaded.Experience(), 40);
    EXPECT_EQ(loaded.TotalTimeInGame(), 75);
    EXPECT_FLOAT_EQ(loaded.Food().Value(), 125.0f);  // loaded above the maximum, unclamped
    EXPECT_FLOAT_EQ(loaded.GetItemEnergyAmount(ItemUsableType::StunGun), 70.0f);
    EXPECT_TRUE(loaded.IsDead());
    EXPECT_EQ(loaded.DeathsCount(), 1);
    EXPECT_EQ(loaded.ContinueAfterDeathsCount(), 1);
    // Loading replaces keys and energies without raising their events, so whoever displays them
    // has to refresh after a load.
    EXPECT_EQ(keyEvents, 0);
    EXPECT_EQ(energyEvents, 0);
}

TEST_F(PlayerFixture, LoadReadsItsOwnDefaultsAndAMissingSectionChangesNothing) {
    const dj::SaveMap empty;
    // An empty section is not the same as a missing one: each field takes the loader's own
    // default. Those differ from what a new player has, as keys go from 4 to 0 and health from 100
    // to 0. Health of 0 does not make the loaded player dead.
    player.LoadFromDictionary(&empty);
    EXPECT_EQ(player.Level(), 1);
    EXPECT_EQ(player.Keys(), 0);
    EXPECT_FLOAT_EQ(player.GetItemEnergyAmount(ItemUsableType::Flashlight), 100.0f);
    EXPECT_FLOAT_EQ(player.Health().Value(), 0.0f);
    EXPECT_FALSE(player.IsDead());
    player.AddKeys(5);
    // A null section returns without touching anything, so the 5 keys just added stay.
    player.LoadFromDictionary(nullptr);
    EXPECT_EQ(player.Keys(), 5);
    EXPECT_FLOAT_EQ(player.Health().Value(), 0.0f);
}

// The player as the game scene binds it.
struct GamePlayerFixture : testing_support::GameFixture {
    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        PassStartGates();
    }
};

TEST_F(GamePlayerFixture, SceneBindsEveryMeterToItsMaximum) {
    game::Player* player = game->GetPlayer();
    // The maxima are the content's defaults raised by the attributes at their creation level 5 and the skill
    // levels those give; a created character starts with full health and food and water at 1.25 times.
    struct Case {
        const char* name;
        // A reference to the player's own meter, since a copy would not show what the scene bound.
        game::PlayerParameter& meter;
        const char* parameter;
        bool canBeOverMax;
        float maxValue;
        float value;
    };
    // Food and water are the two meters allowed over their maximum, which their starting value
    // needs: 110 * 1.25 = 137.5. Oxygen and stamina start at 100, below their raised maximum of
    // 135.
    const Case cases[] = {
        {"health", player->Health(), "MaxHealth", false, 130.0f, 130.0f},
        {"oxygen", player->Oxygen(), "OxygenAmount", false, 135.0f, 100.0f},
        {"food", player->Food(), "FoodVolume", true, 110.0f, 137.5f},
        {"water", player->Water(), "WaterVolume", true, 110.0f, 137.5f},
        {"stamina", player->Stamina(), "StaminaVolume", false, 135.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test here, because the next line follows the pointer.
        ASSERT_NE(c.meter.MaxValueParameter(), nullptr);
        EXPECT_EQ(c.meter.MaxValueParameter()->Name(), c.parameter);
        EXPECT_EQ(c.meter.CanBeOverMax(), c.canBeOverMax);
        EXPECT_FLOAT_EQ(c.meter.MaxValue(), c.maxValue);
        EXPECT_FLOAT_EQ(c.meter.Value(), c.value);
    }
    EXPECT_FLOAT_EQ(player->GetParameterValue(ParameterType::SwimSpeed), 5.95f);
}

TEST_F(GamePlayerFixture, DeathPausesTheGameplay) {
    game::Player* player = game->GetPlayer();
    EXPECT_FALSE(game->IsGameplayPaused());
    player->DoDamage(1000.0f);  // the seeded draw is not 0, so Dodge 0 cannot dodge it
    EXPECT_TRUE(player->IsDead());
    EXPECT_TRUE(game->IsGameplayPaused());
    // Read after the death, so the frames below would raise it if the per-second processing still
    // ran. The death count is checked again for the same reason: an empty need must not go on
    // killing.
    const int seconds = player->TotalTimeInGame();
    Frames(64 * 3);
    EXPECT_EQ(player->TotalTimeInGame(), seconds);
    EXPECT_EQ(player->DeathsCount(), 1);
}

}  // namespace
