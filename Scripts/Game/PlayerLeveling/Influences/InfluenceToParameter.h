#pragma once

#include <string>

#include "Scripts/Game/PlayerLeveling/Influences/BaseInfluence.h"

namespace game {

class PlayerParameterData;

// Content names the parameter; the leveling database binds the name to the parameter record.
class InfluenceToParameter : public BaseInfluence {
    std::string _parameterName;
    const PlayerParameterData* _parameter = nullptr;

public:
    InfluenceToParameter() = default;
    InfluenceToParameter(std::string parameterName, float valueAtMaxLevel);

    void VisitFields(eng::FieldVisitor& visitor);

    const std::string& ParameterName() const { return _parameterName; }
    const PlayerParameterData* Parameter() const { return _parameter; }
    void SetParameter(const PlayerParameterData* parameter) { _parameter = parameter; }
};

}  // namespace game
