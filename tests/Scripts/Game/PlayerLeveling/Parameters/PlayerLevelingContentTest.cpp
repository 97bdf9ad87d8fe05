/*
 * Checks the leveling tables that the game ships with, taken from the loaded game scene and not
 * built by hand. The fixture finds the database and the container on one scene object, and the
 * tests work on those two. They check that the tables bind and are complete, that the defaults
 * have the expected values, and that one point more or less leads to a different result and back
 * again. Values are read only after levels are set, skill levels are derived and the container has
 * recalculated, in that order.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/PlayerLeveling/Parameters/IPlayerLevels.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GameFixture.h"

namespace {

using game::ParameterType;

struct Levels : game::IPlayerLevels {
    std::vector<game::PlayerAttribute> attributes;
    std::vector<game::PlayerSkill> skills;
    const std::vector<game::PlayerAttribute>& Attributes() const override { return attributes; }
    const std::vector<game::PlayerSkill>& Skills() const override { return skills; }
    // Must follow any change of an attribute level, because a skill stores the levels it gets from
    // attributes and does not look them up when read.
    void RecalculateSkillLevels() {
        for (auto& skill : skills) skill.RecalculateLevelFromAttributes(attributes);
    }
};

struct PlayerContentFixture : testing_support::GameFixture {
    // Both pointers are set in SetUp and point to components of the scene object, which the
    // fixture does not own.
    game::PlayerLevelingDatabase* database = nullptr;
    game::ParametersContainer* container = nullptr;

    void SetUp() override {
        LoadGameSceneOnly();
        eng::SceneObject* object = tw.world.Find("Game/Player/ParametersContainer");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_NE(object, nullptr);
        database = object->GetComponent<game::PlayerLevelingDatabase>();
        container = object->GetComponent<game::ParametersContainer>();
        ASSERT_NE(database, nullptr);
        ASSERT_NE(container, nullptr);
    }
};

TEST_F(PlayerContentFixture, TablesBindAndHoldEveryParameterTypeAndAttribute) {
    // Drops whatever loading the scene logged, so that only errors from this Bind count.
    log.Clear();
    EXPECT_TRUE(database->Bind());
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
    // None marks "no parameter" and is not authored; every other type is.
    for (int i = 1; i < game::ParameterTypeCount; ++i) {
        const auto type = static_cast<ParameterType>(i);
        SCOPED_TRACE(game::ParameterTypeName(type));
        const game::PlayerParameterData* data = database->Parameters().GetParameterData(type);
        // Fatal, because the next lines read through the pointer.
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Name(), game::ParameterTypeName(type));
        EXPECT_FALSE(data->LocalizationNameKey().empty());
    }
    // The loop found each type other than None, so an equal count also rules out extra records.
    EXPECT_EQ(database->Parameters().Parameters().size(), std::size_t{game::ParameterTypeCount - 1});
    // The set counts distinct types and the vector counts records. When both equal the number of
    // types, each type has exactly one attribute.
    std::set<game::AttributeType> types;
    for (const auto& attribute : database->Attributes().Attributes()) types.insert(attribute.Type());
    EXPECT_EQ(types.size(), std::size_t{game::AttributeTypeCount});
    EXPECT_EQ(database->Attributes().Attributes().size(), std::size_t{game::AttributeTypeCount});
    // A lower bound only, so skills can be added to the content without touching this test.
    EXPECT_GE(database->Skills().Skills().size(), 4u);
}

TEST_F(PlayerContentFixture, DefaultsAreTheGameValues) {
    struct Case {
        ParameterType type;
        float value;
    };
    // These numbers repeat the authored defaults, so a change of balance in the tables has to be
    // made here too.
    const Case cases[] = {
        {ParameterType::MaxHealth, 100.0f},         {ParameterType::OxygenAmount, 100.0f},
        {ParameterType::OxygenRestoreSpeed, 10.0f}, {ParameterType::SwimSpeed, 5.0f},
        {ParameterType::FoodVolume, 100.0f},        {ParameterType::WaterVolume, 100.0f},
        {ParameterType::StaminaVolume, 100.0f},     {ParameterType::Dodge, 0.0f},
        {ParameterType::DamageReducing, 0.0f},
    };
    // The placeholder leveling system gives no levels yet, so the game's container holds the defaults.
    container->Init(*game, *database);
    // Init alone leaves the values uncomputed; this is what brings the defaults in.
    container->RecalculateParametersValues(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(game::ParameterTypeName(c.type));
        EXPECT_FLOAT_EQ(container->GetParameterValue(c.type), c.value);
    }
}

// Each point spent must show somewhere: a parameter value or, for an attribute, a skill's level.
TEST_F(PlayerContentFixture, EveryAttributeAndSkillPointChangesPlay) {
    Levels levels;
    database->EnsureBound();
    for (const auto& attribute : database->Attributes().Attributes())
        levels.attributes.emplace_back(attribute);
    for (const auto& skill : database->Skills().Skills()) levels.skills.emplace_back(skill);
    // From here on the container reads this test's own levels, which live on the stack, so it must
    // not recalculate after the test has ended.
    container->Init(*database, &levels);
    // Skill levels come first: an attribute can act on a parameter through a skill, and that part
    // would be stale the other way round. The result lists parameters in type order and then skill
    // levels, so two snapshots can be compared element by element.
    auto snapshot = [&] {
        levels.RecalculateSkillLevels();
        container->RecalculateParametersValues(true);
        std::vector<float> values;
        for (int i = 1; i < game::ParameterTypeCount; ++i)
            values.push_back(container->GetParameterValue(static_cast<ParameterType>(i)));
        for (const auto& skill : levels.skills) values.push_back(static_cast<float>(skill.Level()));
        return values;
    };
    const std::vector<float> start = snapshot();
    for (auto& attribute : levels.attributes) {
        SCOPED_TRACE(attribute.Data()->Name());
        attribute.SetLevel(attribute.Level() + 1);
        // Exact comparison of floats is fine here, since equal levels go through the same
        // arithmetic and give equal results.
        EXPECT_NE(snapshot(), start);
        // Undone before the next round, so each attribute is compared with the same start on its
        // own.
        attribute.SetLevel(attribute.Level() - 1);
    }
    for (auto& skill : levels.skills) {
        SCOPED_TRACE(skill.Data()->Name());
        skill.SetSelfLevel(skill.SelfLevel() + 1);
        EXPECT_NE(snapshot(), start);
        skill.SetSelfLevel(skill.SelfLevel() - 1);
    }
    // With all points taken back the values are the first ones again, so repeated recalculation
    // does not add up.
    EXPECT_EQ(snapshot(), start);
}

}  // namespace
