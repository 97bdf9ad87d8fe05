/*
 * Keeps one meter's value and tells listeners when it changes. The maximum is looked up in the
 * container on demand, and the copy kept from the last change serves only to rescale the value
 * when leveling moves the maximum. Init has to come before SetupInitialValue, which records the
 * first such copy.
 */
#include "Scripts/Game/Player/PlayerParameter.h"

#include <algorithm>

#include "Scripts/Game/PlayerLeveling/Parameters/ParametersCollection.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void PlayerParameter::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_value", _value);
    visitor.Field("_maxValueParameter", _maxValueParameterName);
    visitor.Field("_canBeOverMax", _canBeOverMax);
}

void PlayerParameter::Init(ParametersContainer& container, const ParametersCollection& parameters) {
    // A repeated Init drops the old subscription first, or one change would be handled twice.
    if (_parametersContainer) _parametersContainer->ParameterChangedEvent.Remove(&_parameterChangedHandle);
    _parametersContainer = &container;
    _maxValueParameter = parameters.FindByName(_maxValueParameterName);
    if (!_maxValueParameter)
        eng::Log::Error("PlayerParameter. Unknown max value parameter: '" + _maxValueParameterName + "'");
    _parameterChangedHandle = container.ParameterChangedEvent.Add(this, &PlayerParameter::OnParameterChanged);
}

float PlayerParameter::MaxValue() const {
    if (!_parametersContainer || !_maxValueParameter) return 0.0f;
    return _parametersContainer->GetParameterValue(*_maxValueParameter);
}

void PlayerParameter::Restore(float amount) {
    const float maxValue = MaxValue();
    if (_value >= maxValue) return;
    // A negative amount can lower the value here, but not below zero.
    float value = std::max(0.0f, _value + amount);
    if (!_canBeOverMax) value = std::min(value, maxValue);
    _value = value;
    ChangedEvent.Raise();
}

void PlayerParameter::Decrease(float amount) {
    if (_value <= 0.0f) return;
    const float value = _value - amount;
    _value = value <= 0.0f ? 0.0f : value;
    ChangedEvent.Raise();
}

void PlayerParameter::SetupInitialValue(float value) {
    _value = value;
    _lastMaxValue = MaxValue();
    ChangedEvent.Raise();
}

void PlayerParameter::OnParameterChanged(const PlayerParameterData& parameter, bool isChangedByLeveling) {
    // Records are matched by address, so changes of other parameters end here.
    if (&parameter != _maxValueParameter) return;
    const float newMax = MaxValue();
    if (isChangedByLeveling) {
        // Leveling keeps the fill ratio on the way up and never takes from the value on the way down.
        if (newMax > _lastMaxValue) {
            // With 50 of 100 and a new maximum of 150 the value becomes 75. The small addend
            // avoids dividing by zero when the last maximum was 0.
            const float scaled = _value * newMax / (_lastMaxValue + 0.00001f);
            if (_value < scaled) _value = std::min(scaled, newMax);
        }
    } else if (!_canBeOverMax) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        _value = std::clamp(_value, 0.0f, std::max(0.0f, newMax));
    }
    _lastMaxValue = newMax;
    ChangedEvent.Raise();
}

}  // namespace game
