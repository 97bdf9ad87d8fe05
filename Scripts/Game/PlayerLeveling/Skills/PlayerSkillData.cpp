/*
 * Holds a skill's authored record and turns a skill level into a parameter bonus in proportion to
 * MaxLevel, adding up the matching influences.
 */
#include "Scripts/Game/PlayerLeveling/Skills/PlayerSkillData.h"

#include <utility>

#include "engine/content/FieldVisitor.h"

namespace game {

PlayerSkillData::PlayerSkillData(std::string name) : _name(std::move(name)) {}

void PlayerSkillData::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_name", _name);
    visitor.Field("_icon", _icon);
    visitor.Field("_localizationNameKey", _localizationNameKey);
    visitor.Field("_localizationDescriptionKey", _localizationDescriptionKey);
    visitor.Field("_parameterInfluences", _parameterInfluences);
}

void PlayerSkillData::AddParameterInfluence(std::string parameterName, float valueAtMaxLevel) {
    _parameterInfluences.emplace_back(std::move(parameterName), valueAtMaxLevel);
}

// Parameters match by address, not by name, so a copy of the record gets 0.
float PlayerSkillData::GetParameterInfluenceValue(const PlayerParameterData& parameter,
                                                  int skillLevel) const {
    float value = 0.0f;
    // The cast comes before the division, or levels below 100 would give 0: at level 25 an
    // influence of 8 adds 25 / 100 x 8 = 2.
    for (const auto& influence : _parameterInfluences)
        if (influence.Parameter() == &parameter)
            value += static_cast<float>(skillLevel) / MaxLevel * influence.ValueAtMaxLevel();
    return value;
}

}  // namespace game
