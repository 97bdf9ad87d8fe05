#pragma once

#include <glm/glm.hpp>

#include "engine/content/EnumRange.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

// What a camera clears its view to before drawing.
enum class CameraClearFlags { Sky = 0, SolidColor = 1 };

// A view into the world from its object's transform, looking along +Z with Y up. Of all enabled cameras on
// active objects the one with the highest depth looks at the world.
class Camera : public Component {
    ENG_COMPONENT("Camera")
    // Vertical, in degrees.
    float _fieldOfView = 60.0f;
    float _nearClip = 0.1f;
    float _farClip = 1000.0f;
    float _depth = 0.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::Sky;
    Vector4 _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

public:
    void VisitFields(FieldVisitor& visitor) override;

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _nearClip; }
    void SetNearClip(float distance) { _nearClip = distance; }
    float FarClip() const { return _farClip; }
    void SetFarClip(float distance) { _farClip = distance; }
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    Vector4 BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Vector4 color) { _backgroundColor = color; }

    // World to camera space: the camera at the origin looking along +Z; scale of the object is ignored.
    glm::mat4 ViewMatrix() const;
    // Camera space to GL clip space (depth -1 to 1) for a view `aspect` wide per unit of height. Clip values
    // that do not read (a zero field of view, far before near) fall back to sane ones.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // x and y from 0 (left, bottom) to 1 (right, top) across the view, z the distance in front of the
    // camera (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;
    // Screen points are pixels of a screen `screenSize` large, x right and y up from the bottom-left
    // corner, z the distance in front of the camera as for viewport points. A screen of no size gives the
    // viewport point unscaled.
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    static Vector3 ViewportToScreenPoint(Vector3 viewport, Vector2 screenSize);
    static Vector3 ScreenToViewportPoint(Vector3 screen, Vector2 screenSize);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace eng

ENG_ENUM_RANGE(eng::CameraClearFlags, Sky, SolidColor);
