#pragma once

#include <string>
#include <utility>

#include "engine/content/EnumRange.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Material;

// The shapes a renderer can draw, stored in content as their integer value.
enum class PrimitiveShape { Box = 0, Sphere = 1, Capsule = 2, Plane = 3 };

// Draws a primitive shape centred on its object, lit by the scene's lights. `_size` is the full extent:
// a box's sides, a sphere's diameters, a capsule's diameter (x, z) and total height (y) along its Y axis,
// a plane's width (x) and length (z) lying flat at y = 0. A colour with alpha below 1 is see-through.
class MeshRenderer : public Component {
    ENG_COMPONENT("MeshRenderer")
    PrimitiveShape _shape = PrimitiveShape::Box;
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 _size{1.0f, 1.0f, 1.0f};
    // The sea's surface: seen from both sides, see-through, with its own shading.
    bool _surface = false;
    // A generated model (ModelBuilder's names) drawn in place of the shape at `_size`; empty for the shape.
    std::string _model;
    // Picks the variant of a generated model.
    int _seed = 0;
    // What it is drawn with; none draws the plain shaded colour. The material's queue orders the draws.
    Material* _material = nullptr;

public:
    void VisitFields(FieldVisitor& visitor) override;

    PrimitiveShape Shape() const { return _shape; }
    void SetShape(PrimitiveShape shape) { _shape = shape; }
    Vector4 Color() const { return _color; }
    void SetColor(Vector4 color) { _color = color; }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { _size = size; }
    bool IsSurface() const { return _surface; }
    void SetSurface(bool surface) { _surface = surface; }
    const std::string& Model() const { return _model; }
    void SetModel(std::string model) { _model = std::move(model); }
    int Seed() const { return _seed; }
    void SetSeed(int seed) { _seed = seed; }

    Material* GetMaterial() const { return _material; }
    void SetMaterial(Material* material) { _material = material; }

    // Without a material: see-through for the surface or a colour with alpha below 1.
    bool IsTranslucent() const;
    // The material's queue; without one, Geometry or Transparent by IsTranslucent.
    int GetRenderQueue() const;
    // Radius of a sphere round the object's origin that holds the whole shape before the object's scale.
    float LocalBoundingRadius() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace eng

ENG_ENUM_RANGE(eng::PrimitiveShape, Box, Plane);
