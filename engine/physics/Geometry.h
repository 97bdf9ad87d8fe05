#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"

// Exact primitive tests the queries and the movers are built from. Ray directions are unit length.
namespace eng::geometry {

Vector3 ClosestOnSegment(Vector3 point, Vector3 a, Vector3 b);
void ClosestSegmentSegment(Vector3 a0, Vector3 a1, Vector3 b0, Vector3 b1, Vector3& onA, Vector3& onB);
// The distance between a segment and an oriented box with their closest points; 0 when they touch or cross.
float ClosestSegmentBox(Vector3 a, Vector3 b, Vector3 center, glm::quat rotation, Vector3 halfExtents,
                        Vector3& onSegment, Vector3& onBox);
// For a point inside a box: the outward normal of the nearest face and how far that face is.
Vector3 BoxPushOut(Vector3 point, Vector3 center, glm::quat rotation, Vector3 halfExtents, float& depth);
bool BoxesOverlap(Vector3 centerA, glm::quat rotationA, Vector3 halfA, Vector3 centerB, glm::quat rotationB,
                  Vector3 halfB);

// A ray that starts inside a shape does not hit it: the camera's ray must not find the body it sits in.
bool RaySphere(Vector3 origin, Vector3 direction, float maxDistance, Vector3 center, float radius,
               float& distance);
bool RayCapsule(Vector3 origin, Vector3 direction, float maxDistance, Vector3 a, Vector3 b, float radius,
                float& distance);
bool RayBox(Vector3 origin, Vector3 direction, float maxDistance, Vector3 center, glm::quat rotation,
            Vector3 halfExtents, float& distance, Vector3& normal);

}  // namespace eng::geometry
