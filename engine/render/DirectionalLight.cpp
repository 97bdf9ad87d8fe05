/*
 * Keeps a sun in the world's RenderRegistry from Awake to OnDestroy and reads its direction from
 * the object's transform on each call, so nothing needs updating when the object turns.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

void DirectionalLight::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_color", _color);
    visitor.Field("_intensity", _intensity);
}

Vector3 DirectionalLight::Direction() const {
    return Object().GetTransform().Forward();
}

void DirectionalLight::Awake() {
    GetWorld().Service<RenderRegistry>().Add(this);
}

void DirectionalLight::OnDestroy() {
    GetWorld().Service<RenderRegistry>().Remove(this);
    RenderSettings& settings = GetWorld().Service<RenderSettings>();
    // Only the light that is the current sun clears the setting; destroying another one leaves it
    // alone.
    if (settings.Sun() == this) settings.SetSun(nullptr);
}

}  // namespace eng
