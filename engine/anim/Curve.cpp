/*
 * Evaluates keyed curves by finding the two keys around a time and blending their values and
 * slopes with cubic Hermite weights. The search relies on keys in ascending time, so content that
 * may be unordered has to pass through SortKeys before Evaluate.
 */
#include "engine/anim/Curve.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace eng {

void CurveKey::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_time", _time);
    visitor.Field("_value", _value);
    visitor.Field("_inTangent", _inTangent);
    visitor.Field("_outTangent", _outTangent);
}

void Curve::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_keys", _keys);
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // NaN fails both range checks below, and with a single key the search would then read past the
    // end.
    if (std::isnan(time)) return _keys.front()._value;
    if (time <= _keys.front()._time) return _keys.front()._value;
    if (time >= _keys.back()._time) return _keys.back()._value;
    // The first key after `time`; keys are few, a line of them is read in order.
    std::size_t next = 1;
    while (next < _keys.size() && _keys[next]._time <= time) ++next;
    const CurveKey& a = _keys[next - 1];
    const CurveKey& b = _keys[next];
    const float span = b._time - a._time;
    if (!(span > 0.0f)) return b._value;
    if (std::isinf(a._outTangent) || std::isinf(b._inTangent)) return a._value;
    const float s = (time - a._time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Halfway (s = 0.5) the weights are 0.5, 0.125, 0.5 and -0.125. Slopes are per unit of time,
    // so they are scaled by the span.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a._value + h10 * span * a._outTangent + h01 * b._value + h11 * span * b._inTangent;
}

void Curve::SortKeys(std::string_view owner) {
    const auto earlier = [](const CurveKey& x, const CurveKey& y) { return x._time < y._time; };
    if (std::is_sorted(_keys.begin(), _keys.end(), earlier)) return;
    Log::Warning(fmt::format("{}: curve keys are not in time order; sorted", owner));
    // Stable, so keys sharing a time keep their order and the last one supplies the value from
    // that time on.
    std::stable_sort(_keys.begin(), _keys.end(), earlier);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope becomes 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    Curve curve;
    curve._keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
    return curve;
}

Curve Curve::Constant(float value) {
    Curve curve;
    curve._keys = {{0.0f, value, 0.0f, 0.0f}};
    return curve;
}

}  // namespace eng
