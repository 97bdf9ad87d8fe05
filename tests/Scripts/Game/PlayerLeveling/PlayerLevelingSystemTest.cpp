/*
 * Checks experience, level-ups, points, saving and the level reset on a small scene with hand-made
 * tables. The leveling system holds the attribute and skill levels and is also the source from
 * which the container reads them. Spending a point therefore changes a level, then the skill
 * levels derived from it, and then the parameter values. The fixture runs the start-up steps in a
 * fixed order and attaches its listeners last, so the event list holds only what a test itself
 * causes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using game::AttributeType;
using game::ParameterType;

// A player and its leveling over two attributes (Physique raises MaxHealth and the Athletics skill) and one
// skill that raises MaxHealth too.
struct LevelingScene : ::testing::Test {
    // Declared before the world, which is built with both, and so destroyed after it.
    eng::ScriptedRandom random;
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::SceneObject& object = world.CreateObject("Player");
    game::PlayerLevelingDatabase& database = object.AddComponent<game::PlayerLevelingDatabase>();
    game::ParametersContainer& container = object.AddComponent<game::ParametersContainer>();
    game::Player& player = object.AddComponent<game::Player>();
    game::PlayerLevelingSystem& leveling = world.CreateObject("Leveling").AddComponent<game::PlayerLevelingSystem>();
    eng::LogCapture log;
    std::vector<std::string> events;

    void SetUp() override {
        // The experience bonus and the doubling chance start at 0, so a bonus set in a test is
        // their whole value. The 3 skill points per level explain the step from 20 to 23 in the
        // gain cases.
        for (auto [name, type, value] : {std::tuple{"MaxHealth", ParameterType::MaxHealth, 100.0f},
                                         std::tuple{"ExperienceBonus", ParameterType::ExperienceBonus, 0.0f},
                                         std::tuple{"DoubleExperienceChance", ParameterType::DoubleExperienceChance, 0.0f},
                                         std::tuple{"SkillPointsPerLevel", ParameterType::SkillPointsPerLevel, 3.0f}})
            database.Parameters().Add(game::PlayerParameterData(name, type, value));
        game::PlayerSkillData athletics("Athletics");
        athletics.AddParameterInfluence("MaxHealth", 100.0f);
        database.Skills().Add(athletics);
        game::PlayerAttributeData physique("Physique", AttributeType::Physique);
        physique.AddParameterInfluence("MaxHealth", 50.0f);
        physique.AddSkillInfluence("Athletics", 20.0f);
        database.Attributes().Add(physique);
        database.Attributes().Add(game::PlayerAttributeData("Agility", AttributeType::Agility));
        // Three attributes can each take 5 points on the way from level 5 to the cap of 10, which
        // uses up exactly the 15 starting points. The reset test depends on this.
        database.Attributes().Add(game::PlayerAttributeData("Endurance", AttributeType::Endurance));
        ASSERT_TRUE(database.Bind());
        player.Health().SetMaxValueParameterName("MaxHealth");
        player.InitStandalone(container, database);
        leveling.InitStandalone(player, database);
        // The leveling system itself is handed over as the source of levels, so it has to be set
        // up with the database first.
        container.Init(database, &leveling);
        // As the game's start does: skill levels from attributes, then the parameters.
        leveling.RecalculateSkillLevels();
        player.PostStartGame();
        leveling.PostStartGame();
        // Doubling needs a draw of at most the chance. With a chance of 0 a draw of 1 never
        // doubles, which keeps gains predictable.
        leveling.RandomValue = [] { return 1.0f; };
        leveling.AvailableAttributePointsChangedEvent.Add([this] { events.push_back("attribute points"); });
        leveling.AvailableSkillPointsChangedEvent.Add([this] { events.push_back("skill points"); });
        container.ParameterChangedEvent.Add(
            [this](const game::PlayerParameterData& data, bool byLeveling) {
                // The other parameters are left out, so a recalculation adds one entry here and
                // not one for each record.
                if (data.Name() == "MaxHealth") events.push_back(byLeveling ? "MaxHealth by leveling" : "MaxHealth");
            });
    }
};

// Levels 1 and 2 need the same amount; from level 2 to 3 the need grows by 150, and over the next
// two levels by 300.
TEST_F(LevelingScene, NextLevelNeedsFollowTheFormula) {
    EXPECT_EQ(game::PlayerLevelingSystem::GetNextLevelExperience(1), 250);
    EXPECT_EQ(game::PlayerLevelingSystem::GetNextLevelExperience(2), 250);
    EXPECT_EQ(game::PlayerLevelingSystem::GetNextLevelExperience(3), 400);
    EXPECT_EQ(game::PlayerLevelingSystem::GetNextLevelExperience(5), 700);
}

TEST_F(LevelingScene, ExperienceGains) {
    struct Case {
        const char* what;
        int level, experience, gain;
        float bonus;
        bool booster;
        float draw;  // the double-experience draw; doubled when at most the chance
        float doubleChance;
        int wantLevel, wantExperience, wantSkillPoints;
    };
    // In the first case 240 + 50 - 250 leaves 40. Bonus and booster are added together before they
    // multiply: 50 * (1 + 0.1 + 0.5) = 80, doubled to 160 when the draw 0.2 is within the chance
    // 0.5. A gain of 900 raises one level only and leaves 650, although level 2 needs just 250.
    const Case cases[] = {
        {"240 + 50 at level 1 reaches level 2 with 40", 1, 240, 50, 0.0f, false, 1.0f, 0.0f, 2, 40, 23},
        {"bonus 0.1 and the booster's 0.5 make 50 into 80", 1, 0, 50, 0.1f, true, 1.0f, 0.0f, 1, 80, 20},
        {"the same gain doubled is 160", 1, 0, 50, 0.1f, true, 0.2f, 0.5f, 1, 160, 20},
        {"a gain past two levels raises one level, the rest stays", 1, 0, 900, 0.0f, false, 1.0f, 0.0f, 2, 650, 23},
        {"the need of the level reached exactly is a level", 3, 300, 100, 0.0f, false, 1.0f, 0.0f, 4, 0, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.SetLevel(c.level);
        player.SetExperience(c.experience);
        container.SetBonus(ParameterType::ExperienceBonus, c.bonus, false);
        container.SetBonus(ParameterType::DoubleExperienceChance, c.doubleChance, false);
        // Both hooks refer to the current case and are replaced in the next round.
        leveling.IsExperienceBoosterActive = [&c] { return c.booster; };
        leveling.RandomValue = [&c] { return c.draw; };
        // Loading nothing clears the points left by the case before, and PostStartGame hands out
        // the starting ones again, so each case begins with 20 skill points.
        leveling.LoadFromDictionary(nullptr);
        leveling.PostStartGame();
        leveling.AddExperience(c.gain);
        EXPECT_EQ(player.Level(), c.wantLevel);
        EXPECT_EQ(player.Experience(), c.wantExperience);
        EXPECT_EQ(leveling.AvailableSkillPoints(), c.wantSkillPoints);
    }
}

TEST_F(LevelingScene, AutomaticExperienceComesEveryNinetySeconds) {
    // Checking after 89 calls and again after the 90th fixes the interval from both sides.
    for (int second = 0; second < 89; ++second) leveling.PerSecondProcess();
    EXPECT_EQ(player.Experience(), 0);
    leveling.PerSecondProcess();
    EXPECT_EQ(player.Experience(), 50);
    EXPECT_TRUE(log.Contains("Experience +50: 50 of 250 at level 1"));
}

TEST_F(LevelingScene, SpendingAndReturningPointsRecalculatesInOrder) {
    // With Physique at 5 this is 100 + 25 from the attribute + 10 from the ten Athletics levels it
    // gives, so 135.
    const float before = container.GetParameterValue(ParameterType::MaxHealth);
    leveling.SpendAttributePoint(AttributeType::Physique);
    // Physique 6: 100 + 0.6 * 50, and Athletics gets trunc(0.6 * 20) = 12 levels, 0.12 * 100.
    EXPECT_FLOAT_EQ(container.GetParameterValue(ParameterType::MaxHealth), 100.0f + 30.0f + 12.0f);
    EXPECT_EQ(leveling.AvailableAttributePoints(), 14);
    // The attribute point is announced before the parameters change. Health changes through both
    // the attribute and the skill, yet raises one event.
    EXPECT_EQ(events, (std::vector<std::string>{"attribute points", "MaxHealth by leveling"}));
    events.clear();
    leveling.SpendSkillPoint(database.Skills().Skills()[0]);
    EXPECT_EQ(leveling.Skills()[0].SelfLevel(), 1);
    // For a skill point the order is the other way round: the parameters change first, then the
    // count is announced.
    EXPECT_EQ(events, (std::vector<std::string>{"MaxHealth by leveling", "skill points"}));
    // Both points are given back, so the value and both counts must end where they started.
    leveling.ReturnSkillPoint(database.Skills().Skills()[0]);
    leveling.ReturnAttributePoint(AttributeType::Physique);
    EXPECT_FLOAT_EQ(container.GetParameterValue(ParameterType::MaxHealth), before);
    EXPECT_EQ(leveling.AvailableAttributePoints(), 15);
    EXPECT_EQ(leveling.AvailableSkillPoints(), 20);
}

TEST_F(LevelingScene, PointsThatAreNotThereAreRefusedWithTheirLogLines) {
    leveling.ReturnSkillPoint(database.Skills().Skills()[0]);
    EXPECT_TRUE(log.Contains("ReturnSkillPoint. Wrong skill 'Athletics' SelfLevel '0'"));
    // Four returns take Agility from 5 down to 1, the lowest level, so the fifth is refused. The
    // events of these four are cleared before it.
    for (int i = 0; i < 4; ++i) leveling.ReturnAttributePoint(AttributeType::Agility);
    events.clear();
    leveling.ReturnAttributePoint(AttributeType::Agility);
    EXPECT_TRUE(log.Contains("ReturnAttributePoint. Wrong attribute 'Agility' level '1'"));
    EXPECT_TRUE(events.empty()) << "a refused return recalculates nothing";
    // This save holds the created mark and no point counts, so both counts load as 0 and the two
    // spends that follow are refused.
    dj::SaveMap spent;
    dj::DictionaryExtensions::SetBool(spent, "Created", true, false);
    leveling.LoadFromDictionary(&spent);
    leveling.SpendAttributePoint(AttributeType::Physique);
    EXPECT_TRUE(log.Contains("SpendAttributePoint. Not enough attribute points"));
    leveling.SpendSkillPoint(database.Skills().Skills()[0]);
    EXPECT_TRUE(log.Contains("SpendSkillPoint. Not enough skill points"));
}

TEST_F(LevelingScene, SectionRoundTripsAndAShortListLoadsItsEntries) {
    leveling.SpendAttributePoint(AttributeType::Agility);
    leveling.SpendSkillPoint(database.Skills().Skills()[0]);
    // Additional points go into the available ones and are also counted separately. After one
    // skill point spent that makes 20 - 1 + 2 = 21 available.
    leveling.AddAdditionalSkillPoints(2);
    const dj::SaveMap saved = leveling.SaveToDictionary();
    // Empties the state in between, so the values checked below can only come from the saved
    // section.
    leveling.LoadFromDictionary(nullptr);
    EXPECT_EQ(leveling.AvailableAttributePoints(), 0);
    leveling.LoadFromDictionary(&saved);
    EXPECT_EQ(leveling.AvailableAttributePoints(), 14);
    EXPECT_EQ(leveling.AvailableSkillPoints(), 21);
    EXPECT_EQ(leveling.AdditionalSkillPoints(), 2);
    EXPECT_EQ(leveling.Attributes()[1].Level(), 6);
    EXPECT_EQ(leveling.Skills()[0].SelfLevel(), 1);

    // One entry for three attributes: the first gets level 3, while the second keeps the 6 from
    // the load before.
    dj::SaveMap shortList;
    shortList.Set("Attributes", dj::SaveValue(dj::SaveList{dj::SaveValue(3)}));
    leveling.LoadFromDictionary(&shortList);
    EXPECT_EQ(leveling.Attributes()[0].Level(), 3);
    EXPECT_EQ(leveling.Attributes()[1].Level(), 6) << "entries past the list keep their levels";

    dj::SaveMap outOfRange;
    // Levels are brought into the range 1 to 10 on loading: 99 is read as 10 and -4 as 1.
    outOfRange.Set("Attributes", dj::SaveValue(dj::SaveList{dj::SaveValue(99), dj::SaveValue(-4)}));
    leveling.LoadFromDictionary(&outOfRange);
    EXPECT_EQ(leveling.Attributes()[0].Level(), 10);
    EXPECT_EQ(leveling.Attributes()[1].Level(), 1);
    EXPECT_TRUE(log.Contains("PlayerLevelingSystem. Attribute level 99 out of range, read as 10"));
}

// SetUp has already run PostStartGame without a save, which hands out the points; the character
// still counts as not created.
TEST_F(LevelingScene, CreationStartsEveryAttributeAtFiveWithFifteenPoints) {
    EXPECT_FALSE(leveling.IsCharacterCreated());
    EXPECT_EQ(leveling.AvailableAttributePoints(), 15);
    EXPECT_EQ(leveling.AvailableSkillPoints(), 20);
    for (const game::PlayerAttribute& attribute : leveling.Attributes()) EXPECT_EQ(attribute.Level(), 5);
}

TEST_F(LevelingScene, ResetWithoutKeysChangesNothingAndNoExperienceIsGainedDuringAReplay) {
    player.SetLevel(4);
    EXPECT_FALSE(leveling.TryStartResettingLevels()) << "4 keys are fewer than 50";
    EXPECT_EQ(player.Level(), 4);
    EXPECT_FALSE(leveling.IsResettingLevels());
    // Brings the keys from 4 to exactly 50, which is enough, and the reset uses up all of them.
    player.AddKeys(46);
    player.SetExperience(30);
    ASSERT_TRUE(leveling.TryStartResettingLevels());
    EXPECT_EQ(player.Keys(), 0);
    EXPECT_EQ(player.Level(), 1);
    // The reset puts the level back to 1 and keeps the old level as its target, but leaves the
    // experience alone.
    EXPECT_EQ(player.Experience(), 30);
    EXPECT_EQ(leveling.TargetResettingLevel(), 4);
    EXPECT_EQ(leveling.AvailableAttributePoints(), 15);
    // Would be enough for a level-up at any other time; during a replay the whole gain is dropped.
    leveling.AddExperience(500);
    EXPECT_EQ(player.Experience(), 30);
    EXPECT_EQ(player.Level(), 1);
    int levelUps = 0;
    leveling.LevelUpAnnouncerEvent.Add([&levelUps] { ++levelUps; });
    leveling.OnCharacterWindowClosed();
    EXPECT_EQ(player.Level(), 1) << "a close with attribute points left replays no level";
    // Each close with no attribute point left replays one level, until the target is reached.
    for (AttributeType type : {AttributeType::Physique, AttributeType::Agility, AttributeType::Endurance})
        for (int i = 0; i < 5; ++i) leveling.SpendAttributePoint(type);
    ASSERT_EQ(leveling.AvailableAttributePoints(), 0);
    // Three closes go from level 1 to the target 4, with one announcement for each level.
    for (int close = 0; close < 3; ++close) leveling.OnCharacterWindowClosed();
    EXPECT_EQ(player.Level(), 4);
    EXPECT_EQ(levelUps, 3);
    // Reaching the target does not end the replay; it takes one more close, which raises no level.
    EXPECT_TRUE(leveling.IsResettingLevels());
    leveling.OnCharacterWindowClosed();
    EXPECT_FALSE(leveling.IsResettingLevels());
}

}  // namespace
