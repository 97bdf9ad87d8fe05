/*
 * Turns the player's height into a depth factor, with a fixed value at each end and a curve
 * between them, and stores the last result for the getter.
 */
#include "Scripts/Game/Water/WaterDepthFactorSystem.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"

namespace game {

void WaterDepthFactorSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_fullDayPositionY", _fullDayPositionY);
    visitor.Field("_fullNightPositionY", _fullNightPositionY);
    visitor.Field("_dayNightWaterDepthFactorCurve", _dayNightWaterDepthFactorCurve);
}

void WaterDepthFactorSystem::Awake() {
    _dayNightWaterDepthFactorCurve.SortKeys("WaterDepthFactorSystem._dayNightWaterDepthFactorCurve");
}

float WaterDepthFactorSystem::GetDayNightDepthFactor(float playerPositionY) {
    if (playerPositionY >= _fullDayPositionY) {
        _dayNightWaterDepthFactor = 0.0f;
    } else if (playerPositionY < _fullNightPositionY) {
        _dayNightWaterDepthFactor = 1.0f;
    } else {
        // With heights -50 and -200 the span is 150. At -80, t is 120 / 150 = 0.8 and the curve is
        // read at 0.2, so its input grows from day to night as the player sinks.
        const float span = _fullDayPositionY - _fullNightPositionY;
        const float t = span != 0.0f ? std::clamp((playerPositionY - _fullNightPositionY) / span, 0.0f, 1.0f) : 0.0f;
        _dayNightWaterDepthFactor = _dayNightWaterDepthFactorCurve.Evaluate(1.0f - t);
    }
    return _dayNightWaterDepthFactor;
}

}  // namespace game
