/*
 * Tells the PhysicsWorld when a body switches on or off, so that it works out again which
 * colliders move.
 */
#include "engine/physics/KinematicBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace eng {

void KinematicBody::OnEnable() {
    GetWorld().Service<PhysicsWorld>().BodiesChanged();
}

void KinematicBody::OnDisable() {
    if (auto* physics = GetWorld().FindService<PhysicsWorld>()) physics->BodiesChanged();
}

}  // namespace eng
