#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

// Sunlight: parallel rays along its object's forward axis. It lights the world while the component is
// enabled and its object active (the active flag is how the game switches the sun off).
class DirectionalLight : public Component {
    ENG_COMPONENT("DirectionalLight")
    Vector4 _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 1.0f;

public:
    void VisitFields(FieldVisitor& visitor) override;

    Vector4 Color() const { return _color; }
    void SetColor(Vector4 color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    // The way the light travels, in world space.
    Vector3 Direction() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace eng
