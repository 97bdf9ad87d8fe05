/*
 * Builds influences that name their target and visits their fields; a newly built one has a null
 * record pointer until it is bound.
 */
#include <utility>

#include "Scripts/Game/PlayerLeveling/Influences/BaseInfluence.h"
#include "Scripts/Game/PlayerLeveling/Influences/InfluenceToParameter.h"
#include "Scripts/Game/PlayerLeveling/Influences/InfluenceToSkill.h"
#include "engine/content/FieldVisitor.h"

namespace game {

void BaseInfluence::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_valueAtMaxLevel", _valueAtMaxLevel);
}

InfluenceToParameter::InfluenceToParameter(std::string parameterName, float valueAtMaxLevel)
    : BaseInfluence(valueAtMaxLevel), _parameterName(std::move(parameterName)) {}

void InfluenceToParameter::VisitFields(eng::FieldVisitor& visitor) {
    BaseInfluence::VisitFields(visitor);
    // The content key is _parameter, yet the field holds the name; the record pointer is not
    // visited and changes only through SetParameter.
    visitor.Field("_parameter", _parameterName);
}

InfluenceToSkill::InfluenceToSkill(std::string skillName, float valueAtMaxLevel)
    : BaseInfluence(valueAtMaxLevel), _skillName(std::move(skillName)) {}

void InfluenceToSkill::VisitFields(eng::FieldVisitor& visitor) {
    BaseInfluence::VisitFields(visitor);
    // As with parameters, the key _skill carries the name, not the pointer.
    visitor.Field("_skill", _skillName);
}

}  // namespace game
