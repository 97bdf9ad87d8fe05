#pragma once

#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace game {

// How much the depth darkens the day: 0 at or above the full-day height, 1 below the full-night height, a
// curve in between.
class WaterDepthFactorSystem : public eng::Component {
    ENG_COMPONENT("WaterDepthFactorSystem")
    float _fullDayPositionY = -50.0f;
    float _fullNightPositionY = -200.0f;
    eng::Curve _dayNightWaterDepthFactorCurve = eng::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _dayNightWaterDepthFactor = 0.0f;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    float GetDayNightDepthFactor(float playerPositionY);
    float DayNightWaterDepthFactor() const { return _dayNightWaterDepthFactor; }
    void SetCurve(eng::Curve curve) { _dayNightWaterDepthFactorCurve = std::move(curve); }

protected:
    void Awake() override;
};

}  // namespace game
