/*
 * Enters the pass in the world's RenderRegistry on waking and takes it out on destruction, since
 * the registry is given a bare pointer to this component.
 */
#include "engine/render/ScreenPass.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/World.h"

namespace eng {

void ScreenPass::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_material", _material);
    visitor.Field("_cameraBelowY", _cameraBelowY);
}

void ScreenPass::Awake() {
    GetWorld().Service<RenderRegistry>().Add(this);
}

void ScreenPass::OnDestroy() {
    GetWorld().Service<RenderRegistry>().Remove(this);
}

}  // namespace eng
