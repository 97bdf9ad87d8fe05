#pragma once

#include <string>

#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"

namespace eng {
class FieldVisitor;
}  // namespace eng

namespace game {

// One parameter as authored: its type and default. Influences name it by `_name` and are bound to it, so
// matching is by this very record, not by its type.
class PlayerParameterData {
    std::string _name;
    ParameterType _parameterType = ParameterType::None;
    float _defaultValue = 0.0f;
    std::string _localizationNameKey;
    std::string _localizationDescriptionKey;

public:
    PlayerParameterData() = default;
    PlayerParameterData(std::string name, ParameterType parameterType, float defaultValue);

    void VisitFields(eng::FieldVisitor& visitor);

    const std::string& Name() const { return _name; }
    ParameterType Type() const { return _parameterType; }
    float DefaultValue() const { return _defaultValue; }
    const std::string& LocalizationNameKey() const { return _localizationNameKey; }
    const std::string& LocalizationDescriptionKey() const { return _localizationDescriptionKey; }
};

}  // namespace game
