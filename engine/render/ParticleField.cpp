/*
 * Keeps a particle field listed in the world's RenderRegistry from Awake to OnDestroy, and finds
 * its box's centre afresh on each call, so the box follows a moving anchor.
 */
#include "engine/render/ParticleField.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

void ParticleField::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_anchor", _anchor);
    visitor.Field("_boxSize", _boxSize);
    visitor.Field("_count", _count);
    visitor.Field("_particleSize", _particleSize);
    visitor.Field("_color", _color);
    visitor.Field("_material", _material);
}

Vector3 ParticleField::Centre() const {
    const SceneObject& anchor = _anchor ? *_anchor : Object();
    return anchor.GetTransform().Position();
}

void ParticleField::Awake() {
    // VisitFields hands over _count directly, bypassing SetCount's clamp, so a negative such as -5
    // becomes 0 here before registration.
    if (_count < 0) _count = 0;
    GetWorld().Service<RenderRegistry>().Add(this);
}

void ParticleField::OnDestroy() {
    // Add received a raw pointer to this field, so it is withdrawn before the field goes away.
    GetWorld().Service<RenderRegistry>().Remove(this);
}

}  // namespace eng
