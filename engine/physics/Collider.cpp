/*
 * Turns collider fields and transforms into world-space shapes and keeps the physics world
 * informed of changes. Enabling checks the layer, lets the subclass prepare its shape and then
 * registers. After that the shape setters go through ShapeChanged, which refreshes the collider
 * while its proxy is not negative. ComputeWorldShape stores nothing and walks the parent chain on
 * each call.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

void Collider::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_layer", _layer);
    visitor.Field("_tag", _tag);
    visitor.Field("_isTrigger", _isTrigger);
}

void Collider::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) {
        Log::Error(fmt::format("{} on '{}': layer {} is outside 0..31; the layer stays {}.", TypeName(),
                               Object().Path(), layer, _layer));
        return;
    }
    _layer = layer;
}

void Collider::SetIsTrigger(bool isTrigger) {
    // The physics world hears only of real changes, not of a repeated value.
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    if (_physics) _physics->TriggerChanged(*this);
}

void Collider::OnEnable() {
    // VisitFields can fill the layer without the check in SetLayer, so the range is tested again
    // before registration.
    if (_layer < 0 || _layer >= Layers::Count) {
        Log::Error(fmt::format("{} on '{}': layer {} is outside 0..31; it goes on layer 0.", TypeName(),
                               Object().Path(), _layer));
        _layer = 0;
    }
    // Must come before Register, so that the world never receives a shape whose fields are still
    // unchecked.
    PrepareShape();
    _physics = &GetWorld().Service<PhysicsWorld>();
    _physics->Register(*this);
}

void Collider::OnDisable() {
    if (_physics && _proxy >= 0) _physics->Unregister(*this);
}

void Collider::ShapeChanged() {
    if (_physics && _proxy >= 0) _physics->Refresh(*this);
}

Collider::Pose Collider::WorldPose() const {
    Pose pose;
    // Quaternions rather than matrices: every collider is read again each frame.
    for (const SceneObject* node = &Object(); node; node = node->Parent()) {
        const Transform& local = node->GetTransform();
        // Works from the object up to the root, applying each level's scale, rotation and offset
        // to the position gathered so far. A child at x = 1 under a parent at x = 10 with scale 2
        // ends at 10 + 2 * 1 = 12.
        pose.position = local.LocalPosition() + local.LocalRotation() * (local.LocalScale() * pose.position);
        pose.rotation = local.LocalRotation() * pose.rotation;
        // The position above uses the signed scale, so a mirrored parent still mirrors where the
        // child stands; only the size factors lose their sign.
        pose.scale *= glm::abs(local.LocalScale());
    }
    return pose;
}

void BoxCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Field("_center", _center);
    visitor.Field("_size", _size);
}

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Pose pose = WorldPose();
    // The absolute value keeps the half extents from going negative when a size is.
    return WorldShape::Box(pose.Point(_center), pose.rotation, glm::abs(_size * pose.scale) * 0.5f);
}

void SphereCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Field("_center", _center);
    visitor.Field("_radius", _radius);
}

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Pose pose = WorldPose();
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 2)
    // becomes 1.5.
    const float scale = std::max({pose.scale.x, pose.scale.y, pose.scale.z});
    return WorldShape::Sphere(pose.Point(_center), std::max(_radius, 0.0f) * scale);
}

void CapsuleCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Field("_center", _center);
    visitor.Field("_radius", _radius);
    visitor.Field("_height", _height);
}

void CapsuleCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Pose pose = WorldPose();
    const float radius = std::max(_radius, 0.0f) * std::max(pose.scale.x, pose.scale.z);
    const float halfSegment = std::max(0.0f, std::abs(_height) * pose.scale.y * 0.5f - radius);
    const Vector3 center = pose.Point(_center);
    // This capsule tilts with its object, unlike the character's, which stays upright. Its ends
    // lie one radius inside the full height, leaving room for the caps.
    const Vector3 axis = pose.rotation * Vector3(0.0f, 1.0f, 0.0f);
    return WorldShape::Capsule(center - axis * halfSegment, center + axis * halfSegment, radius);
}

}  // namespace eng
