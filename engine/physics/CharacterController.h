#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/Layers.h"

namespace eng {

// The walker's upright capsule, moved by code with collide-and-slide. It is a collider itself (queries and
// triggers see it) and a moving body. Move applies no gravity: the caller gives the whole motion.
class CharacterController : public Collider {
    ENG_COMPONENT("CharacterController")
    float _radius = 0.5f;
    float _height = 2.0f;
    Vector3 _center{0.0f};
    float _stepOffset = 0.3f;
    // Degrees; steeper surfaces are walls to the walker.
    float _slopeLimit = 45.0f;

public:
    void VisitFields(FieldVisitor& visitor) override;
    std::uint32_t KindBits() const override { return component_kind::kCollider | component_kind::kBody; }

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float stepOffset) { _stepOffset = stepOffset; }
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    // The layers it collides with; all of them unless set.
    std::uint32_t CollisionMask() const { return _collisionMask; }
    void SetCollisionMask(std::uint32_t mask) { _collisionMask = mask; }

    // Moves the object by `motion`, sliding along what it meets and climbing steps up to the step offset;
    // it never ends inside a collider or below a heightfield. Nothing happens while it is disabled.
    CollisionFlags Move(Vector3 motion);
    bool IsGrounded() const { return _isGrounded; }
    CollisionFlags Flags() const { return _flags; }
    // What the last move covered per second of the frame's time.
    Vector3 Velocity() const { return _velocity; }

    WorldShape ComputeWorldShape() const override;

private:
    std::uint32_t _collisionMask = Layers::AllMask;
    CollisionFlags _flags = CollisionFlags::None;
    bool _isGrounded = false;
    Vector3 _velocity{0.0f};
};

}  // namespace eng
