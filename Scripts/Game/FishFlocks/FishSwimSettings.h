#pragma once

#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace game {

// How the fish of a flock swim: shared by the fish of one flock (a data asset of the scene).
class FishSwimSettings : public eng::Component {
    ENG_COMPONENT("FishSwimSettings")

public:
    FishSwimSettings();
    void VisitFields(eng::FieldVisitor& visitor) override;

    float TargetPingFrequency = 0.5f;
    float TargetPingPrecision = 0.3f;
    float TargetPositionPrecision = 0.4f;
    float VerticalPrecisionMul = 0.3f;
    float TargetFar = 2.0f;
    float TargetClose = 0.5f;
    eng::Curve TurnEasing;
    eng::Curve BendEasing;
    float MaxBendAtAngle = 90.0f;
    float TurningTimeTotal = 1.0f;
    float RunAcceleration = 3.0f;
    float FastAcceleration = 3.0f;
    float NormalAcceleration = 1.0f;
    float SlowAcceleration = 0.2f;
    float LiquidDrag = 2.0f;
    float AnimationSpeedMultiplier = 1.0f;
    float AnimationSpeedLimit = 3.5f;
};

}  // namespace game
