#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"

namespace eng {

class SceneObject;

// Position, rotation and scale relative to the parent; world values follow the parent chain.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 value) {
        _localPosition = value;
        Moved();
    }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat value) {
        _localRotation = value;
        Moved();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 value) {
        if (value != _localScale) ScaleChanged();
        _localScale = value;
        Moved();
    }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    // Degrees, applied Z, then X, then Y.
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees);

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    // A point between this object's local space and the world; scale counts.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // A direction between the spaces: rotation only.
    Vector3 InverseTransformDirection(Vector3 world) const { return glm::inverse(Rotation()) * world; }

    // Tells the world that this object's world pose (and so its children's) changed: a cache of world poses
    // (the physics' colliders) computes again only what moved. A new parent counts as a move.
    void Moved();
    // Counts this transform's own moves (not its parents'), so a cache of a world pose can tell it is stale.
    std::uint64_t Revision() const { return _revision; }
    // Whether the world matrix and rotation are cached now; a move or a new parent clears it down the subtree.
    bool WorldCached() const { return _worldCached; }

    static glm::quat FromEuler(Vector3 degrees);
    static Vector3 ToEuler(glm::quat rotation);

private:
    const Transform* ParentTransform() const;
    // A UI node's scale is part of its layout.
    void ScaleChanged();
    // The world matrix and rotation, composed from the parent's cached ones when a move made them stale.
    // Cached nodes only have cached parents, so clearing stops where the subtree is already stale.
    void CacheWorld() const;
    void ClearWorldCache();

    SceneObject& _owner;
    Vector3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    std::uint64_t _revision = 0;
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _worldCached = false;
};

}  // namespace eng
