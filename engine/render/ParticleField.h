#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Material;
class SceneObject;

// A field of small billboards (god rays, floating specks) filling a box of `_boxSize` centred on an anchor:
// the named object, else its own. Every particle takes the field's one colour, which the game sets; where a
// particle stands inside the box is the backend's business (it may drift and wrap), so only the box and the
// colour are the field's state.
class ParticleField : public Component {
    ENG_COMPONENT("ParticleField")
    SceneObject* _anchor = nullptr;
    Vector3 _boxSize{20.0f, 20.0f, 20.0f};
    int _count = 100;
    // Billboard width and height, metres.
    Vector2 _particleSize{0.1f, 0.1f};
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    Material* _material = nullptr;

public:
    void VisitFields(FieldVisitor& visitor) override;

    SceneObject* Anchor() const { return _anchor; }
    void SetAnchor(SceneObject* anchor) { _anchor = anchor; }
    // The box's centre in world space.
    Vector3 Centre() const;
    Vector3 BoxSize() const { return _boxSize; }
    void SetBoxSize(Vector3 size) { _boxSize = size; }
    int Count() const { return _count; }
    void SetCount(int count) { _count = count < 0 ? 0 : count; }
    Vector2 ParticleSize() const { return _particleSize; }
    void SetParticleSize(Vector2 size) { _particleSize = size; }
    Vector4 Color() const { return _color; }
    void SetColor(Vector4 color) { _color = color; }
    Material* GetMaterial() const { return _material; }
    void SetMaterial(Material* material) { _material = material; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace eng
