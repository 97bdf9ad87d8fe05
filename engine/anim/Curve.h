#pragma once

#include <string_view>
#include <vector>

namespace eng {

class FieldVisitor;

// One key of a curve: where it stands, its value, and the slopes (value per unit of time) arriving at it
// and leaving it. An infinite slope holds the value of the key before it until the next key (a step).
struct CurveKey {
    float _time = 0.0f;
    float _value = 0.0f;
    float _inTangent = 0.0f;
    float _outTangent = 0.0f;
    void VisitFields(FieldVisitor& visitor);
};

// An editable curve as the engine's editor keeps it: cubic Hermite pieces between keys ordered by time,
// the first key's value before the first key and the last key's after the last one; 0 with no keys.
struct Curve {
    std::vector<CurveKey> _keys;

    void VisitFields(FieldVisitor& visitor);

    float Evaluate(float time) const;

    // Content may list keys out of order; sorts them (stable) and says so once, naming `owner`.
    void SortKeys(std::string_view owner);

    // A straight line from (t0, v0) to (t1, v1), flat outside.
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);
};

}  // namespace eng
