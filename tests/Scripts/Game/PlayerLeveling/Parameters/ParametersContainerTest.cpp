/*
 * Checks how a parameter's value is made up of its default, attribute levels, skill levels and a
 * bonus, using small tables built by hand. The order is the same wherever values are computed:
 * fill the tables, bind them so that influences find the records they name, build levels from
 * those records, work out the skill levels that attributes give, and only then hand the levels to
 * the container and recalculate. The fixture's world and log capture are shared by everything in
 * one test. The table-driven tests make a new database for each case instead of using the
 * fixture's.
 */
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/Game/PlayerLeveling/Parameters/IPlayerLevels.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

using game::AttributeType;
using game::ParameterType;
using game::PlayerAttribute;
using game::PlayerAttributeData;
using game::PlayerParameterData;
using game::PlayerSkill;
using game::PlayerSkillData;

// The container reads levels through this interface by way of a pointer given to Init. The getters
// return the vectors themselves, so a test can change a level in place and the next recalculation
// sees it.
struct Levels : game::IPlayerLevels {
    std::vector<PlayerAttribute> attributes;
    std::vector<PlayerSkill> skills;
    const std::vector<PlayerAttribute>& Attributes() const override { return attributes; }
    const std::vector<PlayerSkill>& Skills() const override { return skills; }
};

// The members depend on each other in the order they are declared: the object comes from the
// world, and both components come from the object. Moving one up would use a reference that is not
// set yet.
struct ContainerFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::SceneObject& object = tw.world.CreateObject("Parameters");
    game::PlayerLevelingDatabase& database = object.AddComponent<game::PlayerLevelingDatabase>();
    game::ParametersContainer& container = object.AddComponent<game::ParametersContainer>();
    Levels levels;
    eng::LogCapture log;

    // Levels for every authored attribute and skill, as the leveling system keeps them.
    void MakeLevels(int attributeLevel, int skillSelfLevel) {
        // The tables must be complete before this call, because the levels below are built from
        // the bound records. The ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(database.Bind());
        for (const auto& attribute : database.Attributes().Attributes())
            levels.attributes.emplace_back(attribute, attributeLevel);
        for (const auto& skill : database.Skills().Skills())
            levels.skills.emplace_back(skill, skillSelfLevel);
        // Needs the attribute levels from the first loop, and must run before the container reads
        // the skills.
        for (auto& skill : levels.skills) skill.RecalculateLevelFromAttributes(levels.attributes);
        container.Init(database, &levels);
    }
};

