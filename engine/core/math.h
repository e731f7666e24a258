/*
 * Small value types for the engine's arithmetic, nearly all inline: scalar helpers, vectors,
 * quaternions, colours, rectangles, rays and boxes. Mathf is the base the others lean on for
 * clamping and angle conversion. Operations return new values unless they are compound assignments
 * or say they change their object, and SmoothDamp also updates the velocity its caller keeps.
 * Degenerate input such as a zero-length vector mostly yields zero or identity rather than a
 * division by zero. Rotations assume unit quaternions throughout, and comparisons with == are
 * exact.
 */
#pragma once
// Engine math. Conventions: Y up, left-handed, angles in degrees at the API,
// Euler angles applied Z first, then X, then Y.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace fc {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal float, not the gap between neighbouring floats near 1; too small to
    // serve as a general tolerance.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = INFINITY;

    // The lower bound is tested first, so lo must not exceed hi. A NaN fails both tests and passes
    // through.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    // Sums and products that stop at the int limits instead of wrapping: money
    // and counters that only grow must never turn negative through an overflow.
    static int SaturatingAdd(int a, int b) {
        int sum = 0;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        // A sum can only overflow when both operands have the same sign, so the sign of b alone
        // tells which limit was passed. The maximum plus 1 stays at the maximum.
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    static int SaturatingMul(int a, int b) {
        int product = 0;
        if (!__builtin_mul_overflow(a, b, &product)) return product;
        // Neither operand can be zero after an overflow, so equal signs mean the true product was
        // too large and different signs too small.
        return (a < 0) == (b < 0) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Works with the ends in either order: from 10 to 0, the value 2.5 lies at 0.75. Equal ends
    // give 0 instead of dividing by zero.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float Abs(float v) { return std::fabs(v); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Sin(float v) { return std::sin(v); }
    static float Cos(float v) { return std::cos(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float a, float b) { return std::pow(a, b); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    // Halves round to the even neighbour, as the game's arithmetic expects.
    static float Round(float v) { return std::nearbyint(v); }
    // 2.5 gives 2 and 3.5 gives 4 under the default floating-point rounding mode, which nearbyint
    // follows.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // The tolerance is a millionth of the larger magnitude: 1000 and 1000.0005 match, as 0.001 is
    // allowed. Near zero it shrinks to almost nothing, so 0 and 0.000001 do not match.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Floor rather than truncation makes negative input wrap upwards: -30 with length 360 gives
    // 330. The clamp catches rounding at the ends. The length must be positive.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // Folds a sawtooth of twice the length into a triangle wave: t = 5 with length 3 stays 5
    // within 6, and 3 - |5 - 3| gives 1.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // The signed short way round, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350
    // is -20. An exact half turn comes out as +180.
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    // Lands exactly on the target once it is within maxDelta, so repeated calls settle instead of
    // jittering around it. A negative maxDelta moves away from a target that lies elsewhere.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Steps may leave the 0 to 360 range: from 350 towards 10 by 15 gives 365. The next call finds
    // 5 degrees left and returns the target as it was passed, 10.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        return MoveTowards(current, current + d, maxDelta);
    }
    // Eases in and out with 3t² - 2t³, which is flat at both ends. From 0 to 10 at t = 0.25 the
    // weight is 0.15625, giving 1.5625.
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target; never overshoots it.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity) {
        // Keeps the division below finite when the caller passes zero. The velocity belongs to the
        // caller, who must keep one variable per smoothed value and hand it back on each call.
        smoothTime = Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        const float original = target;
        const float maxChange = maxSpeed * smoothTime;
        // Limiting the distance the spring feels is what limits its speed. The target is then
        // moved to match the shortened distance, which is why the real one is kept in original.
        // With the default infinite maxSpeed this changes nothing.
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        const float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * e;
        float out = target + (change + temp) * e;
        // True when the step has reached or passed the real target, seen from the side it started
        // on; the result is then pinned to the target.
        if ((original - current > 0.0f) == (out > original)) {
            out = original;
            velocity = (out - original) / deltaTime;
        }
        return out;
    }
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                                 float maxSpeed = Infinity) {
        // Moves the target to the equivalent angle nearest to current, so the spring takes the
        // short way: 350 towards 10 aims at 370. The result can therefore leave the 0 to 360
        // range.
        target = current + DeltaAngle(current, target);
        return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
    }
};

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector2&) const = default;
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector shorter than 0.00001 becomes zero, not a unit vector, so callers that need a
    // direction must allow for a zero result.
    Vector2 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    // Comparing squares spares the square root for vectors already short enough. (3, 4) limited to
    // 2 becomes (1.2, 1.6).
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
};
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Deliberately implicit, so a Vector2 can be passed where a Vector3 is wanted, with z at 0.
    // The way back loses z and has to be written out as a cast.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    bool operator==(const Vector3&) const = default;
    // Nothing checks the index: anything other than 0 or 1 reads z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // In these axes up x forward is right and forward x right is up. Swapping the operands flips
    // the sign, and LookRotation depends on this order.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        const Vector3 d = target - current;
        const float m = d.magnitude();
        // The separate zero test matters when maxDistanceDelta is negative, where the first test
        // fails and d / m would divide by zero.
        if (m <= maxDistanceDelta || m == 0.0f) return target;
        return current + d / m * maxDistanceDelta;
    }
    // Unsigned, 0 to 180 degrees, and the inputs need not be unit length. The clamp guards acos
    // against a cosine that rounding has pushed just past 1.
    static float Angle(Vector3 from, Vector3 to) {
        const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Positive when the cross product points along the axis: forward to right about up is +90,
    // right to forward -90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        const float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
    }
    // Dividing by the squared length means the normal need not be unit length. A near-zero normal
    // projects to zero, so ProjectOnPlane then returns v unchanged.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float s = onNormal.sqrMagnitude();
        return s < 1e-15f ? zero() : onNormal * (Dot(v, onNormal) / s);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    // Each axis is its own spring with its own overshoot check, and no speed limit applies.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
        return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
                Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
                Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
    }
    explicit operator Vector2() const { return {x, y}; }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    bool operator==(const Quaternion&) const = default;

    // The right-hand rotation is applied first: (a * b) * v equals a * (b * v). The order matters,
    // as the product does not commute.
    Quaternion operator*(const Quaternion& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
        const Vector3 u{x, y, z};
        // The doubled cross product appears in both terms of the formula, so it is computed once.
        // The formula holds for unit quaternions only; other lengths would also scale the vector.
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Something too close to zero to carry a rotation becomes identity, so the result is always
    // usable as one.
    Quaternion normalized() const {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m < 1e-8f ? identity() : Quaternion{x / m, y / m, z / m, w / m};
    }
    // This is the conjugate, which equals the inverse only for unit length.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        axis = axis.normalized();
        // Quaternions store half the angle: 90 degrees about up gives roughly (0, 0.707, 0,
        // 0.707).
        const float h = degrees * Mathf::Deg2Rad * 0.5f;
        const float s = std::sin(h);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    }
    // Read right to left: roll about Z, then pitch about X, then yaw about Y. eulerAngles() undoes
    // exactly this order, so the two must change together.
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in [0, 360), inverse of Euler().
    Vector3 eulerAngles() const;
    // The absolute value treats q and -q as the same rotation, so the result lies between 0 and
    // 180.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // Differences under roughly 0.16 degrees count as exactly 0, because acos is unreliable so
        // close to 1. RotateTowards tests for that 0.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Blends the components directly and renormalizes, which is cheaper than Slerp but does not
    // turn at an even speed. b is taken by value so that its sign can be flipped for the shorter
    // way.
    static Quaternion Lerp(const Quaternion& a, Quaternion b, float t) {
        t = Mathf::Clamp01(t);
        if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
        const float angle = Angle(from, to);
        // Returning the goal itself makes repeated steps end exactly on it, and the zero test
        // keeps the division below from failing.
        if (angle == 0.0f || maxDegreesDelta >= angle) return to;
        // Turns the step into a share of the whole: 30 degrees out of 90 is t = 1/3.
        return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
    }
};

