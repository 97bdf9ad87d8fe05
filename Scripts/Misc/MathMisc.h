/*
 * Squared lengths and squares, so that distances can be compared without a square root.
 */
#pragma once

#include "engine/core/Math.h"

namespace game::MathMisc {

inline float GetSqrDistance(eng::Vector3 a, eng::Vector3 b) {
    const eng::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

inline float GetSqrValue(float value) {
    return value * value;
}

}  // namespace game::MathMisc