// An attribute gives its influence times level / 10, and a skill gives its influence times level /
// 100. In "all together" that is 0.1 + 0.2 * 0.5 + 0.3 * 0.5 + 0.05 = 0.4.
TEST_F(ContainerFixture, ValueIsDefaultPlusAttributesPlusSkillsPlusBonus) {
    struct Case {
        const char* name;
        std::vector<float> attributeInfluences;  // on Dodge, from the one attribute
        int attributeLevel;
        std::vector<float> skillInfluences;  // on Dodge, from the one skill
        // Counted in skill levels, not in Dodge: 20 at attribute level 5 gives 10 levels, which
        // with a self level of 40 makes the skill level 50.
        float attributeToSkill;              // the attribute's influence on the skill's level
        int skillSelfLevel;
        float bonus;
        float expected;
    };
    // The uncapped case has 100 own levels plus 20 from the attribute, so the skill gives 0.3 *
    // 1.2 = 0.36 on top of the default 0.1. The negative bonus takes away exactly what the rest
    // adds up to: 0.1 + 0.1 + 0.15 - 0.35 = 0.
    const Case cases[] = {
        {"default only", {}, 5, {}, 0.0f, 0, 0.0f, 0.1f},
        {"attribute at level 5 gives half", {0.2f}, 5, {}, 0.0f, 0, 0.0f, 0.2f},
        {"attribute at level 10 gives all", {0.2f}, 10, {}, 0.0f, 0, 0.0f, 0.3f},
        {"attribute at level 1", {0.2f}, 1, {}, 0.0f, 0, 0.0f, 0.12f},
        {"two influences of one attribute add up", {0.2f, 0.4f}, 5, {}, 0.0f, 0, 0.0f, 0.4f},
        {"skill at level 50 gives half", {}, 5, {0.3f}, 0.0f, 50, 0.0f, 0.25f},
        {"skill level counts levels from attributes", {}, 5, {0.3f}, 20.0f, 40, 0.0f, 0.25f},
        {"skill level past 100 is not capped", {}, 10, {0.3f}, 20.0f, 100, 0.0f, 0.46f},
        {"bonus alone", {}, 5, {}, 0.0f, 0, 0.05f, 0.15f},
        {"all together", {0.2f}, 5, {0.3f}, 0.0f, 50, 0.05f, 0.4f},
        {"negative bonus", {0.2f}, 5, {0.3f}, 0.0f, 50, -0.35f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case keeps the records of one case from piling up in the next,
        // where the repeated types would also make Bind fail.
        game::PlayerLevelingDatabase& db =
            tw.world.CreateObject(c.name).AddComponent<game::PlayerLevelingDatabase>();
        db.Parameters().Add(PlayerParameterData("Dodge", ParameterType::Dodge, 0.1f));
        db.Parameters().Add(PlayerParameterData("Stealth", ParameterType::Stealth, 7.0f));
        PlayerSkillData skill("Hunting");
        for (float v : c.skillInfluences) skill.AddParameterInfluence("Dodge", v);
        skill.AddParameterInfluence("Stealth", 100.0f);  // another target must not leak into Dodge
        db.Skills().Add(std::move(skill));
        PlayerAttributeData attribute("Agility", AttributeType::Agility);
        for (float v : c.attributeInfluences) attribute.AddParameterInfluence("Dodge", v);
        // A leak would be plain to see: at attribute level 5 it would add 50 to a Dodge that stays
        // below 1 in these cases.
        attribute.AddParameterInfluence("Stealth", 100.0f);
        // Zero means that no entry is made, so those cases run with an attribute that has no skill
        // influences at all.
        if (c.attributeToSkill != 0.0f) attribute.AddSkillInfluence("Hunting", c.attributeToSkill);
        db.Attributes().Add(std::move(attribute));
        // Comes after the last Add, since influences are given by name and count for nothing until
        // Bind has matched them to records.
        ASSERT_TRUE(db.Bind());

        Levels lv;
        lv.attributes.emplace_back(db.Attributes().Attributes()[0], c.attributeLevel);
        lv.skills.emplace_back(db.Skills().Skills()[0], c.skillSelfLevel);
        // Without this step the skill would have its self level only, and the cases with an
        // attribute-to-skill influence would come out too low.
        lv.skills[0].RecalculateLevelFromAttributes(lv.attributes);
        // The container sits on a different object from the database; Init is what joins the two.
        game::ParametersContainer& pc =
            tw.world.CreateObject(c.name).AddComponent<game::ParametersContainer>();
        pc.Init(db, &lv);
        pc.RecalculateParametersValues(false);
        // Set after the recalculation on purpose: the bonus shows in the value at once, with no
        // second recalculation.
        pc.SetBonus(ParameterType::Dodge, c.bonus, false);
        // An absolute tolerance is needed because one case expects 0, where a comparison relative
        // to the value would allow almost no rounding error.
        EXPECT_NEAR(pc.GetParameterValue(ParameterType::Dodge), c.expected, 1e-6f);
        // Asking by record must give the same answer as asking by type.
        EXPECT_NEAR(pc.GetParameterValue(*db.Parameters().GetParameterData(ParameterType::Dodge)), c.expected,
                    1e-6f);
    }
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

// Shares are influence * level / 10, added as fractions and cut to a whole number once at the end.
// Two shares of 3.5 make 7, where cutting each first would give 6, and -3.5 becomes -3, where
// rounding down would give -4.
TEST_F(ContainerFixture, SkillLevelFromAttributesIsTheTruncatedSum) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> attributes;  // level, influence on the skill
        int expected;
    };
    const Case cases[] = {
        {"7 at level 5 gives 3", {{5, 7.0f}}, 3},
        {"7 at level 10 gives 7", {{10, 7.0f}}, 7},
        {"below one level gives none", {{1, 5.0f}}, 0},
        {"the sum is truncated, not each share", {{5, 7.0f}, {5, 7.0f}}, 7},
        {"a negative sum truncates toward zero", {{5, -7.0f}}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::PlayerLevelingDatabase& db =
            tw.world.CreateObject(c.name).AddComponent<game::PlayerLevelingDatabase>();
        db.Skills().Add(PlayerSkillData("Diving"));
        for (std::size_t i = 0; i < c.attributes.size(); ++i) {
            // The index gives each attribute its own name and type, because Bind refuses a type
            // that is given twice.
            PlayerAttributeData attribute(fmt::format("A{}", i), static_cast<AttributeType>(i));
            attribute.AddSkillInfluence("Diving", c.attributes[i].second);
            db.Attributes().Add(std::move(attribute));
        }
        ASSERT_TRUE(db.Bind());
        std::vector<PlayerAttribute> attributes;
        for (std::size_t i = 0; i < c.attributes.size(); ++i)
            attributes.emplace_back(db.Attributes().Attributes()[i], c.attributes[i].first);
        // A self level other than 0 shows that the levels from attributes are added to it, also
        // when they are negative: 4 - 3 = 1.
        PlayerSkill skill(db.Skills().Skills()[0], 4);
        skill.RecalculateLevelFromAttributes(attributes);
        EXPECT_EQ(skill.LevelFromAttributes(), c.expected);
        EXPECT_EQ(skill.Level(), 4 + c.expected);
    }
}

// An influence belongs to one record object. The twin has the same name, type and default, yet
// gets 0, while the collection's own record gets 50 * 5 / 10 = 25.
TEST_F(ContainerFixture, InfluencesMatchTheRecordItselfNotItsType) {
    database.Parameters().Add(PlayerParameterData("MaxHealth", ParameterType::MaxHealth, 100.0f));
    PlayerAttributeData physique("Physique", AttributeType::Physique);
    physique.AddParameterInfluence("MaxHealth", 50.0f);
    database.Attributes().Add(std::move(physique));
    ASSERT_TRUE(database.Bind());
    const PlayerAttributeData& attribute = database.Attributes().Attributes()[0];
    const PlayerParameterData twin("MaxHealth", ParameterType::MaxHealth, 100.0f);
    // Passes the collection's element itself; a copy of it would be as foreign to the influence as
    // the twin is.
    EXPECT_FLOAT_EQ(attribute.GetParameterInfluenceValue(*database.Parameters().Parameters().data(), 5),
                    25.0f);
    EXPECT_FLOAT_EQ(attribute.GetParameterInfluenceValue(twin, 5), 0.0f);
}

// The caps are 10 for an attribute and 100 for a skill, and they limit upgrading only: levels from
// attributes may still carry a skill past 100. Nothing here depends on influences, so the tables
// stay unbound.
TEST_F(ContainerFixture, LevelLimitsAndUpgradeability) {
    database.Attributes().Add(PlayerAttributeData("Luck", AttributeType::Luck));
    database.Skills().Add(PlayerSkillData("Scouting"));
    const auto& attributeData = database.Attributes().Attributes()[0];
    const auto& skillData = database.Skills().Skills()[0];
    // An attribute built without a level starts at 5.
    EXPECT_EQ(PlayerAttribute(attributeData).Level(), 5);
    EXPECT_TRUE(PlayerAttribute(attributeData, 9).CanUpgrade());
    EXPECT_FALSE(PlayerAttribute(attributeData, 10).CanUpgrade());
    PlayerSkill skill(skillData, 95);
    EXPECT_EQ(skill.Level(), 95);
    EXPECT_TRUE(skill.CanUpgrade());
    skill.SetLevelFromAttributes(5);  // levels from attributes count toward the cap
    EXPECT_FALSE(skill.CanUpgrade());
}

// Every raise, with the values a listener reads at that moment.
struct EventRecorder {
    explicit EventRecorder(game::ParametersContainer& c) : container(c) {}
    game::ParametersContainer& container;
    std::vector<std::string> lines;
    // The listener holds this recorder's address, so the recorder must stay where it is and
    // outlive the events that the container raises.
    void Listen() {
        container.ParameterChangedEvent.Add(
            [this](const PlayerParameterData& data, bool isChangedByLeveling) {
                // Both values are read on each event, so a line also shows which parameters had
                // been computed by then and which still held their old value.
                lines.push_back(fmt::format("{} {} health={} oxygen={}", data.Name(), isChangedByLeveling,
                                            container.GetParameterValue(ParameterType::MaxHealth),
                                            container.GetParameterValue(ParameterType::OxygenAmount)));
            });
    }
};

// At level 5 health is 100 + 20 * 0.5 = 110 and oxygen is 100 + 40 * 0.5 + 30 = 150. At level 10
// they are 120 and 170. Each value is stored before its own event and before the next parameter is
// computed, so the health event still reads the old oxygen value.
TEST_F(ContainerFixture, ChangeEventsComeOncePerParameterInCollectionOrderAfterItsValue) {
    database.Parameters().Add(PlayerParameterData("MaxHealth", ParameterType::MaxHealth, 100.0f));
    database.Parameters().Add(PlayerParameterData("OxygenAmount", ParameterType::OxygenAmount, 100.0f));
    PlayerAttributeData endurance("Endurance", AttributeType::Endurance);
    endurance.AddParameterInfluence("MaxHealth", 20.0f);
    endurance.AddParameterInfluence("OxygenAmount", 40.0f);
    database.Attributes().Add(std::move(endurance));
    MakeLevels(5, 0);
    EventRecorder recorder{container};
    recorder.Listen();

    // With nothing computed yet the value is the bonus alone, which is why the first line reads
    // oxygen=30.
    container.SetBonus(ParameterType::OxygenAmount, 30.0f, false);  // silent
    container.RecalculateParametersValues(false);
    levels.attributes[0].SetLevel(10);
    container.RecalculateParametersValues(true);
    // A new bonus replaces the earlier one: 100 + 40 + 10 = 150, not 180. The last argument asks
    // for the event, which is reported as not coming from leveling.
    container.SetBonus(ParameterType::OxygenAmount, 10.0f, true);
    container.SetBonus(ParameterType::MaxHealth, 5.0f, false);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{
                                  "MaxHealth false health=110 oxygen=30",
                                  "OxygenAmount false health=110 oxygen=150",
                                  "MaxHealth true health=120 oxygen=150",
                                  "OxygenAmount true health=120 oxygen=170",
                                  "OxygenAmount false health=120 oxygen=150",
                              }));
    // The silent bonus of 5 left no line behind, but the value has changed.
    EXPECT_FLOAT_EQ(container.GetParameterValue(ParameterType::MaxHealth), 125.0f);
}

