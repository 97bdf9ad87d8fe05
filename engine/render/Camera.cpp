/*
 * Builds view and projection matrices from the object's transform and the lens fields, and maps
 * world points to the viewport and the screen with them. A point passes through view space, clip
 * space and the perspective divide to reach 0..1 viewport coordinates, which are then scaled by
 * the screen size. The z carried along is the distance ahead of the camera, not a normalized
 * depth.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

constexpr float kMinimumNearClip = 1e-4f;

}  // namespace

void Camera::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_fieldOfView", _fieldOfView);
    visitor.Field("_nearClip", _nearClip);
    visitor.Field("_farClip", _farClip);
    visitor.Field("_depth", _depth);
    visitor.Field("_clearFlags", _clearFlags);
    visitor.Field("_backgroundColor", _backgroundColor);
}

void Camera::Awake() {
    GetWorld().Service<RenderRegistry>().Add(this);
}

void Camera::OnDestroy() {
    GetWorld().Service<RenderRegistry>().Remove(this);
}

// Uses position and rotation but not scale, so scaling the object does not distort the view.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = Object().GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(_fieldOfView, 1.0f, 179.0f);
    const float nearClip = std::max(_nearClip, kMinimumNearClip);
    // Equal clip planes would divide by zero in the projection. A near of 0.1 with a far of 0.05
    // gives a far of 0.1001.
    const float farClip = std::max(_farClip, nearClip * 1.001f);
    const float safeAspect = aspect > 0.0f ? aspect : 1.0f;
    return glm::perspectiveLH_NO(glm::radians(fov), safeAspect, nearClip, farClip);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // In this projection w equals the view depth, so 0 means a point level with the camera, which
    // has no projection. Points behind the camera come out mirrored, and their negative z tells
    // them apart.
    if (clip.w == 0.0f) return Vector3(0.5f, 0.5f, view.z);
    const Vector3 ndc = Vector3(clip) / clip.w;
    return Vector3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    const float aspect = screenSize.x > 0.0f && screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    return ViewportToScreenPoint(WorldToViewportPoint(world, aspect), screenSize);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport, Vector2 screenSize) {
    // A screen without area, or with a NaN size, returns the input unscaled.
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return viewport;
    return Vector3(viewport.x * screenSize.x, viewport.y * screenSize.y, viewport.z);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen, Vector2 screenSize) {
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return screen;
    return Vector3(screen.x / screenSize.x, screen.y / screenSize.y, screen.z);
}

}  // namespace eng
