#pragma once

#include "engine/core/Math.h"

namespace eng {

class World;

// The world-wide look of a scene: fog, ambient and sky colours, and how many lights besides the main one
// may light a surface. A world service: `world.Service<RenderSettings>()`.
class RenderSettings {
public:
    static constexpr int DefaultAdditionalLightsCount = 4;

    explicit RenderSettings(World&) {}

    bool IsFogEnabled() const { return _fogEnabled; }
    void SetFogEnabled(bool enabled) { _fogEnabled = enabled; }
    Vector4 FogColor() const { return _fogColor; }
    void SetFogColor(Vector4 color) { _fogColor = color; }
    // Exponential: what is left of a colour after d metres is exp(-density * d).
    float FogDensity() const { return _fogDensity; }
    void SetFogDensity(float density) { _fogDensity = density < 0.0f ? 0.0f : density; }

    Vector4 AmbientColor() const { return _ambientColor; }
    void SetAmbientColor(Vector4 color) { _ambientColor = color; }
    Vector4 SkyColor() const { return _skyColor; }
    void SetSkyColor(Vector4 color) { _skyColor = color; }

    int AdditionalLightsCount() const { return _additionalLightsCount; }
    // Negative counts read as none.
    void SetAdditionalLightsCount(int count) { _additionalLightsCount = count < 0 ? 0 : count; }

private:
    bool _fogEnabled = false;
    Vector4 _fogColor{0.05f, 0.30f, 0.42f, 1.0f};
    float _fogDensity = 0.02f;
    Vector4 _ambientColor{0.35f, 0.40f, 0.45f, 1.0f};
    Vector4 _skyColor{0.52f, 0.74f, 0.90f, 1.0f};
    int _additionalLightsCount = DefaultAdditionalLightsCount;
};

}  // namespace eng
