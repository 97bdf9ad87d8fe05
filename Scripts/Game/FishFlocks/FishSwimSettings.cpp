/*
 * Supplies the default easing curves of a turn and exposes the swim tuning to the field visitor,
 * which can replace these defaults.
 */
#include "Scripts/Game/FishFlocks/FishSwimSettings.h"

#include "engine/content/FieldVisitor.h"

namespace game {

FishSwimSettings::FishSwimSettings() {
    // Scales the total angle of a turn: it runs from 0 to 1, and the middle key puts a 90 degree
    // turn at about 45 degrees after 44% of its time.
    TurnEasing._keys = {{0.0f, 0.0f, 0.0f, 0.0f},
                        {0.43623546f, 0.50050724f, 2.7761462f, 2.7761462f},
                        {1.0f, 1.0f, 0.0f, 0.0f}};
    // Scales the body's bend: it peaks near 0.94 about a quarter into the turn and falls back to
    // 0, so the fish is straight again at the end.
    BendEasing._keys = {{-0.004464286f, 0.0f, 0.0f, 0.1697334f},
                        {0.2428975f, 0.9405391f, 1.279997f, 1.279997f},
                        {1.0f, 0.0f, 0.2333021f, 0.0f}};
}

void FishSwimSettings::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("TargetPingFrequency", TargetPingFrequency);
    visitor.Field("TargetPingPrecision", TargetPingPrecision);
    visitor.Field("TargetPositionPrecision", TargetPositionPrecision);
    visitor.Field("VerticalPrecisionMul", VerticalPrecisionMul);
    visitor.Field("TargetFar", TargetFar);
    visitor.Field("TargetClose", TargetClose);
    visitor.Field("TurnEasing", TurnEasing);
    visitor.Field("BendEasing", BendEasing);
    visitor.Field("MaxBendAtAngle", MaxBendAtAngle);
    visitor.Field("TurningTimeTotal", TurningTimeTotal);
    visitor.Field("RunAcceleration", RunAcceleration);
    visitor.Field("FastAcceleration", FastAcceleration);
    visitor.Field("NormalAcceleration", NormalAcceleration);
    visitor.Field("SlowAcceleration", SlowAcceleration);
    visitor.Field("LiquidDrag", LiquidDrag);
    visitor.Field("AnimationSpeedMultiplier", AnimationSpeedMultiplier);
    visitor.Field("AnimationSpeedLimit", AnimationSpeedLimit);
}

}  // namespace game
