/*
 * Holds a square grid of terrain heights with layers of detail counts, answers height queries and
 * keeps bounds for the renderer. Changes to heights, origin or cell size go through Changed, which
 * takes a new revision number and has UpdateBounds check the grid again. IsValid and the bounds
 * getters call UpdateBounds too, so they agree with the current revision. Detail data has its own
 * revision and one layer per prototype, matched by index. Awake fits loaded layers to the
 * prototypes and registers the renderer, and OnDestroy removes it.
 */
#include "engine/render/TerrainRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// One counter for all renderers: a new renderer in the memory of a destroyed one never repeats its number.
std::atomic<std::uint64_t> s_revisions{0};

}  // namespace

void DetailPrototype::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_model", _model);
    visitor.Field("_material", _material);
    visitor.Field("_heightRange", _heightRange);
}

void DetailLayer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_counts", _counts);
}

// Only source data is visited. Revisions, validity and bounds are left out because they are worked
// out again from it.
void TerrainRenderer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_heights", _heights);
    visitor.Field("_origin", _origin);
    visitor.Field("_cellSize", _cellSize);
    visitor.Field("_resolution", _resolution);
    visitor.Field("_color", _color);
    visitor.Field("_material", _material);
    visitor.Field("_pixelError", _pixelError);
    visitor.Field("_detailObjectDensity", _detailObjectDensity);
    visitor.Field("_detailResolution", _detailResolution);
    visitor.Field("_detailResolutionPerPatch", _detailResolutionPerPatch);
    visitor.Field("_detailPrototypes", _detailPrototypes);
    visitor.Field("_detailLayers", _detailLayers);
}

// Blends the four heights around the point, first along x, then along z. Corners 0 and 4 in the
// near row and 2 and 6 in the far one give 2 and 4 at the middle, so 3 plus the origin's y. Points
// outside the grid take the height of its nearest edge, and an invalid terrain gives 0. Only the
// object's position counts, not its rotation or scale.
float TerrainRenderer::SampleHeight(Vector3 worldPosition) const {
    if (!IsValid()) return 0.0f;
    const Vector3 objectPosition = Object().GetTransform().Position();
    const float fx = (worldPosition.x - objectPosition.x - _origin.x) / _cellSize;
    const float fz = (worldPosition.z - objectPosition.z - _origin.z) / _cellSize;
    const float last = static_cast<float>(_resolution - 1);
    const float cx = std::clamp(std::isfinite(fx) ? fx : 0.0f, 0.0f, last);
    const float cz = std::clamp(std::isfinite(fz) ? fz : 0.0f, 0.0f, last);
    // Stopping at the last but one sample keeps x0 + 1 inside the grid. With resolution 5 and cx =
    // 4, x0 is 3 and tx is 1, which gives exactly column 4.
    const int x0 = std::min(static_cast<int>(cx), _resolution - 2);
    const int z0 = std::min(static_cast<int>(cz), _resolution - 2);
    const float tx = cx - static_cast<float>(x0);
    const float tz = cz - static_cast<float>(z0);
    const float near = Height(x0, z0) + (Height(x0 + 1, z0) - Height(x0, z0)) * tx;
    const float far = Height(x0, z0 + 1) + (Height(x0 + 1, z0 + 1) - Height(x0, z0 + 1)) * tx;
    return _origin.y + near + (far - near) * tz;
}

void TerrainRenderer::SetDetailObjectDensity(float density) {
    _detailObjectDensity = std::isfinite(density) ? std::clamp(density, 0.0f, 1.0f) : 1.0f;
}

void TerrainRenderer::SetDetailResolution(int detailResolution, int resolutionPerPatch) {
    _detailResolution = std::max(detailResolution, 0);
    _detailResolutionPerPatch = std::max(resolutionPerPatch, 8);
    const std::size_t cells = static_cast<std::size_t>(_detailResolution) * _detailResolution;
    // Counts are cleared, not kept: at another resolution the same index would mean another cell.
    for (DetailLayer& layer : _detailLayers) layer._counts.assign(cells, 0);
    ++_detailRevision;
}

void TerrainRenderer::SetDetailPrototypes(std::vector<DetailPrototype> prototypes) {
    _detailPrototypes = std::move(prototypes);
    RefreshPrototypes();
}

// Layers keep their counts by index, so reordering prototypes does not move the counts with them.
// Added prototypes start with zero counts, and a shorter list drops the last layers.
void TerrainRenderer::RefreshPrototypes() {
    const std::size_t cells = static_cast<std::size_t>(_detailResolution) * _detailResolution;
    _detailLayers.resize(_detailPrototypes.size());
    for (DetailLayer& layer : _detailLayers) layer._counts.resize(cells, 0);
    ++_detailRevision;
}

std::vector<int> TerrainRenderer::GetDetailLayer(int layer) const {
    if (layer < 0 || layer >= DetailLayerCount()) {
        Log::Error(fmt::format("TerrainRenderer on '{}': no detail layer {} (it has {})", Object().Path(), layer,
                               DetailLayerCount()));
        return {};
    }
    return _detailLayers[static_cast<std::size_t>(layer)]._counts;
}

void TerrainRenderer::SetDetailLayer(int layer, const std::vector<int>& counts) {
    const std::size_t cells = static_cast<std::size_t>(_detailResolution) * _detailResolution;
    // A layer of the wrong size is refused whole, leaving the old counts and revision as they
    // were.
    if (layer < 0 || layer >= DetailLayerCount() || counts.size() != cells) {
        Log::Error(fmt::format("TerrainRenderer on '{}': detail layer {} of {} counts does not fit (layers {}, "
                               "{} cells)",
                               Object().Path(), layer, counts.size(), DetailLayerCount(), cells));
        return;
    }
    _detailLayers[static_cast<std::size_t>(layer)]._counts = counts;
    ++_detailRevision;
}

// Heights that do not fit the resolution are still stored, but the terrain stays invalid until a
// later change makes them match.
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
    // Set before Changed below, which reports bad data only for a woken renderer.
    _awake = true;
    // A file may name prototypes without their layers, or give layers of another size.
    RefreshPrototypes();
    GetWorld().Service<RenderRegistry>().Add(this);
    Changed();
}

void TerrainRenderer::OnDestroy() {
    // The registry was given this pointer in Awake, so it must be taken out before the object
    // goes.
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
    // Counting up before the value is taken makes the first number 1, so 0 stays free to mean that
    // nothing has changed yet.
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
    // Revision 0 is never treated as cached, so fields filled through VisitFields before the first
    // Changed are still seen.
    if (_boundsRevision == _revision && _revision != 0) return;
    _boundsRevision = _revision;
    // Reset first, so every early return below leaves an invalid terrain with zero bounds.
    _valid = false;
    _boundsCentre = Vector3(0.0f);
    _boundsRadius = 0.0f;
    // The negated comparison also turns away NaN, for which any comparison is false.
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
    // The sphere goes round the box of the grid. Resolution 3, cell size 2, heights 0 to 4 and a
    // zero origin give corners (0, 0, 0) and (4, 4, 4), so centre (2, 2, 2) and radius about 3.46.
    _boundsCentre = (low3 + high3) * 0.5f;
    _boundsRadius = glm::length(high3 - low3) * 0.5f;
    _valid = true;
}

}  // namespace eng
