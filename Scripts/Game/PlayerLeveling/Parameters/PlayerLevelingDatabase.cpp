/*
 * Turns the names in the authored leveling tables into pointers to the records they name, and
 * checks the tables on the way. Visiting the fields fills the three collections and marks them
 * unbound; EnsureBound then runs Bind once, and later calls do nothing until the fields are
 * visited again. Bind goes through parameters, skills and attributes in turn, logging each fault
 * and carrying on, so one run reports them all. Because influences keep plain pointers, an edit to
 * the tables calls for a new Bind.
 */
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"

#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// Path prefixes for the error lines, so a fault reads like
// "_skillsCollectionDatabase._skills[2]._name" and points at the field to correct in content.
constexpr const char* kAttributes = "_attributesCollectionDatabase._attributes";
constexpr const char* kSkills = "_skillsCollectionDatabase._skills";
constexpr const char* kParameters = "_parametersCollectionDatabase._parameters";

}  // namespace

void PlayerLevelingDatabase::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_attributesCollectionDatabase", _attributesCollectionDatabase);
    visitor.Field("_skillsCollectionDatabase", _skillsCollectionDatabase);
    visitor.Field("_parametersCollectionDatabase", _parametersCollectionDatabase);
    // The visitor may have replaced the tables, so pointers from an earlier Bind no longer count
    // and the next EnsureBound must bind again.
    _isBound = false;
}

bool PlayerLevelingDatabase::Bind() {
    // Set before the checks and kept even when they find faults, so EnsureBound does not repeat
    // the same error lines on each call.
    _isBound = true;
    bool ok = true;
    auto fault = [&](const std::string& field, const std::string& what) {
        eng::Log::Error(fmt::format("PlayerLevelingDatabase: {}: {}", field, what));
        ok = false;
    };
    auto bindParameters = [&](std::vector<InfluenceToParameter>& influences, const std::string& where) {
        for (std::size_t i = 0; i < influences.size(); ++i) {
            auto& influence = influences[i];
            const PlayerParameterData* parameter =
                _parametersCollectionDatabase.FindByName(influence.ParameterName());
            // Stored even when the lookup gave null: on a second Bind this clears a pointer whose
            // name has since gone from the table.
            influence.SetParameter(parameter);
            if (!parameter)
                fault(fmt::format("{}._parameterInfluences[{}]._parameter", where, i),
                      fmt::format("no parameter '{}'", influence.ParameterName()));
        }
    };

    std::set<std::string> names;
    std::set<int> types;
    const auto& parameters = _parametersCollectionDatabase.Parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const auto& parameter = parameters[i];
        const std::string where = fmt::format("{}[{}]", kParameters, i);
        // The later record of a pair gets the fault: with the same name at 0 and 3, the line names
        // [3]. An empty name is reported without entering the set.
        if (parameter.Name().empty() || !names.insert(parameter.Name()).second)
            fault(where + "._name", fmt::format("expected a unique name, got '{}'", parameter.Name()));
        // An unknown type is not inserted, so two records with the same bad value both read "no
        // parameter type" and not "given twice".
        if (!IsKnownParameterType(parameter.Type()))
            fault(where + "._parameterType",
                  fmt::format("no parameter type {}", static_cast<int>(parameter.Type())));
        else if (!types.insert(static_cast<int>(parameter.Type())).second)
            fault(where + "._parameterType",
                  fmt::format("parameter type '{}' given twice", ParameterTypeName(parameter.Type())));
    }

    // Names need to be unique only within their own table; a skill may share its name with a
    // parameter.
    names.clear();
    auto& skills = _skillsCollectionDatabase.Skills();
    for (std::size_t i = 0; i < skills.size(); ++i) {
        const std::string where = fmt::format("{}[{}]", kSkills, i);
        if (skills[i].Name().empty() || !names.insert(skills[i].Name()).second)
            fault(where + "._name", fmt::format("expected a unique name, got '{}'", skills[i].Name()));
        bindParameters(skills[i].ParameterInfluences(), where);
    }

    names.clear();
    // Attribute and parameter types are different enums whose integers may coincide, so the set
    // must start empty here.
    types.clear();
    auto& attributes = _attributesCollectionDatabase.Attributes();
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        auto& attribute = attributes[i];
        const std::string where = fmt::format("{}[{}]", kAttributes, i);
        if (attribute.Name().empty() || !names.insert(attribute.Name()).second)
            fault(where + "._name", fmt::format("expected a unique name, got '{}'", attribute.Name()));
        if (!IsKnownAttributeType(attribute.Type()))
            fault(where + "._attributeType",
                  fmt::format("no attribute type {}", static_cast<int>(attribute.Type())));
        else if (!types.insert(static_cast<int>(attribute.Type())).second)
            fault(where + "._attributeType",
                  fmt::format("attribute type '{}' given twice", AttributeTypeName(attribute.Type())));
        auto& toSkills = attribute.SkillsInfluences();
        for (std::size_t k = 0; k < toSkills.size(); ++k) {
            const PlayerSkillData* skill = _skillsCollectionDatabase.FindByName(toSkills[k].SkillName());
            toSkills[k].SetSkill(skill);
            if (!skill)
                fault(fmt::format("{}._skillsInfluences[{}]._skill", where, k),
                      fmt::format("no skill '{}'", toSkills[k].SkillName()));
        }
        bindParameters(attribute.ParameterInfluences(), where);
    }
    return ok;
}

void PlayerLevelingDatabase::EnsureBound() {
    // The result is dropped: callers that need to know about faults must call Bind themselves,
    // others find them in the log.
    if (!_isBound) Bind();
}

}  // namespace game
