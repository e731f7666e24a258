#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/gl/gl_culling.h"

namespace fc::gl {
namespace {

// The squares of the sun's map copied back each frame must hold every texel a
// moving caster drew into, or its shadow of the frame before stays behind.
TEST(TexelsCoveredTest, TheRectangleHoldsEveryTexelTheBoxCovers) {
    constexpr int kSize = 100;
    // Looking down the z axis at a 20 m square: five texels a metre.
    const Matrix4x4 view = Matrix4x4::Ortho(-10, 10, -10, 10, 1, 100);
    struct Case {
        std::string name;
        Bounds box;
        bool empty;
    };
    const std::vector<Case> cases = {
        {"a car in the middle", Bounds({0.3f, -1.2f, -20}, {4, 2, 1.8f}), false},
        {"a box on a texel's edge", Bounds({1.0f, 1.0f, -20}, {0.4f, 0.4f, 0.4f}), false},
        {"a box past the map's edge", Bounds({9.5f, -9.8f, -20}, {3, 3, 3}), false},
        {"a box off the map", Bounds({40, 0, -20}, {2, 2, 2}), true},
    };
    for (const Case& c : cases) {
        const TexelRect r = TexelsCovered(view, c.box, kSize);
        EXPECT_GE(r.x0, 0) << c.name;
        EXPECT_GE(r.y0, 0) << c.name;
        EXPECT_LE(r.x1, kSize) << c.name;
        EXPECT_LE(r.y1, kSize) << c.name;
        if (c.empty) {
            EXPECT_TRUE(r.x0 >= r.x1 || r.y0 >= r.y1) << c.name;
            continue;
        }
        const Vector3 lo = c.box.min(), hi = c.box.max();
        int covered = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The texel's centre in metres on the view's plane.
                const float mx = (static_cast<float>(x) + 0.5f) / kSize * 20.0f - 10.0f;
                const float my = (static_cast<float>(y) + 0.5f) / kSize * 20.0f - 10.0f;
                if (mx < lo.x || mx > hi.x || my < lo.y || my > hi.y) continue;
                ++covered;
                ASSERT_TRUE(x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) << c.name << " texel " << x << ", " << y;
            }
        EXPECT_GT(covered, 0) << c.name;
        // And not much more than the box: a texel or two each side.
        const float most = ((hi.x - lo.x) * 5 + 4) * ((hi.y - lo.y) * 5 + 4);
        EXPECT_LE(static_cast<float>((r.x1 - r.x0) * (r.y1 - r.y0)), most) << c.name;
    }
}

}  // namespace
}  // namespace fc::gl
