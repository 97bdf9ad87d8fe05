/*
 * Stores a square grid of heights and answers point, ray and overlap questions against the surface
 * between them. SetHeights and SetCellSize run Validate, which derives _valid and the height
 * range, and then call ShapeChanged; PrepareShape runs the same check with logging. The queries
 * depend on _valid, directly or through Contains, because Height indexes the array unchecked.
 * Point queries go through Locate for a clamped cell and the fractions inside it, while Raycast
 * walks from cell to cell and leaves the exact intersection to CellHit.
 */
#include "engine/physics/HeightfieldCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {

// Solves qa s^2 + qb s + qc = 0; the roots come out in ascending order.
int SolveQuadratic(float qa, float qb, float qc, float roots[2]) {
    // Without a square term the equation is linear with one root; with qb near 0 as well there is
    // no crossing to report. A ray along a grid axis lands here, since its qa contains du * dv and
    // one of them is 0.
    if (std::abs(qa) < 1e-9f) {
        if (std::abs(qb) < 1e-12f) return 0;
        roots[0] = -qc / qb;
        return 1;
    }
    const float discriminant = qb * qb - 4.0f * qa * qc;
    if (discriminant < 0.0f) return 0;
    const float root = std::sqrt(discriminant);
    // The stable form avoids cancelling when qb dominates.
    const float q = -0.5f * (qb + (qb < 0.0f ? -root : root));
    // q is near 0 only when qb and the discriminant both are, so the root at 0 is returned before
    // qc / q would divide by it.
    if (std::abs(q) < 1e-20f) {
        roots[0] = 0.0f;
        return 1;
    }
    // For s^2 - 3s + 2, root is 1 and q is 2, so the two quotients are 2 and 1. The swap puts 1
    // first, which lets CellHit try the nearer crossing first.
    roots[0] = q / qa;
    roots[1] = qc / q;
    if (roots[0] > roots[1]) std::swap(roots[0], roots[1]);
    return 2;
}

bool AllFinite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

}  // namespace

// _valid and the height range are not visited, because Validate derives them from these four
// fields.
void HeightfieldCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Field("_origin", _origin);
    visitor.Field("_cellSize", _cellSize);
    visitor.Field("_resolution", _resolution);
    visitor.Field("_heights", _heights);
}

// All checks run before anything is stored, so a refused call leaves the old grid usable.
bool HeightfieldCollider::SetHeights(int resolution, std::vector<float> heights) {
    // Taken in 64 bits, since the square overflows an int from a resolution of 46341 on.
    const long long expected = static_cast<long long>(resolution) * resolution;
    if (resolution < 2) {
        Log::Error(fmt::format(
            "HeightfieldCollider: resolution {} is below 2; the heights stay as they were.", resolution));
        return false;
    }
    if (static_cast<long long>(heights.size()) != expected) {
        Log::Error(fmt::format(
            "HeightfieldCollider: {} heights for resolution {} (expected {}); the heights stay as they were.",
            heights.size(), resolution, expected));
        return false;
    }
    if (!AllFinite(heights)) {
        Log::Error("HeightfieldCollider: a height is not a number; the heights stay as they were.");
        return false;
    }
    _resolution = resolution;
    _heights = std::move(heights);
    // Runs before ShapeChanged so that the new range is in place when the shape is read again. An
    // unusable cell size leaves the collider without a surface here, but logs nothing.
    Validate(false);
    ShapeChanged();
    return true;
}

void HeightfieldCollider::SetCellSize(float cellSize) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
        Log::Error(fmt::format("HeightfieldCollider: cell size {} is not above 0; it stays {}.", cellSize,
                               _cellSize));
        return;
    }
    _cellSize = cellSize;
    Validate(false);
    ShapeChanged();
}

// The height range is relative to the corner, so moving the origin needs no new Validate.
void HeightfieldCollider::SetOrigin(Vector3 origin) {
    _origin = origin;
    ShapeChanged();
}

// Fields that arrive through VisitFields are not checked there, so this is where a bad grid is
// found and logged.
void HeightfieldCollider::PrepareShape() {
    Validate(true);
}

