/*
 * Enters seven component types, the colliders as well as the movers and the body marker, into the
 * registry it is given, through one inline function that keeps no state of its own.
 */
#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/SwimMovement.h"

namespace eng {

// The physics component types content files may name.
inline void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<HeightfieldCollider>();
    registry.Register<CharacterController>();
    registry.Register<KinematicBody>();
    registry.Register<SwimMovement>();
}

}  // namespace eng