TEST_F(ContainerFixture, MissingParametersLogAndAnswerZero) {
    database.Parameters().Add(PlayerParameterData("MaxHealth", ParameterType::MaxHealth, 100.0f));
    // Shares its type with a record that the database holds, but belongs to no collection, so
    // asking by this record must fail even though asking by type works.
    const PlayerParameterData alien("Alien", ParameterType::MaxHealth, 9.0f);
    EventRecorder recorder{container};
    recorder.Listen();

    // Before Init the container holds nothing at all.
    EXPECT_EQ(container.GetParameterValue(ParameterType::MaxHealth), 0.0f);
    // An unknown parameter raises no event even when one is asked for. Setting a bonus reports a
    // missing collection entry, while reading a value reports a missing container entry.
    container.SetBonus(ParameterType::MaxHealth, 1.0f, true);
    MakeLevels(5, 0);
    struct Case {
        const char* name;
        float value;
    };
    // The reads happen while this array is built, row by row, so their errors are logged in this
    // order before the loop starts.
    const Case cases[] = {
        {"absent type", container.GetParameterValue(ParameterType::Stealth)},
        {"type outside the list", container.GetParameterValue(static_cast<ParameterType>(42))},
        {"None", container.GetParameterValue(ParameterType::None)},
        {"record of another collection", container.GetParameterValue(alien)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, 0.0f);
    }
    container.SetBonus(ParameterType::Stealth, 3.0f, true);
    EXPECT_EQ(database.Parameters().GetParameterData(ParameterType::Dodge), nullptr);
    // Held but not yet computed: only the bonus.
    container.SetBonus(ParameterType::MaxHealth, 2.0f, false);
    // The default of 100 is not included, because MakeLevels ends with Init and does not
    // recalculate.
    EXPECT_EQ(container.GetParameterValue(ParameterType::MaxHealth), 2.0f);

    // The full list is compared, so each failed access must log exactly one line, in the order of
    // the calls above.
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), (std::vector<std::string>{
                                                   "Parameter 'MaxHealth' is not at present at container.",
                                                   "Parameter 'MaxHealth' is not at present at collection.",
                                                   "Parameter 'Stealth' is not at present at container.",
                                                   "Parameter '42' is not at present at container.",
                                                   "Parameter 'None' is not at present at container.",
                                                   "Parameter 'Alien' is not at present at container.",
                                                   "Parameter 'Stealth' is not at present at collection.",
                                                   "Parameter 'Dodge' is not at present at collection.",
                                               }));
    EXPECT_TRUE(recorder.lines.empty());
}