// Clears _valid first and sets it again only at the end, so every early return leaves the collider
// without a surface. The count is compared before the elements are scanned.
bool HeightfieldCollider::Validate(bool report) {
    _valid = false;
    if (_resolution == 0 && _heights.empty()) return false;  // no terrain given yet
    std::string fault;
    const long long expected = static_cast<long long>(_resolution) * _resolution;
    if (_resolution < 2)
        fault = fmt::format("resolution {} is below 2", _resolution);
    else if (!(_cellSize > 0.0f) || !std::isfinite(_cellSize))
        fault = fmt::format("cell size {} is not above 0", _cellSize);
    else if (static_cast<long long>(_heights.size()) != expected)
        fault =
            fmt::format("{} heights for resolution {} (expected {})", _heights.size(), _resolution, expected);
    else if (!AllFinite(_heights))
        fault = "a height is not a number";
    if (!fault.empty()) {
        if (report)
            Log::Error(fmt::format("HeightfieldCollider on '{}': {}; it collides with nothing.",
                                   Object().Path(), fault));
        return false;
    }
    // At least four heights are present here, so both iterators can be read. The range serves the
    // ray's box, the early exits of the overlap tests and the world bounds.
    const auto [low, high] = std::minmax_element(_heights.begin(), _heights.end());
    _minHeight = *low;
    _maxHeight = *high;
    _valid = true;
    return true;
}

Vector3 HeightfieldCollider::Corner() const {
    return Object().GetTransform().Position() + _origin;
}

// Needs a valid grid. With resolution 5 and cell size 2, an x 7 past the corner gives gx 3.5, so
// cell 3 and u 0.5. An x of 8 or more gives gx 4, but the cell is held at 3 and u becomes 1, so
// cell + 1 remains a real sample.
void HeightfieldCollider::Locate(float x, float z, int& cellX, int& cellZ, float& u, float& v) const {
    const Vector3 corner = Corner();
    const float last = static_cast<float>(_resolution - 1);
    const float gx = std::clamp((x - corner.x) / _cellSize, 0.0f, last);
    const float gz = std::clamp((z - corner.z) / _cellSize, 0.0f, last);
    cellX = std::min(static_cast<int>(gx), _resolution - 2);
    cellZ = std::min(static_cast<int>(gz), _resolution - 2);
    u = gx - static_cast<float>(cellX);
    v = gz - static_cast<float>(cellZ);
}

// Interpolates along X on both Z edges of the cell, then between the two. With 0 and 2 on one
// edge, 4 and 6 on the other, u = v = 0.5 gives h0 1, h1 5 and a height of 3 over the corner.
float HeightfieldCollider::SampleHeight(float x, float z) const {
    if (!_valid) return Corner().y;
    int cx, cz;
    float u, v;
    Locate(x, z, cx, cz, u, v);
    const float h0 = Height(cx, cz) + (Height(cx + 1, cz) - Height(cx, cz)) * u;
    const float h1 = Height(cx, cz + 1) + (Height(cx + 1, cz + 1) - Height(cx, cz + 1)) * u;
    return Corner().y + h0 + (h1 - h0) * v;
}

Vector3 HeightfieldCollider::SampleNormal(float x, float z) const {
    if (!_valid) return Vector3(0.0f, 1.0f, 0.0f);
    int cx, cz;
    float u, v;
    Locate(x, z, cx, cz, u, v);
    const float h00 = Height(cx, cz), h10 = Height(cx + 1, cz);
    const float h01 = Height(cx, cz + 1), h11 = Height(cx + 1, cz + 1);
    // The derivatives of the patch in height per cell; dividing by the cell size turns them into
    // slopes. The normal of y = f(x, z) is (-df/dx, 1, -df/dz), so a slope of 1 along X gives
    // about (-0.707, 0.707, 0).
    const float slopeU = (h10 - h00) * (1.0f - v) + (h11 - h01) * v;
    const float slopeV = (h01 - h00) * (1.0f - u) + (h11 - h10) * u;
    return glm::normalize(Vector3(-slopeU / _cellSize, 1.0f, -slopeV / _cellSize));
}

// Looks at X and Z only, edges included. It lets callers reject points that Locate would clamp
// onto the border.
bool HeightfieldCollider::Contains(float x, float z) const {
    if (!_valid) return false;
    const Vector3 corner = Corner();
    const float size = static_cast<float>(_resolution - 1) * _cellSize;
    return x >= corner.x && x <= corner.x + size && z >= corner.z && z <= corner.z + size;
}

