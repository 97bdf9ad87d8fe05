/*
 * Lists the light in the world's RenderRegistry on Awake and takes it out on OnDestroy, so that
 * the registry is not left with a pointer to a destroyed component.
 */
#include "engine/render/AdditionalLight.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/World.h"

namespace eng {

void AdditionalLight::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_type", _type);
    visitor.Field("_color", _color);
    visitor.Field("_intensity", _intensity);
    visitor.Field("_range", _range);
    visitor.Field("_spotAngle", _spotAngle);
}

void AdditionalLight::Awake() {
    GetWorld().Service<RenderRegistry>().Add(this);
}

void AdditionalLight::OnDestroy() {
    GetWorld().Service<RenderRegistry>().Remove(this);
}

}  // namespace eng
