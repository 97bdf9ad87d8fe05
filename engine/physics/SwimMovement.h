#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/Layers.h"

namespace eng {

// The diver's mover: a sphere of _radius at the object's position that eases its velocity towards the one
// asked for and moves every frame with collide-and-slide. No gravity: the diver is buoyant. The object's
// own colliders are what the world sees of it; the mover does not collide with them.
class SwimMovement : public KinematicBody {
    ENG_COMPONENT("SwimMovement")
    float _maxFallSpeed = 5.0f;
    float _maxLateralSpeed = 5.0f;
    float _maxRiseSpeed = 5.0f;
    // Units per second squared towards a requested velocity, and towards rest when none is requested.
    float _acceleration = 20.0f;
    float _braking = 10.0f;
    float _radius = 0.5f;

public:
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Update(float deltaTime) override;

public:
    // Kept until the next request. Lateral-only leaves the vertical velocity as it is.
    void Move(Vector3 desiredVelocity, float maxDesiredSpeed, bool lateralOnly);

    float MaxFallSpeed() const { return _maxFallSpeed; }
    void SetMaxFallSpeed(float speed);
    float MaxLateralSpeed() const { return _maxLateralSpeed; }
    void SetMaxLateralSpeed(float speed);
    float MaxRiseSpeed() const { return _maxRiseSpeed; }
    void SetMaxRiseSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration) { _acceleration = acceleration; }
    float Braking() const { return _braking; }
    void SetBraking(float braking) { _braking = braking; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    std::uint32_t CollisionMask() const { return _collisionMask; }
    void SetCollisionMask(std::uint32_t mask) { _collisionMask = mask; }

    Vector3 Velocity() const { return _velocity; }
    void SetVelocity(Vector3 velocity);
    void ResetVelocity() { SetVelocity(Vector3(0.0f)); }
    // Where the last frame's move touched something.
    CollisionFlags Flags() const { return _flags; }

private:
    Vector3 ClampToLimits(Vector3 velocity) const;

    Vector3 _desiredVelocity{0.0f};
    float _maxDesiredSpeed = 0.0f;
    bool _lateralOnly = false;
    Vector3 _velocity{0.0f};
    std::uint32_t _collisionMask = Layers::AllMask;
    CollisionFlags _flags = CollisionFlags::None;
};

}  // namespace eng