// Intersects the ray with one cell's patch between t0 and t1; o is relative to the grid's corner.
// Along a straight line the bilinear surface is quadratic in the distance, so the hit is a root of
// the height above it. distance is written only on a hit.
bool HeightfieldCollider::CellHit(int cellX, int cellZ, Vector3 o, Vector3 d, float t0, float t1,
                                  float& distance) const {
    // Rounding can put the next border slightly before the current distance, and std::clamp below
    // needs a length of at least 0.
    t1 = std::max(t1, t0);
    const float h00 = Height(cellX, cellZ), h10 = Height(cellX + 1, cellZ);
    const float h01 = Height(cellX, cellZ + 1), h11 = Height(cellX + 1, cellZ + 1);
    // Measured from the cell entry so that the cell-local coordinates stay small.
    const Vector3 entry = o + d * t0;
    const float ua = (entry.x - static_cast<float>(cellX) * _cellSize) / _cellSize;
    const float va = (entry.z - static_cast<float>(cellZ) * _cellSize) / _cellSize;
    const float du = d.x / _cellSize;
    const float dv = d.z / _cellSize;
    // k is the twist of the patch, whose height is h00 + a1 u + a2 v + k u v. Putting in u = ua +
    // du s and v = va + dv s gives surface0, surface1 and surface2 as the factors of 1, s and s^2.
    const float k = h00 - h10 - h01 + h11;
    const float a1 = h10 - h00;
    const float a2 = h01 - h00;
    const float surface0 = h00 + a1 * ua + a2 * va + k * ua * va;
    const float surface1 = a1 * du + a2 * dv + k * (ua * dv + va * du);
    const float surface2 = k * du * dv;
    // Height above the surface along the ray: qc + qb s + qa s^2.
    const float qa = -surface2;
    const float qb = d.y - surface1;
    const float qc = entry.y - surface0;
    const float length = t1 - t0;
    // A hit on a cell border can round to just outside both neighbours, so each accepts a small
    // overhang and clamps it back.
    const float slack = 1e-5f * std::max(1.0f, length);
    float roots[2];
    const int count = SolveQuadratic(qa, qb, qc, roots);
    for (int i = 0; i < count; ++i) {
        const float s = roots[i];
        if (s < -slack || s > length + slack) continue;
        if (qb + 2.0f * qa * s >= 0.0f) continue;  // coming up from below
        distance = t0 + std::clamp(s, 0.0f, length);
        return true;
    }
    // Catches a crossing whose root was lost to rounding: above the surface at the entry and below
    // it at the exit. It is placed linearly, so 3 above and 1 below over a length of 2 gives 2 * 3
    // / 4 = 1.5.
    const float above0 = qc;
    const float above1 = qc + qb * length + qa * length * length;
    if (above0 >= 0.0f && above1 < 0.0f) {
        distance = t0 + length * above0 / (above0 - above1);
        return true;
    }
    return false;
}

