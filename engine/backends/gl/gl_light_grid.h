#pragma once
// The light grid of the GL backend: square cells laid over the ground, each
// naming up to four of the frame's point lights whose reach (on the ground
// plane) touches it, so the mesh shader works through the few lights of a
// fragment's own cell instead of every light. Lights come nearest first and
// each cell keeps the first four that touch it. A fragment outside the grid
// takes the nearest edge cell: no light reaches past the grid, so that cell's
// lights all fall off to nothing there. GL-free, private to the backend.
//   gl::LightGrid grid;
//   grid.Build(lights);               // positions and reaches, nearest first
//   grid.cells                        // kCells x kCells x 4 indices, kNone ends a list
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace fc::gl {

struct LightGrid {
    static constexpr int kCells = 64;        // a side
    static constexpr int kSlots = 4;         // lights a cell names at most
    static constexpr float kMinCell = 6.0f;  // metres; smaller cells would only cost more to fill
    static constexpr uint8_t kNone = 255;

    struct Light {
        Vector3 position;
        float range;
    };

    std::vector<uint8_t> cells = std::vector<uint8_t>(kCells * kCells * kSlots, kNone);
    float originX = 0.0f, originZ = 0.0f;  // the grid's corner
    float cell = kMinCell;                 // a cell's side, metres
    bool empty = true;

    // At most 255 lights are taken (the rest are left out).
    void Build(const std::vector<Light>& lights) {
        std::fill(cells.begin(), cells.end(), kNone);
        const size_t n = std::min<size_t>(lights.size(), kNone);
        empty = n == 0;
        if (empty) return;
        float maxX = -Mathf::Infinity, maxZ = -Mathf::Infinity;
        originX = originZ = Mathf::Infinity;
        for (size_t i = 0; i < n; ++i) {
            const Light& l = lights[i];
            originX = std::min(originX, l.position.x - l.range);
            originZ = std::min(originZ, l.position.z - l.range);
            maxX = std::max(maxX, l.position.x + l.range);
            maxZ = std::max(maxZ, l.position.z + l.range);
        }
        cell = std::max(kMinCell, std::max(maxX - originX, maxZ - originZ) / static_cast<float>(kCells));
        const auto index = [this](float v, float origin) {
            return std::clamp(static_cast<int>(std::floor((v - origin) / cell)), 0, kCells - 1);
        };
        for (size_t i = 0; i < n; ++i) {
            const Light& l = lights[i];
            const int x0 = index(l.position.x - l.range, originX), x1 = index(l.position.x + l.range, originX);
            const int z0 = index(l.position.z - l.range, originZ), z1 = index(l.position.z + l.range, originZ);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    // The cell's nearest point to the light.
                    const float cx = std::clamp(l.position.x, originX + static_cast<float>(x) * cell,
                                                originX + static_cast<float>(x + 1) * cell);
                    const float cz = std::clamp(l.position.z, originZ + static_cast<float>(z) * cell,
                                                originZ + static_cast<float>(z + 1) * cell);
                    const float dx = cx - l.position.x, dz = cz - l.position.z;
                    if (dx * dx + dz * dz > l.range * l.range) continue;
                    uint8_t* slots = &cells[static_cast<size_t>((z * kCells + x) * kSlots)];
                    for (int k = 0; k < kSlots; ++k)
                        if (slots[k] == kNone) {
                            slots[k] = static_cast<uint8_t>(i);
                            break;
                        }
                }
        }
    }

    // The cell a ground point falls in, as the shader finds it (outside: the nearest edge cell).
    const uint8_t* CellAt(float x, float z) const {
        const auto index = [this](float v, float origin) {
            return std::clamp(static_cast<int>((v - origin) / cell), 0, kCells - 1);
        };
        return &cells[static_cast<size_t>((index(z, originZ) * kCells + index(x, originX)) * kSlots)];
    }
};

}  // namespace fc::gl
