/*
 * Init finds the skybox material and the sun light and records the starting values, so it must run
 * before the other methods. The current angle and exposure then live in the material, the
 * intensity in the light, and the colours and depth mode in RenderSettings; the class keeps only
 * defaults and parameters. RotateSky advances the angle, while the two day-night methods turn a
 * progress value into colours and intensities and push them through the Change methods. The
 * setters for the sky and the sun skip a missing material or light, so such a scene still gets its
 * ambient and fog colours.
 */
#include "Scripts/Game/Sky/SkySystem.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"

namespace game {

void SkySystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_ambientColorParameter", _ambientColorParameter);
    visitor.Field("_fogColorParameter", _fogColorParameter);
    visitor.Field("_skyboxRotationSpeed", _skyboxRotationSpeed);
    visitor.Field("_skyboxExposureParameter", _skyboxExposureParameter);
    visitor.Field("_sunIntensityParameter", _sunIntensityParameter);
}

void SkySystem::Init(Game& game) {
    _qualitySystem = game.GetQualitySystem();
    eng::RenderSettings& settings = GetWorld().Service<eng::RenderSettings>();
    _skyMaterial = settings.Skybox();
    _sunLight = settings.Sun();
    if (!_skyMaterial) eng::Log::Error("SkySystem. The scene has no skybox material");
    if (!_sunLight) eng::Log::Error("SkySystem. The scene has no sun light");
    // These reads have to come before the first write to the sky, because ProcessApplicationQuit
    // restores what is captured here. Without a material the angle falls back to 0 and the
    // exposure to 1.
    _defaultSkyRotation = _skyMaterial ? _skyMaterial->GetFloat(RotationName) : 0.0f;
    _defaultSkyboxRotationSpeed = _skyboxRotationSpeed;
    _defaultDepthMode = settings.GetDepthCopyMode();
    _ambientColorParameter.Init(settings.AmbientColor());
    _fogColorParameter.Init(settings.FogColor());
    _skyboxExposureParameter.Init(_skyMaterial ? _skyMaterial->GetFloat(ExposureName) : 1.0f);
    _sunIntensityParameter.Init(_sunLight ? _sunLight->Intensity() : 1.0f);
}

void SkySystem::PostStartGame() {
    // The recorded _defaultSkyRotation is not touched, so this random start does not alter the
    // angle restored at quit.
    SetSkyboxRotationAngle(GetWorld().GetRandom().Range(0.0f, 360.0f));
}

void SkySystem::ProcessApplicationQuit() {
    ChangeAmbientColor(_ambientColorParameter.DefaultValue());
    ChangeFogColor(_fogColorParameter.DefaultValue());
    ChangeSkyboxExposure(_skyboxExposureParameter.DefaultValue());
    ChangeSunIntensity(_sunIntensityParameter.DefaultValue());
    SetDepthMode(_defaultDepthMode);
    SetSkyboxRotationAngle(_defaultSkyRotation);
}

void SkySystem::RotateSky(float deltaTime) {
    // The angle is read back from the material, so a call to SetSkyboxRotationAngle is carried on
    // from. At 0.25 degrees per second a full turn takes 1440 seconds. From 359.9, one second
    // gives 360.15, which wraps to 0.15.
    float rotation = SkyboxRotationAngle() + _skyboxRotationSpeed * deltaTime;
    if (rotation > 360.0f) rotation -= 360.0f;
    SetSkyboxRotationAngle(rotation);
}

void SkySystem::ApplyOverWaterDayNightProgress(float progress) {
    ChangeAmbientColor(_ambientColorParameter.GetValue(progress));
    ChangeFogColor(_fogColorParameter.GetValue(progress));
    ChangeSkyboxExposure(_skyboxExposureParameter.GetValue(progress));
    ChangeSunIntensity(_sunIntensityParameter.GetValue(progress));
}

// The fog colour is not written here, so it stays at whatever was last set.
void SkySystem::ApplyUnderWaterDayNightProgress(float progress) {
    ChangeAmbientColor(_ambientColorParameter.GetValue(progress));
    ChangeSunIntensity(_sunIntensityParameter.GetValue(progress));
    // Kept as it is: under water the sky shows at its recorded exposure whatever the hour.
    ChangeSkyboxExposure(_skyboxExposureParameter.DefaultValue());
}

void SkySystem::ChangeAmbientColor(eng::Vector4 color) {
    GetWorld().Service<eng::RenderSettings>().SetAmbientColor(color);
}

void SkySystem::ChangeFogColor(eng::Vector4 color) {
    GetWorld().Service<eng::RenderSettings>().SetFogColor(color);
}

void SkySystem::ChangeSkyboxExposure(float exposure) {
    if (_skyMaterial) _skyMaterial->SetFloat(ExposureName, exposure);
}

void SkySystem::ChangeSunIntensity(float intensity) {
    if (_sunLight) _sunLight->SetIntensity(intensity);
}

void SkySystem::SetSkyboxRotationAngle(float degrees) {
    if (_skyMaterial) _skyMaterial->SetFloat(RotationName, degrees);
}

float SkySystem::SkyboxRotationAngle() const {
    return _skyMaterial ? _skyMaterial->GetFloat(RotationName) : 0.0f;
}

void SkySystem::ApplyDepthModeForAmbientOcclusion() {
    // A missing quality system counts as ambient occlusion off, which selects the recorded default
    // mode.
    const bool ambientOcclusion = _qualitySystem && _qualitySystem->IsAmbientOcclusionOn();
    SetDepthMode(ambientOcclusion ? eng::DepthCopyMode::AfterOpaques : _defaultDepthMode);
}

void SkySystem::ApplyDefaultDepthMode() {
    SetDepthMode(_defaultDepthMode);
}

void SkySystem::SetDepthMode(eng::DepthCopyMode mode) {
    eng::RenderSettings& settings = GetWorld().Service<eng::RenderSettings>();
    // A write rebuilds the pipeline's passes.
    if (settings.GetDepthCopyMode() != mode) settings.SetDepthCopyMode(mode);
}

}  // namespace game