bool HeightfieldCollider::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                  RaycastHit& hit) const {
    if (!_valid) return false;
    const Vector3 corner = Corner();
    const float size = static_cast<float>(_resolution - 1) * _cellSize;
    const Vector3 o = origin - corner;
    const Vector3& d = direction;
    float t0 = 0.0f;
    float t1 = maxDistance;
    // The ray is clipped to the grid's box first. The margin on the heights gives a completely
    // flat grid a box with some thickness.
    const float lows[3] = {0.0f, _minHeight - 1e-3f, 0.0f};
    const float highs[3] = {size, _maxHeight + 1e-3f, size};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lows[i] || o[i] > highs[i]) return false;
            continue;
        }
        float ta = (lows[i] - o[i]) / d[i];
        float tb = (highs[i] - o[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (t0 > t1) return false;

    const Vector3 start = o + d * t0;
    const int lastCell = _resolution - 2;
    // The entry can lie on the far edge or round to just outside, where floor names a cell that
    // does not exist.
    int cx = std::clamp(static_cast<int>(std::floor(start.x / _cellSize)), 0, lastCell);
    int cz = std::clamp(static_cast<int>(std::floor(start.z / _cellSize)), 0, lastCell);
    constexpr float kNever = std::numeric_limits<float>::max();
    const int stepX = d.x > 0.0f ? 1 : (d.x < 0.0f ? -1 : 0);
    const int stepZ = d.z > 0.0f ? 1 : (d.z < 0.0f ? -1 : 0);
    // The distance at which the ray leaves the cell on one axis. With cell size 2, cell 3, a start
    // at 1 and 0.5 along the axis, the edge is at 8 and the distance 14.
    auto boundary = [&](int cell, int step, float from, float along) {
        if (step == 0) return kNever;
        const float edge = static_cast<float>(step > 0 ? cell + 1 : cell) * _cellSize;
        return (edge - from) / along;
    };
    float nextX = boundary(cx, stepX, o.x, d.x);
    float nextZ = boundary(cz, stepZ, o.z, d.z);
    const float deltaX = stepX != 0 ? _cellSize / std::abs(d.x) : kNever;
    const float deltaZ = stepZ != 0 ? _cellSize / std::abs(d.z) : kNever;
    float current = t0;
    for (int guard = 0; guard < 2 * _resolution + 4; ++guard) {
        const float cellEnd = std::min({nextX, nextZ, t1});
        float distance;
        // Cells come in order of distance, so the first hit is the nearest.
        if (CellHit(cx, cz, o, d, current, cellEnd, distance)) {
            hit.collider = const_cast<HeightfieldCollider*>(this);
            hit.distance = distance;
            hit.point = origin + direction * distance;
            hit.normal = SampleNormal(hit.point.x, hit.point.z);
            return true;
        }
        if (cellEnd >= t1) break;
        // On a tie X is crossed first, and Z follows in the next turn after an interval of length
        // 0.
        if (nextX <= nextZ) {
            cx += stepX;
            current = nextX;
            nextX += deltaX;
        } else {
            cz += stepZ;
            current = nextZ;
            nextZ += deltaZ;
        }
        if (cx < 0 || cx > lastCell || cz < 0 || cz > lastCell) break;
    }
    return false;
}

// Samples the axis: one point for a sphere, five evenly spaced ones with both ends for a capsule.
bool HeightfieldCollider::OverlapsRound(Vector3 a, Vector3 b, float radius) const {
    if (!_valid) return false;
    if (std::min(a.y, b.y) - radius > Corner().y + _maxHeight) return false;
    const int samples = a == b ? 1 : 5;
    for (int i = 0; i < samples; ++i) {
        const Vector3 point = samples == 1 ? a : a + (b - a) * (static_cast<float>(i) / (samples - 1));
        if (!Contains(point.x, point.z)) continue;
        // The surface is taken as its tangent plane under the point.
        const float above = point.y - SampleHeight(point.x, point.z);
        // Multiplying by the normal's y turns the vertical height into the distance to the plane:
        // 1 above a 45 degree slope is 0.707. Under the surface it is negative, so any depth
        // counts as overlap.
        if (above * SampleNormal(point.x, point.z).y <= radius) return true;
    }
    return false;
}

bool HeightfieldCollider::OverlapsBox(Vector3 center, glm::quat rotation, Vector3 half) const {
    if (!_valid) return false;
    const Aabb bounds = WorldShape::Box(center, rotation, half).Bounds();
    const Vector3 corner = Corner();
    if (bounds.min.y > corner.y + _maxHeight) return false;
    auto underground = [&](Vector3 point) {
        return Contains(point.x, point.z) && point.y <= SampleHeight(point.x, point.z);
    };
    if (underground(center)) return true;
    for (int i = 0; i < 8; ++i) {
        const Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        if (underground(center + rotation * (half * sign))) return true;
    }
    // A peak that pokes into the box between its corners.
    const int last = _resolution - 1;
    // The range of samples under the box: bounds from 2.5 to 7.2 with cell size 1 and the corner
    // at 0 give samples 3 to 7.
    const int x0 = std::max(0, static_cast<int>(std::ceil((bounds.min.x - corner.x) / _cellSize)));
    const int x1 = std::min(last, static_cast<int>(std::floor((bounds.max.x - corner.x) / _cellSize)));
    const int z0 = std::max(0, static_cast<int>(std::ceil((bounds.min.z - corner.z) / _cellSize)));
    const int z1 = std::min(last, static_cast<int>(std::floor((bounds.max.z - corner.z) / _cellSize)));
    // The limit of 65536 samples caps the cost of a single test.
    if (x1 < x0 || z1 < z0 || static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > 65536) return false;
    const glm::quat inverse = glm::conjugate(rotation);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const Vector3 vertex = corner + Vector3(x * _cellSize, Height(x, z), z * _cellSize);
            const Vector3 local = glm::abs(inverse * (vertex - center));
            if (local.x <= half.x && local.y <= half.y && local.z <= half.z) return true;
        }
    return false;
}

// height and normal mean something only when this returns true. With radius 0.5 the centre rests
// 0.5 over level ground and 1 over a slope whose normal.y is 0.5; the lower limit of 0.2 caps the
// lift at five radii.
bool HeightfieldCollider::RestingCenterHeight(Vector3 center, float radius, float& height,
                                              Vector3& normal) const {
    if (!Contains(center.x, center.z)) return false;
    normal = SampleNormal(center.x, center.z);
    // A sphere resting on the tangent plane under its centre.
    height = SampleHeight(center.x, center.z) + radius / std::max(normal.y, 0.2f);
    return true;
}

// Without usable heights the bounds shrink to the corner point. Otherwise they reach kDepth below
// the lowest sample, so that shapes deep in the ground are still found as candidates.
WorldShape HeightfieldCollider::ComputeWorldShape() const {
    const Vector3 corner = Corner();
    if (!_valid) return WorldShape::HeightfieldBounds({corner, corner});
    const float size = static_cast<float>(_resolution - 1) * _cellSize;
    return WorldShape::HeightfieldBounds(
        {corner + Vector3(0.0f, _minHeight - kDepth, 0.0f), corner + Vector3(size, _maxHeight, size)});
}

}  // namespace eng
