#pragma once

#include <atomic>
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

    // Changes whenever this transform or one above it moves, scales, turns or is reparented, so a cache of a
    // world pose (the physics' static colliders) knows when to compute it again.
    std::uint64_t PoseStamp() const;
    // Counts as a move: a new parent changes the world pose too.
    void Moved() { _moved = ++_moveCounter; }

    static glm::quat FromEuler(Vector3 degrees);
    static Vector3 ToEuler(glm::quat rotation);

private:
    const Transform* ParentTransform() const;

    SceneObject& _owner;
    Vector3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    // Stamps come from one counter, so the newest move anywhere on the chain is always the largest.
    std::uint64_t _moved = 0;
    static inline std::atomic<std::uint64_t> _moveCounter{0};
};

}  // namespace eng
