/*
 * Hands the look described by its nine fields to the world's RenderSettings service. The copy goes
 * one way, in Awake, so a field changed after that has no effect on the service until Awake runs
 * again.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"

namespace eng {

// A new field needs a line here, for the visitor to see it, and one in Awake, to reach the
// service.
void SceneRenderSettings::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_skybox", _skybox);
    visitor.Field("_sun", _sun);
    visitor.Field("_ambientColor", _ambientColor);
    visitor.Field("_skyColor", _skyColor);
    visitor.Field("_fogEnabled", _fogEnabled);
    visitor.Field("_fogColor", _fogColor);
    visitor.Field("_fogDensity", _fogDensity);
    visitor.Field("_additionalLightsCount", _additionalLightsCount);
    visitor.Field("_depthCopyMode", _depthCopyMode);
}

void SceneRenderSettings::Awake() {
    RenderSettings& settings = GetWorld().Service<RenderSettings>();
    settings.SetSkybox(_skybox);
    settings.SetSun(_sun);
    settings.SetAmbientColor(_ambientColor);
    settings.SetSkyColor(_skyColor);
    settings.SetFogEnabled(_fogEnabled);
    settings.SetFogColor(_fogColor);
    settings.SetFogDensity(_fogDensity);
    settings.SetAdditionalLightsCount(_additionalLightsCount);
    settings.SetDepthCopyMode(_depthCopyMode);
}

}  // namespace eng
