/*
 * Holds the longer rotation routines: Euler extraction, look and from-to rotations, and spherical
 * interpolation. They work on unit quaternions and normalize what they build, and each turns aside
 * the inputs where its main formula would divide by nearly zero.
 */
#include "engine/core/math.h"

namespace fc {
namespace {

// Brings an angle into [0, 360): -90 becomes 270. Values within 0.0001 of 360 become 0, so
// rounding noise around zero does not show up as 359.9999.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

// Takes the rotated right, up and forward axes, which must be orthonormal. Each branch solves
// first for a component known to be large, so s stays well away from zero. A half turn about Y has
// trace -1 and takes the u.y branch: s is 4 and the result is (0, 1, 0, 0).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

}  // namespace

Vector3 Quaternion::eulerAngles() const {
    const Vector3 f = *this * Vector3::forward();
    const Vector3 u = *this * Vector3::up();
    const Vector3 r = *this * Vector3::right();
    float ex, ey, ez;
    if (std::fabs(f.y) > 0.99999f) {
        // Looking straight up or down: roll and yaw are one axis; keep roll at 0.
        ex = f.y < 0.0f ? 90.0f : -90.0f;
        ey = std::atan2(-r.z, r.x) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        // With the Z, X, Y order forward.y is minus the sine of the pitch, so looking down gives a
        // positive pitch. The clamp keeps rounding from pushing asin out of its domain.
        ex = std::asin(Mathf::Clamp(-f.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        ey = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        ez = std::atan2(r.y, u.y) * Mathf::Rad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // Up is parallel to forward, or zero, and gives no right axis, so take the shortest turn and
    // leave the roll to it.
    if (r.sqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    const float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return identity();
    // Opposite vectors have a zero cross product, so any perpendicular axis serves for the half
    // turn; the second try covers a vector lying along X.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // Cross product and 1 + cosine are the wanted quaternion up to scale, which avoids any
    // trigonometry. Forward to right gives (0, 1, 0, 1), normalized to a 90 degree yaw.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosTheta = Dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations would divide by a sine close to zero; a normalized straight blend is
    // indistinguishable here.
    if (cosTheta > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

}  // namespace fc
