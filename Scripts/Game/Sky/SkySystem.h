#pragma once

#include "Scripts/Game/DayNight/DayNightParameter.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace eng {
class DirectionalLight;
class Material;
}  // namespace eng

namespace game {

class Game;
class QualitySystem;

// Turns the skybox and sets the scene's ambient and fog colours, the sky's exposure and the sun's intensity
// from the day factor; in the home room it switches the pipeline's depth copy for ambient occlusion. The sky
// material and the pipeline are shared, so what it found at Init is put back at quit.
class SkySystem : public eng::Component {
    ENG_COMPONENT("SkySystem")
    ColorDayNightParameter _ambientColorParameter;
    ColorDayNightParameter _fogColorParameter;
    float _skyboxRotationSpeed = 0.25f;
    FloatDayNightParameter _skyboxExposureParameter;
    FloatDayNightParameter _sunIntensityParameter;

    eng::Material* _skyMaterial = nullptr;
    eng::DirectionalLight* _sunLight = nullptr;
    QualitySystem* _qualitySystem = nullptr;
    float _defaultSkyRotation = 0.0f;
    float _defaultSkyboxRotationSpeed = 0.25f;
    eng::DepthCopyMode _defaultDepthMode = eng::DepthCopyMode::AfterTransparents;

public:
    static constexpr const char* ExposureName = "_Exposure";
    static constexpr const char* RotationName = "_Rotation";

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PostStartGame();
    void ProcessApplicationQuit();

    void RotateSky(float deltaTime);
    void ApplyOverWaterDayNightProgress(float progress);
    void ApplyUnderWaterDayNightProgress(float progress);
    void ChangeAmbientColor(eng::Vector4 color);
    void ChangeFogColor(eng::Vector4 color);
    void ChangeSkyboxExposure(float exposure);
    void ChangeSunIntensity(float intensity);
    void SetSkyboxRotationAngle(float degrees);
    float SkyboxRotationAngle() const;
    void OverrideSkyboxRotationSpeed(float degreesPerSecond) { _skyboxRotationSpeed = degreesPerSecond; }
    void RestoreDefaultSkyboxRotationSpeed() { _skyboxRotationSpeed = _defaultSkyboxRotationSpeed; }
    float SkyboxRotationSpeed() const { return _skyboxRotationSpeed; }
    void ApplyDepthModeForAmbientOcclusion();
    void ApplyDefaultDepthMode();

    ColorDayNightParameter& AmbientColorParameter() { return _ambientColorParameter; }
    ColorDayNightParameter& FogColorParameter() { return _fogColorParameter; }
    FloatDayNightParameter& SkyboxExposureParameter() { return _skyboxExposureParameter; }
    FloatDayNightParameter& SunIntensityParameter() { return _sunIntensityParameter; }

private:
    void SetDepthMode(eng::DepthCopyMode mode);
};

}  // namespace game
