/*
 * Turns local position, rotation and scale into world values and back through the parent chain,
 * composing the world matrix and rotation only when they are read. Each setter ends in Moved,
 * which raises the revision, drops the cached values down the subtree and tells the World.
 */
#include "engine/scene/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

const Transform* Transform::ParentTransform() const {
    SceneObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::CacheWorld() const {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.0f), _localScale);
    const Transform* parent = ParentTransform();
    // The parent is filled first, since the products below read its cached fields directly; this
    // also keeps a cached node from having a stale parent.
    if (parent && !parent->_worldCached) parent->CacheWorld();
    _localToWorld = parent ? parent->_localToWorld * local : local;
    // Chained apart from the matrix, where scale is mixed into the axes.
    _worldRotation = parent ? parent->_worldRotation * _localRotation : _localRotation;
    _worldCached = true;
}

void Transform::ClearWorldCache() {
    if (!_worldCached) return;
    _worldCached = false;
    for (SceneObject* child : _owner.Children()) child->GetTransform().ClearWorldCache();
}

glm::mat4 Transform::LocalToWorld() const {
    if (!_worldCached) CacheWorld();
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(LocalToWorld() * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::ScaleChanged() {
    if (_owner.HasSlot(ComponentSlot::RectTransform)) SceneObject::NoteHierarchyChange();
}

void Transform::Moved() {
    ++_revision;
    ClearWorldCache();
    _owner.GetWorld().NoteMoved(_owner);
}

Vector3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    if (!parent) return _localPosition;
    // Uses the parent's matrix alone, so this node's own cache isn't filled. Under an unrotated
    // parent at (10, 0, 0) with scale 2, local (1, 0, 0) gives (12, 0, 0).
    return Vector3(parent->LocalToWorld() * glm::vec4(_localPosition, 1.0f));
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = ParentTransform();
    _localPosition = parent ? Vector3(glm::inverse(parent->LocalToWorld()) * glm::vec4(world, 1.0f)) : world;
    Moved();
}

glm::quat Transform::Rotation() const {
    if (!ParentTransform()) return _localRotation;
    if (!_worldCached) CacheWorld();
    return _worldRotation;
}

void Transform::SetRotation(glm::quat world) {
    const Transform* parent = ParentTransform();
    // World is parent times local, so the parent's inverse has to stand on the left.
    _localRotation = parent ? glm::inverse(parent->Rotation()) * world : world;
    Moved();
}

Vector3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(Vector3 degrees) {
    SetRotation(FromEuler(degrees));
}

glm::quat Transform::FromEuler(Vector3 degrees) {
    const Vector3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    // Z first, then X, then Y: the rightmost factor applies first.
    return qy * qx * qz;
}

Vector3 Transform::ToEuler(glm::quat q) {
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[2][1] (column 2, row 1) = -sin(x).
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    // Without the clamp, rounding could push the sine just past 1 and asin would return NaN.
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, Y and Z turn about the same axis and
        // can't be told apart. Z is set to 0 and Y takes the whole turn: (90, 50, 20) reads back
        // as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vector3 degrees = glm::degrees(Vector3(x, y, z));
    // Negative angles wrap once, so -30 reads as 330.
    for (int i = 0; i < 3; ++i)
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    return degrees;
}

}  // namespace eng
