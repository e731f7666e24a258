/*
 * Checks the math helpers against values worked out by hand: saturating integers, quaternions,
 * angles in degrees, rounding, damping and vectors. Most tests run a small table of cases through
 * one function and compare within a tolerance, while exact comparison is kept for integers,
 * clamped results and degenerate input. Rotations are mostly judged by what they do to a vector or
 * by the angle between them, since different numbers can describe the same rotation. The tests
 * share no state and can run in any order.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/expect_near.h"

namespace fc {
namespace {

using test::ExpectNear;

TEST(Mathf, SaturatingSumsAndProductsStopAtTheIntLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int a, b, sum, product;
    };
    // Some rows pass a limit and some only come near it. kMin * -1 is 2147483648, one more than an
    // int holds, so it stops at kMax; kMin + kMax is -1 and must come back untouched.
    const Case cases[] = {
        {2, 3, 5, 6},           {2147483600, 80, kMax, kMax},
        {kMax, 1, kMax, kMax},  {kMax, -1, kMax - 1, -kMax},
        {kMin, -1, kMin, kMax}, {-2147483600, -80, kMin, kMax},
        {kMin, kMax, -1, kMin}, {-3, 1000000000, 999999997, kMin},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        // The sum is also checked with its operands swapped, so the limit must hold whichever side
        // carries the large value.
        EXPECT_EQ(Mathf::SaturatingAdd(c.b, c.a), c.sum) << c.b << " + " << c.a;
        EXPECT_EQ(Mathf::SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Yaw 90 turns forward to the right; pitch 90 turns it down (left-handed, Y up).
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // Order: roll first, then pitch, then yaw.
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    // A quaternion product acts from right to left on the vector: the 50 about forward comes
    // first, then 30 about right, then 40 about up. Swapping factors would give another rotation.
    const Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                              Quaternion::AngleAxis(50, Vector3::forward());
    ExpectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 10, 5}, {45, 270, 180}, {80, 100, 0}, {0, 359, 0}};
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Quaternion back = Quaternion::Euler(q.eulerAngles());
        // The rebuilt rotation is compared, not the angles, because a triple such as 45, 270, 180
        // may come back as other numbers for the same rotation.
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
        const Vector3 out = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            // Angles are reported from 0 up to but not including 360, so a turn of -10 reads as
            // 350.
            EXPECT_LT(out[i], 360.0f);
        }
    }
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30});
}

TEST(Quaternion, LookRotationFacesTheDirection) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
    for (const Vector3& d : dirs) {
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized());
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-4f);  // no roll
    }
    // Straight up is parallel to the usual up reference, so roll has nothing to be measured from
    // and only the facing is checked.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    // A zero direction has no facing; it must give the identity, not NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, SlerpLerpAndRotateTowards) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion::Slerp(a, b, 2.0f)), 0.0f, 0.01f);  // clamped
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.5f)), 45.0f, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, 0.01f);
    // The two are 90 degrees apart, so a step of 100 would overshoot; the result must be the
    // target itself, hence the exact comparison.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 100.0f), b);
}

struct AngleCase {
    float current, target, expected;
};

TEST(Mathf, AngleHelpers) {
    // The result is the shortest signed turn: 350 to 10 is +20 and 10 to 350 is -20. Whole turns
    // drop out, so 720 to 30 is 30, and a half turn from 0 to 180 comes out positive.
    const AngleCase delta[] = {{0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {720, 30, 30}};
    for (const auto& c : delta) EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3.0f), 1.5f, 1e-5f);
    // A negative input wraps upwards: -1 plus one length of 3 is 2, where fmod would give -1.
    EXPECT_NEAR(Mathf::Repeat(-1.0f, 3.0f), 2.0f, 1e-5f);
    // The value climbs to 2 and then comes back, so 3.5 lands at 4 - 3.5 = 0.5.
    EXPECT_NEAR(Mathf::PingPong(3.5f, 2.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(1.0f, 2.0f), 1.0f, 1e-5f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(Mathf::Lerp(0, 10, 1.5f), 10.0f, 1e-6f);
}

TEST(Mathf, RoundToIntSendsHalvesToEven) {
    // Plain round-half-up would fail here at 0.5 and 2.5, which must go down to 0 and 2, while 1.5
    // goes up to 2.
    const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2},  {-0.5f, 0},
                                           {-1.5f, -2}, {2.6f, 3}, {-2.4f, -2}};
    for (auto [v, expected] : cases) EXPECT_EQ(Mathf::RoundToInt(v), expected) << v;
}

TEST(Mathf, SmoothDampAngleTakesTheShortWayAndSettles) {
    float velocity = 0;
    float angle = 350;
    for (int i = 0; i < 600; ++i) {
        const float before = angle;
        angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.3f, 1.0f / 60);
        if (i == 0) {
            EXPECT_GT(angle, before);  // rises through 360, not down through 180
        }
    }
    // 600 steps of 1/60 make ten seconds, ample for a 0.3 second smoothing time. The angle may
    // settle near 370 instead of 10, so the wrapped difference is checked.
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0.0f, 0.01f);
    float v2 = 0;
    float x = 0;
    for (int i = 0; i < 600; ++i) {
        x = Mathf::SmoothDamp(x, 5, v2, 0.2f, 1.0f / 60);
        EXPECT_LE(x, 5.0f + 1e-4f);  // never overshoots
    }
}

TEST(Vector3, Basics) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // The step of 3 is longer than the distance of 1, so the move stops at the target.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::up()), {1, 0, 3});
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
}

}  // namespace
}  // namespace fc
