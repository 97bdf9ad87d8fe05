#pragma once

#include <string>

#include "engine/core/Event.h"

namespace eng {
class FieldVisitor;
}  // namespace eng

namespace game {

class ParametersCollection;
class ParametersContainer;
class PlayerParameterData;

// One meter (health, oxygen, food, water, stamina): a value whose maximum is the container's value of one
// parameter, so equipment, boosters and levels move the maximum without the meter knowing of them.
class PlayerParameter {
    float _value = 100.0f;
    // Content names the parameter; Init binds the name to the authored record.
    std::string _maxValueParameterName;
    const PlayerParameterData* _maxValueParameter = nullptr;
    bool _canBeOverMax = false;
    ParametersContainer* _parametersContainer = nullptr;
    eng::EventHandle _parameterChangedHandle = 0;
    float _lastMaxValue = 0.0f;

public:
    void VisitFields(eng::FieldVisitor& visitor);

    // Binds the maximum's parameter by name and follows the container's changes. An unknown name logs and
    // leaves the meter with a maximum of 0.
    void Init(ParametersContainer& container, const ParametersCollection& parameters);

    float Value() const { return _value; }
    float MaxValue() const;
    bool IsMaxed() const { return _value >= MaxValue(); }
    bool CanBeOverMax() const { return _canBeOverMax; }
    const PlayerParameterData* MaxValueParameter() const { return _maxValueParameter; }

    // Nothing at or above the maximum; otherwise at least 0 and, unless allowed over, at most the maximum.
    void Restore(float amount);
    // Nothing when empty; never below 0.
    void Decrease(float amount);
    // Exactly the value, even above the maximum; the maximum seen now is the base of later rescaling.
    void SetupInitialValue(float value);

    // Content-free set-up for tests and tools.
    void SetMaxValueParameterName(std::string name) { _maxValueParameterName = std::move(name); }
    void SetCanBeOverMax(bool canBeOverMax) { _canBeOverMax = canBeOverMax; }

    eng::Event<> ChangedEvent;

private:
    void OnParameterChanged(const PlayerParameterData& parameter, bool isChangedByLeveling);
};

}  // namespace game
