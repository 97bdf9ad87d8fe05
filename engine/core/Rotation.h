#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"

namespace eng {

// Rotations under the game's conventions (left-handed, Y up, +Z forward; angles in degrees).

// The rotation whose forward axis is `forward` and whose up axis leans to `up`; identity for a zero
// forward, and a forward along `up` keeps the up axis from flipping by choosing +Z as up.
glm::quat LookRotation(Vector3 forward, Vector3 up = Vector3(0, 1, 0));

// The angle in degrees between two directions (0 when either has no length).
float Angle(Vector3 from, Vector3 to);

// The angle in degrees between two rotations.
float Angle(glm::quat from, glm::quat to);

// Turns `from` towards `to` by at most `maxDegrees`; a negative step turns away.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);

}  // namespace eng
