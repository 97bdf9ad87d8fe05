#pragma once

#include <string>
#include <vector>

#include "Scripts/Game/PlayerLeveling/Influences/InfluenceToParameter.h"

namespace game {

class PlayerParameterData;

// One skill as authored: what it adds to parameters at its highest level.
class PlayerSkillData {
    std::string _name;
    std::string _icon;
    std::string _localizationNameKey;
    std::string _localizationDescriptionKey;
    std::vector<InfluenceToParameter> _parameterInfluences;

public:
    static constexpr int MinLevel = 0;
    static constexpr int MaxLevel = 100;

    PlayerSkillData() = default;
    explicit PlayerSkillData(std::string name);

    void VisitFields(eng::FieldVisitor& visitor);

    const std::string& Name() const { return _name; }
    const std::string& Icon() const { return _icon; }
    const std::string& LocalizationNameKey() const { return _localizationNameKey; }
    const std::string& LocalizationDescriptionKey() const { return _localizationDescriptionKey; }
    const std::vector<InfluenceToParameter>& ParameterInfluences() const { return _parameterInfluences; }
    std::vector<InfluenceToParameter>& ParameterInfluences() { return _parameterInfluences; }
    void AddParameterInfluence(std::string parameterName, float valueAtMaxLevel);

    // Sum over this skill's influences on exactly that parameter record of (level / 100) x value at max
    // level. The level is not capped: levels from attributes may take it past the maximum.
    float GetParameterInfluenceValue(const PlayerParameterData& parameter, int skillLevel) const;
};

}  // namespace game
