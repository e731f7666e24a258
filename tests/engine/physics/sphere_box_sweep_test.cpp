#include "engine/physics/detail/sphere_box_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"

namespace fc::detail {
namespace {

float DistanceToBox(Vector3 p, Vector3 e) {
    const Vector3 q{std::clamp(p.x, -e.x, e.x), std::clamp(p.y, -e.y, e.y), std::clamp(p.z, -e.z, e.z)};
    return (p - q).magnitude();
}

// The first touch found the slow way: the distance to a box along a straight path is convex,
// so its least value is found by narrowing in thirds and the way down to r by halving.
bool SlowTouch(Vector3 p, Vector3 v, Vector3 e, float r, float& t) {
    auto d = [&](float s) { return DistanceToBox(p + v * s, e); };
    if (d(0) <= r) {
        t = 0;
        return true;
    }
    float lo = 0, hi = 1;
    for (int i = 0; i < 200; ++i) {
        const float a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        (d(a) < d(b) ? hi : lo) = d(a) < d(b) ? b : a;
    }
    const float least = (lo + hi) / 2;
    if (d(least) > r) return false;
    lo = 0;
    hi = least;
    for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) / 2;
        (d(mid) > r ? lo : hi) = mid;
    }
    t = hi;
    return true;
}

struct Case {
    std::string name;
    Vector3 from, motion;
    bool hits;
    float t;         // expected when it hits
    Vector3 normal;  // expected when it hits
};

TEST(SphereBoxSweep, FacesEdgesCornersAndMisses) {
    const Vector3 box{1, 1, 1};
    const float r = 0.5f;
    const float k = 1.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {"face, head on", {-3, 0, 0}, {4, 0, 0}, true, 0.375f, {-1, 0, 0}},
        {"face, at a slant", {-3, 0.2f, -0.2f}, {3, 0.3f, 0.4f}, true, 0.5f, {-1, 0, 0}},
        {"top face, falling", {0.3f, 2, 0.7f}, {0, -1, 0}, true, 0.5f, {0, 1, 0}},
        {"edge, diagonally",
         {-3, -3, 0},
         {4, 4, 0},
         true,
         (2 * std::sqrt(2.0f) - 0.5f) / (4 * std::sqrt(2.0f)),
         {-k, -k, 0}},
        {"corner, diagonally",
         {-3, -3, -3},
         {3, 3, 3},
         true,
         (2 * std::sqrt(3.0f) - 0.5f) / (3 * std::sqrt(3.0f)),
         {-1 / std::sqrt(3.0f), -1 / std::sqrt(3.0f), -1 / std::sqrt(3.0f)}},
        {"passes beside", {-3, 1.6f, 0}, {6, 0, 0}, false, 0, {}},
        {"passes the edge's rounding by", {-3, 1.4f, 1.4f}, {6, 0, 0}, false, 0, {}},
        {"stops short", {-3, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"moves away", {-3, 0, 0}, {-2, 0, 0}, false, 0, {}},
        {"stands still beside it", {-3, 0, 0}, {0, 0, 0}, false, 0, {}},
        {"starts touching the top", {0, 1.4f, 0}, {1, 0, 0}, true, 0, {0, 1, 0}},
        {"starts inside", {0.9f, 0, 0}, {1, 0, 0}, true, 0, {1, 0, 0}},
        {"grazes along the top", {-3, 1.5f, 0}, {6, 0, 0}, true, 1.0f / 3.0f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SweepTouch touch;
        ASSERT_EQ(SweepSphereBox(c.from, c.motion, box, r, touch), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(touch.t, c.t, 1e-5f);
        EXPECT_NEAR((touch.normal - c.normal).magnitude(), 0.0f, 1e-4f);
        // The centre is r from the box at the touch, and `closest` is where.
        const Vector3 centre = c.from + c.motion * touch.t;
        if (!touch.inside) {
            EXPECT_NEAR((centre - touch.closest).magnitude(), r, 1e-4f);
        }
        EXPECT_LE(DistanceToBox(touch.closest, box), 1e-5f);
    }
}

TEST(SphereBoxSweep, AgreesWithTheSlowWayOnManyPaths) {
    RandomStream draws(12345);
    int hits = 0;
    for (int n = 0; n < 3000; ++n) {
        const Vector3 e{draws.Range(0.05f, 3.0f), draws.Range(0.05f, 3.0f), draws.Range(0.05f, 3.0f)};
        const float r = draws.Range(0.01f, 1.0f);
        const Vector3 p{draws.Range(-5.0f, 5.0f), draws.Range(-5.0f, 5.0f), draws.Range(-5.0f, 5.0f)};
        const Vector3 v{draws.Range(-8.0f, 8.0f), draws.Range(-8.0f, 8.0f), draws.Range(-8.0f, 8.0f)};
        SweepTouch touch;
        float t = 0;
        const bool slow = SlowTouch(p, v, e, r, t);
        const bool fast = SweepSphereBox(p, v, e, r, touch);
        // Paths that only just reach (or miss) the box may fall either way in floats.
        if (slow != fast) {
            const float nearest = [&] {
                float least = 1e9f;
                for (int i = 0; i <= 1000; ++i) least = std::min(least, DistanceToBox(p + v * (i / 1000.0f), e));
                return least;
            }();
            EXPECT_NEAR(nearest, r, 2e-3f) << "path " << n;
            continue;
        }
        if (!fast) continue;
        ++hits;
        EXPECT_NEAR(touch.t * v.magnitude(), t * v.magnitude(), 1e-3f) << "path " << n;
        EXPECT_NEAR(touch.normal.magnitude(), 1.0f, 1e-4f);
    }
    EXPECT_GT(hits, 300);  // the paths meet the box often enough to mean something
}

}  // namespace
}  // namespace fc::detail
