#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/gl/gl_light_pieces.h"

namespace fc::gl {
namespace {

struct Case {
    std::string name;
    Vector2 lo, hi;
    std::vector<LightGrid::Light> lights;
    size_t mostPieces;  // what keeps the draw calls few
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a long road, the beacon on it", {-150, -5}, {150, 5}, {{{12, 3, 1}, 7}}, 9},
        {"the town's ground, the beacon in it", {-150, -150}, {150, 150}, {{{12, 3, 1}, 7}}, 14},
        {"the ground, a fire and lamps along a street",
         {-150, -150},
         {150, 150},
         {{{40, 3, -60}, 24}, {{0, 4, 0}, 7}, {{20, 4, 0}, 7}, {{40, 4, 0}, 7}},
         60},
        {"a light past the box's edge, reaching in", {0, 0}, {30, 20}, {{{-5, 2, 10}, 7}}, 12},
        {"a light on a cell's corner", {0, 0}, {40, 40}, {{{8, 1, 8}, 3}}, 12},
        {"a light far away", {0, 0}, {30, 30}, {{{100, 2, 100}, 10}}, 1},
        {"no lights", {-20, -20}, {20, 20}, {}, 1},
        {"a box narrower than a cell", {0, 0}, {2.5f, 3}, {{{1, 1, 1}, 5}}, 1},
    };
    return cases;
}

bool Reaches(const LightGrid::Light& l, float x, float z) {
    const float dx = x - l.position.x, dz = z - l.position.z;
    return dx * dx + dz * dz < l.range * l.range;
}

// The pieces tile the box: side by side, nothing left out, nothing twice (a
// gap would leave a hole in the road; an overlap shades it twice).
TEST(LightPiecesTest, PiecesCoverTheBoxExactlyOnce) {
    for (const Case& c : Cases()) {
        std::vector<GroundPiece> pieces;
        CutByLights(c.lo, c.hi, c.lights, 4.0f, pieces);
        ASSERT_FALSE(pieces.empty()) << c.name;
        EXPECT_LE(pieces.size(), c.mostPieces) << c.name;
        double area = 0;
        for (const GroundPiece& p : pieces) {
            EXPECT_LT(p.lo.x, p.hi.x) << c.name;
            EXPECT_LT(p.lo.y, p.hi.y) << c.name;
            EXPECT_GE(p.lo.x, c.lo.x) << c.name;
            EXPECT_GE(p.lo.y, c.lo.y) << c.name;
            EXPECT_LE(p.hi.x, c.hi.x) << c.name;
            EXPECT_LE(p.hi.y, c.hi.y) << c.name;
            area += static_cast<double>(p.hi.x - p.lo.x) * static_cast<double>(p.hi.y - p.lo.y);
        }
        const double box = static_cast<double>(c.hi.x - c.lo.x) * static_cast<double>(c.hi.y - c.lo.y);
        EXPECT_NEAR(area, box, box * 1e-5) << c.name;
        // Each sample point lies in exactly one piece (the box's own far edges belong to the last ones).
        for (int j = 0; j < 37; ++j)
            for (int i = 0; i < 37; ++i) {
                const float x = c.lo.x + (c.hi.x - c.lo.x) * (static_cast<float>(i) + 0.37f) / 37.0f;
                const float z = c.lo.y + (c.hi.y - c.lo.y) * (static_cast<float>(j) + 0.61f) / 37.0f;
                int in = 0;
                for (const GroundPiece& p : pieces) in += x >= p.lo.x && x < p.hi.x && z >= p.lo.y && z < p.hi.y;
                ASSERT_EQ(in, 1) << c.name << " at " << x << ", " << z;
            }
    }
}

// Wherever a light reaches, the piece there is drawn with the lights; and a
// piece drawn without them is reached by none (the point of cutting at all:
// most of the box is not lit).
TEST(LightPiecesTest, EveryPointALightReachesIsInALitPiece) {
    for (const Case& c : Cases()) {
        std::vector<GroundPiece> pieces;
        CutByLights(c.lo, c.hi, c.lights, 4.0f, pieces);
        double litArea = 0;
        for (const GroundPiece& p : pieces) {
            if (p.lit) litArea += static_cast<double>(p.hi.x - p.lo.x) * static_cast<double>(p.hi.y - p.lo.y);
            if (p.lit) continue;
            for (int j = 0; j <= 16; ++j)
                for (int i = 0; i <= 16; ++i) {
                    const float x = p.lo.x + (p.hi.x - p.lo.x) * static_cast<float>(i) / 16.0f;
                    const float z = p.lo.y + (p.hi.y - p.lo.y) * static_cast<float>(j) / 16.0f;
                    for (const LightGrid::Light& l : c.lights)
                        ASSERT_FALSE(Reaches(l, x, z)) << c.name << ": unlit piece reached at " << x << ", " << z;
                }
        }
        // The lit pieces hug the lights: no more than the squares round their reach, a cell wider each side.
        double bound = 0;
        for (const LightGrid::Light& l : c.lights) bound += std::pow(2.0 * (l.range + 4.0), 2.0);
        EXPECT_LE(litArea, bound) << c.name;
    }
}

}  // namespace
}  // namespace fc::gl