// Bind does not stop at the first fault. It reports parameters, then skills, then attributes, each
// with the path and index of the entry, and returns false at the end.
TEST_F(ContainerFixture, BindingReportsEveryFaultOfTheTablesAndUnboundInfluencesCountForNothing) {
    database.Parameters().Add(PlayerParameterData("MaxHealth", ParameterType::MaxHealth, 100.0f));
    // These three records break one rule each: a repeated name with a free type, a repeated type
    // under a free name, and a type outside the list.
    database.Parameters().Add(PlayerParameterData("MaxHealth", ParameterType::Dodge, 0.0f));
    database.Parameters().Add(PlayerParameterData("Health2", ParameterType::MaxHealth, 0.0f));
    database.Parameters().Add(PlayerParameterData("Strange", static_cast<ParameterType>(27), 0.0f));
    PlayerSkillData skill("Diving");
    // No parameter has this name, so the influence stays unbound; the same goes for the skill name
    // Swimming below.
    skill.AddParameterInfluence("Oxygen", 10.0f);
    database.Skills().Add(std::move(skill));
    PlayerAttributeData physique("Physique", AttributeType::Physique);
    physique.AddSkillInfluence("Swimming", 10.0f);
    physique.AddParameterInfluence("MaxHealth", 50.0f);
    database.Attributes().Add(std::move(physique));
    database.Attributes().Add(PlayerAttributeData("Strong", AttributeType::Physique));
    database.Attributes().Add(PlayerAttributeData("Odd", static_cast<AttributeType>(6)));

    EXPECT_FALSE(database.Bind());
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        (std::vector<std::string>{
            "PlayerLevelingDatabase: _parametersCollectionDatabase._parameters[1]._name: expected a unique "
            "name, got 'MaxHealth'",
            "PlayerLevelingDatabase: _parametersCollectionDatabase._parameters[2]._parameterType: parameter "
            "type 'MaxHealth' given twice",
            "PlayerLevelingDatabase: _parametersCollectionDatabase._parameters[3]._parameterType: no "
            "parameter type 27",
            "PlayerLevelingDatabase: "
            "_skillsCollectionDatabase._skills[0]._parameterInfluences[0]._parameter: "
            "no parameter 'Oxygen'",
            "PlayerLevelingDatabase: "
            "_attributesCollectionDatabase._attributes[0]._skillsInfluences[0]._skill: "
            "no skill 'Swimming'",
            "PlayerLevelingDatabase: _attributesCollectionDatabase._attributes[1]._attributeType: attribute "
            "type 'Physique' given twice",
            "PlayerLevelingDatabase: _attributesCollectionDatabase._attributes[2]._attributeType: no "
            "attribute type 6",
        }));
    // Drops the binding errors, so the last check covers only what Init and the calculations log.
    log.Clear();
    // The first record of a type answers for it; the faulty influences add nothing.
    Levels lv;
    // Both levels are at their caps, so an influence counts in full: health is 100 + 50 = 150, and
    // anything a faulty entry added would show.
    lv.attributes.emplace_back(database.Attributes().Attributes()[0], 10);
    lv.skills.emplace_back(database.Skills().Skills()[0], 100);
    container.Init(database, &lv);
    container.RecalculateParametersValues(false);
    EXPECT_FLOAT_EQ(container.GetParameterValue(ParameterType::MaxHealth), 150.0f);
    // If the Swimming influence counted for any skill, attribute level 10 would give 10 levels
    // here.
    EXPECT_EQ(PlayerSkill::CalculateLevelFromAttributes(database.Skills().Skills()[0], lv.attributes), 0);
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
