/*
 * Does the geometry behind physics queries: bounds, closest points, box overlap and ray hits, each
 * worked out from its arguments with no shared state. A round shape is a segment with a radius,
 * and a sphere is one whose ends coincide. Turned boxes are solved in their own axes by applying
 * the conjugate rotation, which is the inverse only for a unit quaternion. The ray functions
 * expect a unit direction, report no hit from inside a solid, and leave their outputs untouched
 * when they return false.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Shape.h"

namespace eng {

// Clips the range 0..length against the two planes of each axis; the segment hits if some of the
// range is left. From x = 0 along +x, a box spanning x = 2..3 gives enter 2, so a length of 1
// fails because enter passes exit. Touching counts as a hit.
bool Aabb::SegmentHits(Vector3 origin, Vector3 direction, float length) const {
    float enter = 0.0f;
    float exit = length;
    for (int i = 0; i < 3; ++i) {
        // A direction parallel to these planes never crosses them, so the origin alone decides,
        // and the division by almost zero is avoided.
        if (std::abs(direction[i]) < 1e-12f) {
            if (origin[i] < min[i] || origin[i] > max[i]) return false;
            continue;
        }
        const float inverse = 1.0f / direction[i];
        float t0 = (min[i] - origin[i]) * inverse;
        float t1 = (max[i] - origin[i]) * inverse;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Round;
    shape.a = shape.b = center;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::Capsule(Vector3 a, Vector3 b, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Round;
    shape.a = a;
    shape.b = b;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::Box(Vector3 center, glm::quat rotation, Vector3 halfExtents) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.rotation = rotation;
    shape.halfExtents = halfExtents;
    return shape;
}

// Stores only the box around the heightfield, without its heights, so this shape alone cannot tell
// where the surface is.
WorldShape WorldShape::HeightfieldBounds(const Aabb& bounds) {
    WorldShape shape;
    shape.kind = ShapeKind::Heightfield;
    shape.center = bounds.Center();
    shape.halfExtents = bounds.Size() * 0.5f;
    return shape;
}

Aabb WorldShape::Bounds() const {
    switch (kind) {
        case ShapeKind::Round:
            return Aabb::Around(a, b).Expanded(radius);
        case ShapeKind::Box: {
            const glm::mat3 axes = glm::mat3_cast(rotation);
            Vector3 reach(0.0f);
            // Each box axis adds its absolute components times its half extent. A cube with half
            // extents of 1 turned 45 degrees about y reaches about 0.707 + 0.707 = 1.414 along x.
            for (int i = 0; i < 3; ++i) reach += glm::abs(axes[i]) * halfExtents[i];
            return {center - reach, center + reach};
        }
        case ShapeKind::Heightfield:
            return {center - halfExtents, center + halfExtents};
    }
    return {};
}

namespace geometry {

Vector3 ClosestOnSegment(Vector3 point, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Ends that coincide give no direction to project on, so either end is the answer.
    if (lengthSquared <= 1e-12f) return a;
    const float t = std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

// Finds the s and t in 0..1 that bring a0 + d1 * s and b0 + d2 * t closest. It solves s for the
// endless lines, derives t from it, and solves s again if t had to be clamped.
void ClosestSegmentSegment(Vector3 a0, Vector3 a1, Vector3 b0, Vector3 b1, Vector3& onA, Vector3& onB) {
    const Vector3 d1 = a1 - a0;
    const Vector3 d2 = b1 - b0;
    const Vector3 r = a0 - b0;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        // both points
    } else if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            // The denominator goes to zero for parallel segments, where no single s is best;
            // starting from 0 is enough because t is fitted to it next.
            s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                // With t held at 0, the best s is the projection of b0 on the first segment, -c /
                // a. With t held at 1 it is the projection of b1, (b - c) / a.
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    onA = a0 + d1 * s;
    onB = b0 + d2 * t;
}

// Returns the distance between segment and box, 0 when they meet, with the nearest point on each.
// For half extents of 1 and a segment from (-3, 2, 0) to (3, 2, 0), the cuts are 0, 1/3, 2/3 and
// 1. The first piece has its minimum at 1/3, so the result is distance 1 at (-1, 2, 0); the
// equally close points after it do not replace it.
float ClosestSegmentBox(Vector3 a, Vector3 b, Vector3 center, glm::quat rotation, Vector3 half,
                        Vector3& onSegment, Vector3& onBox) {
    const glm::quat inverse = glm::conjugate(rotation);
    const Vector3 p = inverse * (a - center);
    const Vector3 d = inverse * (b - a);
    // The squared distance along the segment is convex and quadratic between the parameters where a
    // coordinate crosses a face plane, so each piece has its minimum in closed form.
    float cuts[8];
    // Two ends and at most two face crossings on each of three axes make 8 entries, which is the
    // size of the array.
    int count = 0;
    cuts[count++] = 0.0f;
    cuts[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        for (float face : {-half[i], half[i]}) {
            const float t = (face - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    // An insertion sort, enough for so few values; the pieces below are pairs of neighbours and
    // need ascending order.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    auto squaredDistance = [&](float t) {
        const Vector3 q = p + d * t;
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float excess = q[i] > half[i] ? q[i] - half[i] : (q[i] < -half[i] ? q[i] + half[i] : 0.0f);
            sum += excess * excess;
        }
        return sum;
    };
    float bestT = 0.0f;
    float best = squaredDistance(0.0f);
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k];
        const float t1 = cuts[k + 1];
        if (t1 <= t0) continue;
        // No coordinate crosses a face within a piece, so its midpoint tells which axes lie
        // outside the box and add to the distance.
        const Vector3 mid = p + d * ((t0 + t1) * 0.5f);
        float quadratic = 0.0f;
        float linear = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float offset;
            if (mid[i] > half[i])
                offset = p[i] - half[i];
            else if (mid[i] < -half[i])
                offset = p[i] + half[i];
            else
                continue;
            quadratic += d[i] * d[i];
            linear += 2.0f * offset * d[i];
        }
        // The minimum of quadratic * t * t + linear * t is at -linear / (2 * quadratic), clamped
        // to this piece. When no outside axis changes along it, the distance is constant and its
        // start will do.
        const float t = quadratic > 1e-12f ? std::clamp(-linear / (2.0f * quadratic), t0, t1) : t0;
        const float value = squaredDistance(t);
        if (value < best) {
            best = value;
            bestT = t;
        }
    }
    if (squaredDistance(1.0f) < best) {
        best = squaredDistance(1.0f);
        bestT = 1.0f;
    }
    const Vector3 local = p + d * bestT;
    onSegment = center + rotation * local;
    // Clamping in the box's own axes gives the nearest point of the solid box; a point already
    // inside maps to itself.
    onBox = center + rotation * glm::clamp(local, -half, half);
    return std::sqrt(best);
}

// Finds the face nearest to a point inside the box and returns its outward normal in world space.
// With half extents (1, 2, 3) and a local point (0.8, -1.9, 0), the distances are 0.2, 0.1 and 3,
// so the result is -y with a depth of 0.1.
Vector3 BoxPushOut(Vector3 point, Vector3 center, glm::quat rotation, Vector3 half, float& depth) {
    const Vector3 local = glm::conjugate(rotation) * (point - center);
    int axis = 0;
    depth = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float toFace = half[i] - std::abs(local[i]);
        if (toFace < depth) {
            depth = toFace;
            axis = i;
        }
    }
    Vector3 normal(0.0f);
    normal[axis] = local[axis] < 0.0f ? -1.0f : 1.0f;
    // A point outside gives a negative distance, which is raised to 0 so the depth never pulls
    // inwards.
    depth = std::max(depth, 0.0f);
    return rotation * normal;
}

// Looks for an axis on which the projections of the two boxes leave a gap: the 3 face normals of
// each box, then the 9 cross products of their edges. One gap proves them apart; if none of the 15
// shows one they overlap, and touching counts.
bool BoxesOverlap(Vector3 centerA, glm::quat rotationA, Vector3 ha, Vector3 centerB, glm::quat rotationB,
                  Vector3 hb) {
    const glm::mat3 A = glm::mat3_cast(rotationA);
    const glm::mat3 B = glm::mat3_cast(rotationB);
    float R[3][3];
    float absR[3][3];
    // The epsilon keeps nearly parallel edges from producing a false separating axis.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds the axes of B as seen from A, so the tests below need only sums of its
            // entries.
            R[i][j] = glm::dot(A[i], B[j]);
            absR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    const Vector3 between = centerB - centerA;
    const float t[3] = {glm::dot(between, A[0]), glm::dot(between, A[1]), glm::dot(between, A[2])};
    for (int i = 0; i < 3; ++i) {
        // Half the width of B's projection on this axis of A. A's own half width there is just its
        // extent.
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::abs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(tj) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis here is A[i] x B[j], perpendicular to both edges, so only the other two
            // extents of each box count. It is not normalised; both sides of the comparison carry
            // the same factor.
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float tt = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(tt) > ra + rb) return false;
        }
    }
    return true;
}

// Solves for the t at which the ray is one radius from the center; a unit direction makes the
// factor of t * t equal 1. From 5 units away, aimed at the center of a sphere of radius 1, c = 24,
// b = -5 and the discriminant is 1, so t = 4.
bool RaySphere(Vector3 origin, Vector3 direction, float maxDistance, Vector3 center, float radius,
               float& distance) {
    const Vector3 toOrigin = origin - center;
    const float c = glm::dot(toOrigin, toOrigin) - radius * radius;
    if (c <= 0.0f) return false;
    const float b = glm::dot(toOrigin, direction);
    // The origin is outside by now, so a ray that does not approach the center cannot hit.
    if (b >= 0.0f) return false;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    const float t = -b - std::sqrt(discriminant);
    if (t < 0.0f || t > maxDistance) return false;
    distance = t;
    return true;
}

bool RayCapsule(Vector3 origin, Vector3 direction, float maxDistance, Vector3 a, Vector3 b, float radius,
                float& distance) {
    const Vector3 nearest = ClosestOnSegment(origin, a, b);
    // Tested against the whole capsule, because an origin inside its middle can be outside both
    // end spheres and would otherwise hit one of them from within.
    if (glm::dot(origin - nearest, origin - nearest) <= radius * radius) return false;
    float best = std::numeric_limits<float>::max();
    float t;
    // The first hit on a union of solids is the nearest first hit on any of them.
    if (RaySphere(origin, direction, maxDistance, a, radius, t)) best = std::min(best, t);
    if (RaySphere(origin, direction, maxDistance, b, radius, t)) best = std::min(best, t);
    const Vector3 axis = b - a;
    const float length = glm::length(axis);
    if (length > 1e-6f) {
        const Vector3 u = axis / length;
        const Vector3 w = origin - a;
        // Removing the part along the axis turns the cylinder into a circle, met by a ray in the
        // plane across it.
        const Vector3 dPerp = direction - u * glm::dot(direction, u);
        const Vector3 wPerp = w - u * glm::dot(w, u);
        const float qa = glm::dot(dPerp, dPerp);
        // A ray parallel to the axis never crosses the side, so only the end spheres can be hit.
        if (qa > 1e-12f) {
            const float qb = glm::dot(wPerp, dPerp);
            const float qc = glm::dot(wPerp, wPerp) - radius * radius;
            const float discriminant = qb * qb - qa * qc;
            if (discriminant >= 0.0f) {
                t = (-qb - std::sqrt(discriminant)) / qa;
                const float along = glm::dot(w + direction * t, u);
                // A hit past either end lies on the endless cylinder, not on the capsule, and is
                // left to the spheres.
                if (t >= 0.0f && along >= 0.0f && along <= length) best = std::min(best, t);
            }
        }
    }
    // The cylinder's distance has not been held to the limit yet, unlike those of the spheres.
    if (best > maxDistance) return false;
    distance = best;
    return true;
}

bool RayBox(Vector3 origin, Vector3 direction, float maxDistance, Vector3 center, glm::quat rotation,
            Vector3 half, float& distance, Vector3& normal) {
    const glm::quat inverse = glm::conjugate(rotation);
    const Vector3 o = inverse * (origin - center);
    const Vector3 d = inverse * direction;
    // Starts below any real entry rather than at 0, so that an origin inside the box keeps a
    // negative entry and is turned down after the loop.
    float enter = -std::numeric_limits<float>::max();
    float exit = std::numeric_limits<float>::max();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - o[i]) / d[i];
        float t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // No axis was entered when the direction is zero; a negative entry means that the box is
    // behind the origin or around it.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;
    Vector3 local(0.0f);
    // The face entered looks against the ray: moving towards +x, the ray enters through the face
    // whose normal is -x.
    local[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    normal = rotation * local;
    distance = enter;
    return true;
}

}  // namespace geometry
}  // namespace eng
