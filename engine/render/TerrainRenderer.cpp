#include "engine/render/TerrainRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// One counter for all renderers: a new renderer in the memory of a destroyed one never repeats its number.
std::atomic<std::uint64_t> s_revisions{0};

}  // namespace

void TerrainRenderer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_heights", _heights);
    visitor.Field("_origin", _origin);
    visitor.Field("_cellSize", _cellSize);
    visitor.Field("_resolution", _resolution);
    visitor.Field("_color", _color);
}

void TerrainRenderer::SetHeights(std::vector<float> heights, int resolution) {
    _heights = std::move(heights);
    _resolution = resolution;
    Changed();
}

void TerrainRenderer::SetOrigin(Vector3 origin) {
    _origin = origin;
    Changed();
}

void TerrainRenderer::SetCellSize(float cellSize) {
    _cellSize = cellSize;
    Changed();
}

void TerrainRenderer::Awake() {
    _awake = true;
    GetWorld().Service<RenderRegistry>().Add(this);
    Changed();
}

void TerrainRenderer::OnDestroy() {
    GetWorld().Service<RenderRegistry>().Remove(this);
}

bool TerrainRenderer::IsValid() const {
    UpdateBounds();
    return _valid;
}

Vector3 TerrainRenderer::LocalBoundsCentre() const {
    UpdateBounds();
    return _boundsCentre;
}

float TerrainRenderer::LocalBoundsRadius() const {
    UpdateBounds();
    return _boundsRadius;
}

void TerrainRenderer::Changed() {
    _revision = ++s_revisions;
    UpdateBounds();
    // Told once per change, for a woken renderer that was given something; empty is just not filled yet.
    if (_awake && !_valid && !(_heights.empty() && _resolution == 0))
        Log::Error(fmt::format(
            "TerrainRenderer on '{}' is not drawn: {} heights for resolution {} (needs {} and at least 2), "
            "cell size {}",
            Object().Path(), _heights.size(), _resolution,
            static_cast<long long>(_resolution) * static_cast<long long>(_resolution), _cellSize));
}

void TerrainRenderer::UpdateBounds() const {
    if (_boundsRevision == _revision && _revision != 0) return;
    _boundsRevision = _revision;
    _valid = false;
    _boundsCentre = Vector3(0.0f);
    _boundsRadius = 0.0f;
    if (_resolution < 2 || !(_cellSize > 0.0f) || !std::isfinite(_cellSize)) return;
    const std::size_t count = static_cast<std::size_t>(_resolution) * static_cast<std::size_t>(_resolution);
    if (_heights.size() != count) return;
    float low = _heights[0];
    float high = _heights[0];
    for (float h : _heights) {
        if (!std::isfinite(h)) return;
        low = std::min(low, h);
        high = std::max(high, h);
    }
    const float side = _cellSize * static_cast<float>(_resolution - 1);
    const Vector3 low3 = _origin + Vector3(0.0f, low, 0.0f);
    const Vector3 high3 = _origin + Vector3(side, high, side);
    _boundsCentre = (low3 + high3) * 0.5f;
    _boundsRadius = glm::length(high3 - low3) * 0.5f;
    _valid = true;
}

}  // namespace eng
