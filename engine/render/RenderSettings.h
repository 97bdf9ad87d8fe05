#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class DirectionalLight;
class Material;
class World;

// When the pipeline copies the depth buffer for effects that read it (ambient occlusion wants it right
// after the solid objects).
enum class DepthCopyMode { AfterTransparents = 0, AfterOpaques = 1, ForcePrepass = 2 };

// The world-wide look of a scene: fog, ambient and sky colours, the skybox material, the sun, how many
// lights besides the main one may light a surface, and the pipeline's depth copy. A world service:
// `world.Service<RenderSettings>()`; a scene's SceneRenderSettings fills it when the scene wakes.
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

    // Drawn behind everything when the camera clears to the sky; none draws the sky colour. Its shader reads
    // "_Exposure" and "_Rotation" (degrees about the vertical).
    Material* Skybox() const { return _skybox; }
    void SetSkybox(Material* skybox) { _skybox = skybox; }
    // The directional light that stands for the sun; none when the scene names none.
    DirectionalLight* Sun() const { return _sun; }
    void SetSun(DirectionalLight* sun) { _sun = sun; }

    int AdditionalLightsCount() const { return _additionalLightsCount; }
    // Negative counts read as none.
    void SetAdditionalLightsCount(int count) { _additionalLightsCount = count < 0 ? 0 : count; }

    DepthCopyMode GetDepthCopyMode() const { return _depthCopyMode; }
    // A pipeline change rebuilds the backend's passes, so every write counts, also one that changes nothing.
    void SetDepthCopyMode(DepthCopyMode mode) {
        _depthCopyMode = mode;
        ++_pipelineRevision;
    }
    std::uint64_t PipelineRevision() const { return _pipelineRevision; }

private:
    bool _fogEnabled = false;
    Vector4 _fogColor{0.05f, 0.30f, 0.42f, 1.0f};
    float _fogDensity = 0.02f;
    Vector4 _ambientColor{0.35f, 0.40f, 0.45f, 1.0f};
    Vector4 _skyColor{0.52f, 0.74f, 0.90f, 1.0f};
    Material* _skybox = nullptr;
    DirectionalLight* _sun = nullptr;
    int _additionalLightsCount = DefaultAdditionalLightsCount;
    DepthCopyMode _depthCopyMode = DepthCopyMode::AfterTransparents;
    std::uint64_t _pipelineRevision = 0;
};

}  // namespace eng
