/*
 * Describes one attribute and its influences on skills and parameters. Influences come in through
 * the field visitor or the Add methods and name their targets; once records are bound to them, the
 * value methods turn a level into an amount. The player's current level is not kept here but
 * passed in by the caller.
 */
#pragma once

#include <string>
#include <vector>

#include "Scripts/Game/PlayerLeveling/Attributes/AttributeType.h"
#include "Scripts/Game/PlayerLeveling/Influences/InfluenceToParameter.h"
#include "Scripts/Game/PlayerLeveling/Influences/InfluenceToSkill.h"

namespace game {

// The sums only compare the addresses of these records, so forward declarations are enough.
class PlayerParameterData;
class PlayerSkillData;

// One attribute as authored: what it adds at its highest level to skills' levels and to parameters.
class PlayerAttributeData {
    std::string _name;
    AttributeType _attributeType = AttributeType::Physique;
    std::string _icon;
    std::string _localizationNameKey;
    std::string _localizationDescriptionKey;
    std::vector<InfluenceToSkill> _skillsInfluences;
    std::vector<InfluenceToParameter> _parameterInfluences;

public:
    static constexpr int MinLevel = 1;
    // Divisor of the influence shares, so raising it lowers what a given level adds: level 5 gives
    // half at 10 but a quarter at 20.
    static constexpr int MaxLevel = 10;

    PlayerAttributeData() = default;
    PlayerAttributeData(std::string name, AttributeType attributeType);

    void VisitFields(eng::FieldVisitor& visitor);

    const std::string& Name() const { return _name; }
    AttributeType Type() const { return _attributeType; }
    const std::string& Icon() const { return _icon; }
    const std::string& LocalizationNameKey() const { return _localizationNameKey; }
    const std::string& LocalizationDescriptionKey() const { return _localizationDescriptionKey; }
    const std::vector<InfluenceToSkill>& SkillsInfluences() const { return _skillsInfluences; }
    // Mutable access lets the bound record be set on each influence in place.
    std::vector<InfluenceToSkill>& SkillsInfluences() { return _skillsInfluences; }
    const std::vector<InfluenceToParameter>& ParameterInfluences() const { return _parameterInfluences; }
    std::vector<InfluenceToParameter>& ParameterInfluences() { return _parameterInfluences; }
    void AddSkillInfluence(std::string skillName, float valueAtMaxLevel);
    void AddParameterInfluence(std::string parameterName, float valueAtMaxLevel);

    // Sums over the influences on exactly that record of (level / 10) x value at max level.
    float GetParameterInfluenceValue(const PlayerParameterData& parameter, int attributeLevel) const;
    float GetSkillsInfluenceValue(const PlayerSkillData& skill, int attributeLevel) const;
};

}  // namespace game
