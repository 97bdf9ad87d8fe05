#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

enum class AdditionalLightType { Point = 0, Spot = 1 };

// A light besides the sun: a point light shining all round, or a spot light along its object's forward
// axis within `_spotAngle` (full cone, degrees). It reaches `_range` metres. Each surface takes at most
// RenderSettings::AdditionalLightsCount of them, the strongest at its position first.
class AdditionalLight : public Component {
    ENG_COMPONENT("AdditionalLight")
    AdditionalLightType _type = AdditionalLightType::Point;
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _intensity = 1.0f;
    float _range = 10.0f;
    float _spotAngle = 30.0f;

public:
    void VisitFields(FieldVisitor& visitor) override;

    AdditionalLightType Type() const { return _type; }
    void SetType(AdditionalLightType type) { _type = type; }
    Vector4 Color() const { return _color; }
    void SetColor(Vector4 color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    float Range() const { return _range; }
    void SetRange(float range) { _range = range; }
    float SpotAngle() const { return _spotAngle; }
    void SetSpotAngle(float degrees) { _spotAngle = degrees; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace eng
