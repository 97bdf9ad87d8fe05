/*
 * Builds a rotation from a direction, measures angles and turns one rotation towards another in
 * limited steps. RotateTowards sizes its step with the quaternion Angle.
 */
#include "engine/core/Rotation.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kEpsilon = 1e-5f;
}

glm::quat LookRotation(Vector3 forward, Vector3 up) {
    const float length = glm::length(forward);
    // The finite test also catches a NaN length, which passes the comparison.
    if (length <= kEpsilon || !std::isfinite(length)) return glm::quat(1, 0, 0, 0);
    const Vector3 z = forward / length;
    Vector3 x = glm::cross(up, z);
    // A forward along up has no cross product with it; the last fallback serves a forward along Z
    // too.
    if (glm::length(x) <= kEpsilon) x = glm::cross(Vector3(0, 0, 1), z);
    if (glm::length(x) <= kEpsilon) x = Vector3(1, 0, 0);
    x = glm::normalize(x);
    const Vector3 y = glm::cross(z, x);
    // Columns are the rotated axes: right, up, forward.
    glm::mat3 basis(x, y, z);
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

float Angle(glm::quat from, glm::quat to) {
    // q and -q are the same rotation, hence the absolute value.
    const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
    return dot > 0.999999f ? 0.0f : glm::degrees(std::acos(dot) * 2.0f);
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // An angle of 90 with a 30 degree limit gives t = 1/3.
    const float t = std::min(1.0f, maxDegrees / angle);
    return glm::slerp(from, to, t);
}

}  // namespace eng