// Components are not clamped, so sums and products may leave the 0 to 1 range. The default is
// opaque black, unlike clear(), which has zero alpha.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color a, Color b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Component-wise product, as a tint colours a picture.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// x and y are the corner with the smallest coordinates, as long as width and height are not
// negative.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    bool operator==(const Rect&) const = default;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The low edges are inside and the high edges outside, so a point on the border of two
    // adjoining rectangles belongs to one only. From 0 to 10, x = 0 is in and x = 10 is out; a
    // rectangle of zero width contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Ray() = default;
    // Normalizing here makes the distance in GetPoint a true length. Writing to direction directly
    // skips that, and a zero direction stays zero.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box by centre and half extents.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Bounds() = default;
    // Takes the full size but stores half of it: a size of 2 gives extents of 1.
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Both faces count as inside, unlike Rect::Contains.
    bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Grows the box just enough to take in the point. A default box is a single point at the
    // origin, and that origin stays included: adding (4, 0, 0) gives centre x 2 and extent x 2. To
    // enclose a set of points, start from one of them.
    void Encapsulate(Vector3 p) {
        const Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // Boxes overlap only if their ranges overlap on all three axes; boxes that merely touch count
    // as intersecting.
    bool Intersects(const Bounds& o) const {
        const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

}  // namespace fc
