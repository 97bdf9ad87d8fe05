#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

// Draws a heightfield: `_resolution` by `_resolution` samples, row by row along +Z, each row along +X.
// Sample (x, z) stands at `_origin + (x * _cellSize, height, z * _cellSize)` in its object's space.
class TerrainRenderer : public Component {
    ENG_COMPONENT("TerrainRenderer")
    std::vector<float> _heights;
    Vector3 _origin{0.0f};
    float _cellSize = 1.0f;
    int _resolution = 0;
    Vector4 _color{0.76f, 0.68f, 0.50f, 1.0f};

public:
    void VisitFields(FieldVisitor& visitor) override;

    const std::vector<float>& Heights() const { return _heights; }
    int Resolution() const { return _resolution; }
    void SetHeights(std::vector<float> heights, int resolution);
    Vector3 Origin() const { return _origin; }
    void SetOrigin(Vector3 origin);
    float CellSize() const { return _cellSize; }
    void SetCellSize(float cellSize);
    Vector4 Color() const { return _color; }
    void SetColor(Vector4 color) { _color = color; }

    // Changes with every change of the shape and differs between renderers, so a drawing backend keeps a
    // built mesh exactly as long as this stays the same.
    std::uint64_t Revision() const { return _revision; }
    // At least 2 by 2 finite samples, as many heights as the resolution asks for, a cell size above 0.
    bool IsValid() const;
    float Height(int x, int z) const { return _heights[static_cast<std::size_t>(z) * _resolution + x]; }
    // A sphere in the object's space round every sample; radius 0 when the heightfield is not valid.
    Vector3 LocalBoundsCentre() const;
    float LocalBoundsRadius() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Changed();
    void UpdateBounds() const;

    std::uint64_t _revision = 0;
    bool _awake = false;
    mutable std::uint64_t _boundsRevision = 0;
    mutable bool _valid = false;
    mutable Vector3 _boundsCentre{0.0f};
    mutable float _boundsRadius = 0.0f;
};

}  // namespace eng
