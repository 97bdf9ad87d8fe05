/*
 * Fills a parameter record, either in code through the constructor or from content through the
 * visitor, field by field.
 */
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerParameterData.h"

#include <utility>

#include "engine/content/FieldVisitor.h"

namespace game {

// Leaves both localization keys empty; in this class only VisitFields can fill them.
PlayerParameterData::PlayerParameterData(std::string name, ParameterType parameterType, float defaultValue)
    : _name(std::move(name)), _parameterType(parameterType), _defaultValue(defaultValue) {}

void PlayerParameterData::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_name", _name);
    visitor.Field("_parameterType", _parameterType);
    visitor.Field("_defaultValue", _defaultValue);
    visitor.Field("_localizationNameKey", _localizationNameKey);
    visitor.Field("_localizationDescriptionKey", _localizationDescriptionKey);
}

}  // namespace game
