#include "engine/physics/detail/sphere_box_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fc::detail {
namespace {

Vector3 ClampToBox(Vector3 q, Vector3 e) {
    return {std::clamp(q.x, -e.x, e.x), std::clamp(q.y, -e.y, e.y), std::clamp(q.z, -e.z, e.z)};
}

// The first t >= 0 at which |w + v t| reaches r, from outside (c = |w|² - r² > 0), given
// a = |v|² and b = w·v; false when it never does.
bool FirstReach(float a, float b, float c, float& t) {
    if (a <= 1e-20f || b >= 0.0f) return false;  // standing still, or moving away
    const float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, (-b - std::sqrt(disc)) / a);
    return true;
}

// The sphere against the capsule of radius r around the box's edge along axis m through the
// corner (its coordinate on m runs over the whole edge): the round side, then the two ends.
float EdgeTouch(Vector3 p, Vector3 v, Vector3 corner, int m, float halfLength, float r) {
    float best = std::numeric_limits<float>::infinity();
    const int i = (m + 1) % 3, j = (m + 2) % 3;
    const float wi = p[i] - corner[i], wj = p[j] - corner[j];
    const float c = wi * wi + wj * wj - r * r;
    float t;
    // Starting within the side's reach, the centre is beyond an end: an end is met first.
    if (c > 0.0f && FirstReach(v[i] * v[i] + v[j] * v[j], wi * v[i] + wj * v[j], c, t) &&
        std::fabs(p[m] + v[m] * t) <= halfLength)
        best = t;
    for (const float end : {-halfLength, halfLength}) {
        Vector3 s = corner;
        s[m] = end;
        const Vector3 w = p - s;
        if (FirstReach(Vector3::Dot(v, v), Vector3::Dot(w, v), Vector3::Dot(w, w) - r * r, t)) best = std::min(best, t);
    }
    return best;
}

}  // namespace

bool SweepSphereBox(Vector3 p, Vector3 v, Vector3 e, float r, SweepTouch& touch) {
    const Vector3 q0 = ClampToBox(p, e);
    const Vector3 d0 = p - q0;
    if (d0.sqrMagnitude() <= r * r) {
        touch.t = 0.0f;
        touch.inside = true;
        touch.closest = q0;
        if (d0.sqrMagnitude() > 1e-12f) {
            touch.normal = d0 / d0.magnitude();
        } else {
            // The centre inside the box: out through the nearest face.
            int axis = 0;
            float least = std::numeric_limits<float>::infinity();
            for (int i = 0; i < 3; ++i) {
                const float room = e[i] - std::fabs(p[i]);
                if (room < least) {
                    least = room;
                    axis = i;
                }
            }
            touch.normal = Vector3::zero();
            touch.normal[axis] = p[axis] >= 0.0f ? 1.0f : -1.0f;
        }
        return true;
    }

    // The way into the box grown by r on every side.
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float lo = -e[i] - r, hi = e[i] + r;
        if (std::fabs(v[i]) < 1e-12f) {
            if (p[i] < lo || p[i] > hi) return false;
            continue;
        }
        float t1 = (lo - p[i]) / v[i], t2 = (hi - p[i]) / v[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    const Vector3 at = p + v * enter;
    // Beyond the box itself on one axis at most, the way in is through a face; on two, it
    // passes an edge, whose rounding is met first or not at all; on three, one of the
    // three edges meeting at the corner.
    int beyond[3];
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (at[i] < -e[i] || at[i] > e[i]) beyond[count++] = i;
    float t = enter;
    if (count >= 2) {
        const Vector3 corner{at.x >= 0.0f ? e.x : -e.x, at.y >= 0.0f ? e.y : -e.y, at.z >= 0.0f ? e.z : -e.z};
        t = std::numeric_limits<float>::infinity();
        if (count == 2) {
            const int m = 3 - beyond[0] - beyond[1];
            t = EdgeTouch(p, v, corner, m, e[m], r);
        } else {
            for (int m = 0; m < 3; ++m) t = std::min(t, EdgeTouch(p, v, corner, m, e[m], r));
        }
        if (!(t <= 1.0f)) return false;
    }
    const Vector3 centre = p + v * t;
    touch.t = t;
    touch.inside = false;
    touch.closest = ClampToBox(centre, e);
    const Vector3 out = centre - touch.closest;
    if (out.sqrMagnitude() > 1e-14f) {
        touch.normal = out / out.magnitude();
    } else {
        // A sphere of no size: the face it came through.
        int axis = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(at[i]) - e[i] > std::fabs(at[axis]) - e[axis]) axis = i;
        touch.normal = Vector3::zero();
        touch.normal[axis] = at[axis] >= 0.0f ? 1.0f : -1.0f;
    }
    return true;
}

}  // namespace fc::detail
