#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/gl/gl_light_grid.h"

namespace fc::gl {
namespace {

bool Names(const uint8_t* cell, int light) {
    for (int k = 0; k < LightGrid::kSlots; ++k)
        if (cell[k] == light) return true;
    return false;
}

// Every point of the ground a light reaches finds that light in its own cell,
// however the lights lie: the shader would otherwise leave a hole in the light.
TEST(LightGridTest, EveryPointALightReachesNamesItInItsCell) {
    struct Case {
        std::string name;
        std::vector<LightGrid::Light> lights;
    };
    const std::vector<Case> cases = {
        {"one street lamp", {{{3.5f, 4.0f, -2.0f}, 7.0f}}},
        {"lamps along a street", {{{0, 4, 0}, 7}, {{20, 4, 0}, 7}, {{40, 4, 0}, 7}, {{60, 4, 0}, 7}}},
        {"a fire's glow among lamps", {{{10, 1, 10}, 24}, {{0, 4, 0}, 7}, {{25, 4, 12}, 9}}},
        // Far apart: the cells grow past their least size to cover them all.
        {"lamps across the whole town", {{{-240, 4, -230}, 7}, {{235, 4, 228}, 7}, {{0, 4, 5}, 12}}},
        {"a light on a cell's corner", {{{6.0f, 4.0f, 6.0f}, 3.0f}, {{0, 4, 0}, 0.5f}}},
    };
    for (const Case& c : cases) {
        LightGrid grid;
        grid.Build(c.lights);
        ASSERT_FALSE(grid.empty) << c.name;
        for (size_t i = 0; i < c.lights.size(); ++i) {
            const LightGrid::Light& l = c.lights[i];
            int checked = 0;
            for (float dz = -l.range; dz <= l.range; dz += l.range / 20.0f)
                for (float dx = -l.range; dx <= l.range; dx += l.range / 20.0f) {
                    if (dx * dx + dz * dz >= l.range * l.range) continue;
                    ++checked;
                    ASSERT_TRUE(Names(grid.CellAt(l.position.x + dx, l.position.z + dz), static_cast<int>(i)))
                        << c.name << ": light " << i << " missing at offset " << dx << ", " << dz;
                }
            EXPECT_GT(checked, 100) << c.name;
        }
    }
}

// Five lights over one spot: the cell keeps the first four (the nearest to the
// eye, as they come), and a cell no light reaches names none.
TEST(LightGridTest, ACellKeepsTheFirstFourAndAnUnlitCellNone) {
    std::vector<LightGrid::Light> lights;
    for (int i = 0; i < 5; ++i) lights.push_back({{static_cast<float>(i) * 0.5f, 4.0f, 0.0f}, 8.0f});
    lights.push_back({{200.0f, 4.0f, 0.0f}, 8.0f});
    LightGrid grid;
    grid.Build(lights);
    const uint8_t* crowded = grid.CellAt(1.0f, 0.0f);
    for (int k = 0; k < LightGrid::kSlots; ++k) EXPECT_EQ(crowded[k], k);
    const uint8_t* between = grid.CellAt(100.0f, 0.0f);
    for (int k = 0; k < LightGrid::kSlots; ++k) EXPECT_EQ(between[k], LightGrid::kNone);
}

TEST(LightGridTest, NoLightsLeaveTheGridEmpty) {
    LightGrid grid;
    grid.Build({{{0, 4, 0}, 7}});
    grid.Build({});
    EXPECT_TRUE(grid.empty);
    for (const uint8_t v : grid.cells) ASSERT_EQ(v, LightGrid::kNone);
}

}  // namespace
}  // namespace fc::gl
