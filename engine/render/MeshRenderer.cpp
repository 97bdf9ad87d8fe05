/*
 * Answers how a renderer is queued and how far it reaches, and keeps it in the world's
 * RenderRegistry from Awake to OnDestroy. A material, when set, decides queue and translucency on
 * its own; the surface flag and colour count only without one.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/World.h"

namespace eng {

void MeshRenderer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_shape", _shape);
    visitor.Field("_color", _color);
    visitor.Field("_size", _size);
    visitor.Field("_surface", _surface);
    visitor.Field("_model", _model);
    visitor.Field("_seed", _seed);
    visitor.Field("_material", _material);
}

bool MeshRenderer::IsTranslucent() const {
    if (_material) return QueueKind(_material->GetRenderQueue()) == RenderQueueKind::Transparent;
    return _surface || _color.a < 1.0f;
}

int MeshRenderer::GetRenderQueue() const {
    if (_material) return _material->GetRenderQueue();
    return IsTranslucent() ? eng::RenderQueue::Transparent : eng::RenderQueue::Geometry;
}

float MeshRenderer::LocalBoundingRadius() const {
    // The absolute value keeps the radius positive for a mirrored (negative) size.
    const Vector3 extent = glm::abs(_size) * 0.5f;
    // Generated models fit the unit box round their origin.
    if (!_model.empty()) return glm::length(extent);
    switch (_shape) {
        case PrimitiveShape::Sphere:
            return std::max(extent.x, std::max(extent.y, extent.z));
        // The plane lies at y = 0, so its y size adds nothing.
        case PrimitiveShape::Plane:
            return glm::length(Vector2(extent.x, extent.z));
        // A size of (1, 2, 1) gives extents (0.5, 1, 0.5) and a radius of 0.5 + 0.5 = 1, half the
        // height. When the capsule is lower than it is wide, the middle part counts as 0.
        case PrimitiveShape::Capsule:
            // The caps are half spheres of the x radius (stretched to z) on a straight middle part.
            return std::max(0.0f, extent.y - extent.x) + std::max(extent.x, extent.z);
        case PrimitiveShape::Box:
            break;
    }
    return glm::length(extent);
}

void MeshRenderer::Awake() {
    const int shape = static_cast<int>(_shape);
    // The shape comes from content as an integer and may match no enumerator, so it is checked
    // before the renderer is registered.
    if (shape < static_cast<int>(PrimitiveShape::Box) || shape > static_cast<int>(PrimitiveShape::Plane)) {
        Log::Warning(
            fmt::format("MeshRenderer on '{}' has no shape {}; it draws a box", Object().Path(), shape));
        _shape = PrimitiveShape::Box;
    }
    GetWorld().Service<RenderRegistry>().Add(this);
}

void MeshRenderer::OnDestroy() {
    GetWorld().Service<RenderRegistry>().Remove(this);
}

}  // namespace eng
