#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

// The sea floor: a square grid of _resolution x _resolution heights, row by row along +X (index z *
// _resolution + x), _cellSize apart, its first sample at the object's world position plus _origin. The
// surface between samples is bilinear. The grid follows the object's position only: terrain does not turn
// or scale. Rays hit it from above; overlaps count what is under the surface as inside (down to kDepth below
// the lowest sample); the movers stand on it rather than sweeping against it.
class HeightfieldCollider : public Collider {
    ENG_COMPONENT("HeightfieldCollider")
    Vector3 _origin{0.0f};
    float _cellSize = 1.0f;
    int _resolution = 0;
    std::vector<float> _heights;

public:
    static constexpr float kDepth = 50.0f;

    void VisitFields(FieldVisitor& visitor) override;

    // False (with a log line) when the count is not resolution squared or a height is not a number.
    bool SetHeights(int resolution, std::vector<float> heights);
    void SetCellSize(float cellSize);
    void SetOrigin(Vector3 origin);
    int Resolution() const { return _resolution; }
    float CellSize() const { return _cellSize; }
    Vector3 Origin() const { return _origin; }
    const std::vector<float>& Heights() const { return _heights; }
    // A grid without usable heights collides with nothing.
    bool HasSurface() const { return _valid; }

    // World height of the surface; outside the grid, the height at the nearest edge; without usable heights,
    // the height of the grid's corner.
    float SampleHeight(float x, float z) const;
    Vector3 SampleNormal(float x, float z) const;
    bool Contains(float x, float z) const;

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const;
    // A sphere swept along a-b (a capsule) that reaches below the surface.
    bool OverlapsRound(Vector3 a, Vector3 b, float radius) const;
    bool OverlapsBox(Vector3 center, glm::quat rotation, Vector3 halfExtents) const;
    // The lowest the centre of a sphere of this radius above (x, z) may be without entering the surface.
    bool RestingCenterHeight(Vector3 center, float radius, float& height, Vector3& normal) const;

    WorldShape ComputeWorldShape() const override;

protected:
    void PrepareShape() override;

private:
    bool Validate(bool report);
    Vector3 Corner() const;
    float Height(int x, int z) const { return _heights[static_cast<std::size_t>(z) * _resolution + x]; }
    // Cell indices and the position inside the cell, clamped to the grid.
    void Locate(float x, float z, int& cellX, int& cellZ, float& u, float& v) const;
    bool CellHit(int cellX, int cellZ, Vector3 local, Vector3 direction, float t0, float t1,
                 float& distance) const;

    bool _valid = false;
    float _minHeight = 0.0f;
    float _maxHeight = 0.0f;
};

}  // namespace eng
