#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Material;

// A kind of small object scattered over the terrain (a plant, a pebble): the model the backend draws for it,
// its material (plants sway under its wind keyword) and the range of its heights.
struct DetailPrototype {
    std::string _model;
    Material* _material = nullptr;
    Vector2 _heightRange{0.5f, 1.0f};
    void VisitFields(FieldVisitor& visitor);
};

// How many of a prototype stand in each cell of the detail map, row by row along +Z.
struct DetailLayer {
    std::vector<int> _counts;
    void VisitFields(FieldVisitor& visitor);
};

// Draws a heightfield: `_resolution` by `_resolution` samples, row by row along +Z, each row along +X.
// Sample (x, z) stands at `_origin + (x * _cellSize, height, z * _cellSize)` in its object's space.
class TerrainRenderer : public Component {
    ENG_COMPONENT("TerrainRenderer")
    std::vector<float> _heights;
    Vector3 _origin{0.0f};
    float _cellSize = 1.0f;
    int _resolution = 0;
    Vector4 _color{0.76f, 0.68f, 0.50f, 1.0f};
    Material* _material = nullptr;
    // Screen pixels of error the backend's level of detail may allow; more draws fewer triangles far off.
    float _pixelError = 5.0f;
    // 0 to 1: the share of the placed details that are drawn.
    float _detailObjectDensity = 1.0f;
    // The detail map covers the whole terrain with `_detailResolution` by `_detailResolution` cells, drawn
    // in patches of `_detailResolutionPerPatch` by `_detailResolutionPerPatch`.
    int _detailResolution = 0;
    int _detailResolutionPerPatch = 16;
    std::vector<DetailPrototype> _detailPrototypes;
    // One per prototype.
    std::vector<DetailLayer> _detailLayers;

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
    Material* GetMaterial() const { return _material; }
    void SetMaterial(Material* material) { _material = material; }

    // The height of the ground under a world position, relative to the terrain object's own height; the
    // position's y plays no part. Bilinear between samples, the edge samples outside; 0 when not valid.
    float SampleHeight(Vector3 worldPosition) const;

    float PixelError() const { return _pixelError; }
    void SetPixelError(float pixels) { _pixelError = pixels; }
    float DetailObjectDensity() const { return _detailObjectDensity; }
    // Clamped to 0..1.
    void SetDetailObjectDensity(float density);

    int DetailResolution() const { return _detailResolution; }
    int DetailResolutionPerPatch() const { return _detailResolutionPerPatch; }
    // As the engine does it: every detail layer is cleared to the new size. Values below 0 (per patch: 8)
    // are raised to it.
    void SetDetailResolution(int detailResolution, int resolutionPerPatch);
    const std::vector<DetailPrototype>& DetailPrototypes() const { return _detailPrototypes; }
    void SetDetailPrototypes(std::vector<DetailPrototype> prototypes);
    // Matches the layers to the prototypes again: a layer for each, sized to the detail map.
    void RefreshPrototypes();
    int DetailLayerCount() const { return static_cast<int>(_detailLayers.size()); }
    // The whole map of one layer; empty for a layer that is not there (logged).
    std::vector<int> GetDetailLayer(int layer) const;
    // Logged and ignored when the layer is not there or the counts do not cover the map.
    void SetDetailLayer(int layer, const std::vector<int>& counts);
    // Changes with every change of the detail map or its prototypes.
    std::uint64_t DetailRevision() const { return _detailRevision; }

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
    std::uint64_t _detailRevision = 1;
    bool _awake = false;
    mutable std::uint64_t _boundsRevision = 0;
    mutable bool _valid = false;
    mutable Vector3 _boundsCentre{0.0f};
    mutable float _boundsRadius = 0.0f;
};

}  // namespace eng
