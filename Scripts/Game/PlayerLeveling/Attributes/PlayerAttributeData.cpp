/*
 * Fills an authored attribute from content or code and computes what it adds to a parameter or
 * skill at a given level. Influences are stored with a target name first. The two sum methods
 * match on the bound record pointer, so an influence adds nothing until its name has been bound.
 */
#include "Scripts/Game/PlayerLeveling/Attributes/PlayerAttributeData.h"

#include <utility>

#include "engine/content/FieldVisitor.h"

namespace game {

PlayerAttributeData::PlayerAttributeData(std::string name, AttributeType attributeType)
    : _name(std::move(name)), _attributeType(attributeType) {}

void PlayerAttributeData::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_name", _name);
    visitor.Field("_attributeType", _attributeType);
    visitor.Field("_icon", _icon);
    visitor.Field("_localizationNameKey", _localizationNameKey);
    visitor.Field("_localizationDescriptionKey", _localizationDescriptionKey);
    visitor.Field("_skillsInfluences", _skillsInfluences);
    visitor.Field("_parameterInfluences", _parameterInfluences);
}

void PlayerAttributeData::AddSkillInfluence(std::string skillName, float valueAtMaxLevel) {
    _skillsInfluences.emplace_back(std::move(skillName), valueAtMaxLevel);
}

void PlayerAttributeData::AddParameterInfluence(std::string parameterName, float valueAtMaxLevel) {
    _parameterInfluences.emplace_back(std::move(parameterName), valueAtMaxLevel);
}

float PlayerAttributeData::GetParameterInfluenceValue(const PlayerParameterData& parameter,
                                                      int attributeLevel) const {
    float value = 0.0f;
    // Level 5 with 20 at max level gives 5 / 10 x 20 = 10; the cast to float keeps the division
    // from truncating to 0. Several influences on the same parameter add up.
    for (const auto& influence : _parameterInfluences)
        if (influence.Parameter() == &parameter)
            value += static_cast<float>(attributeLevel) / MaxLevel * influence.ValueAtMaxLevel();
    return value;
}

float PlayerAttributeData::GetSkillsInfluenceValue(const PlayerSkillData& skill, int attributeLevel) const {
    float value = 0.0f;
    // Matching is by address, so an equal copy of the skill record gives 0.
    for (const auto& influence : _skillsInfluences)
        if (influence.Skill() == &skill)
            value += static_cast<float>(attributeLevel) / MaxLevel * influence.ValueAtMaxLevel();
    return value;
}

}  // namespace game
