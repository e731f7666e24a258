#pragma once
// Private to engine/physics: where a moving sphere first touches a box, worked
// out exactly (no iterations, no tolerance). The box is centred on the origin
// with its edges along the axes; the caller brings the sphere's path into the
// box's frame. An upright capsule against a box standing upright (turned about
// the vertical alone) is the same question with the box grown by the capsule's
// half segment up and down, which is how a character's sweeps use it:
//
//   SweepTouch touch;
//   if (SweepSphereBox(from, motion, halfExtents + Vector3{0, halfSegment, 0}, radius, touch))
//       ...;  // touch.t of the way along motion; touch.normal points from the box to the sphere
#include "engine/core/math.h"

namespace fc::detail {

struct SweepTouch {
    float t = 0.0f;       // how far along the motion, 0 to 1
    Vector3 normal{};     // unit, from the box's surface to the sphere's centre
    Vector3 closest{};    // the point of the (grown) box nearest the centre at the touch
    bool inside = false;  // the sphere overlapped the box where it started (t is then 0)
};

// The sphere of radius r at p moving by v against the box of half extents e. False when it
// never comes within r of the box along the way; a sphere that starts within r touches at t = 0.
bool SweepSphereBox(Vector3 p, Vector3 v, Vector3 e, float r, SweepTouch& touch);

}  // namespace fc::detail
