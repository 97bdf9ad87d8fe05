#pragma once

#include <glm/glm.hpp>

namespace eng {

// The game's conventions: left-handed, Y up, +Z forward; Euler angles in degrees.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;

}  // namespace eng
