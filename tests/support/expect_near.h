#pragma once
// Component-wise comparison of vectors with a tolerance, for test assertions.
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace fc::test {

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace fc::test
