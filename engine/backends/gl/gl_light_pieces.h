#pragma once
// Cuts a large flat box (a road, a pavement, the town's ground) on the ground
// plane into a few rectangles, so that only the rectangles a point light can
// reach are drawn with the point-light shading and the rest, most of the box
// as a rule, with the plainer program. The box is laid over square cells of
// about pieceSize metres; a cell a light's reach touches is lit. Each row of
// cells becomes runs of lit and unlit cells, and rows laid out alike (the many
// with nothing lit, as a rule) share their pieces. GL-free, private to the backend.
//   std::vector<gl::GroundPiece> pieces;
//   gl::CutByLights(lo, hi, lights, 12.0f, pieces);   // lo, hi: the box's corners on x and z
//   for (const gl::GroundPiece& p : pieces) draw p.lo..p.hi with p.lit ? lights : none;
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backends/gl/gl_light_grid.h"
#include "engine/core/math.h"

namespace fc::gl {

struct GroundPiece {
    Vector2 lo, hi;  // corners on the ground: x, z
    bool lit = false;
};

// Appends the pieces of the rectangle lo..hi (x, z) to `out`: together they
// cover it exactly, side by side, and every point a light reaches lies in a lit one.
inline void CutByLights(Vector2 lo, Vector2 hi, const std::vector<LightGrid::Light>& lights, float pieceSize,
                        std::vector<GroundPiece>& out) {
    const float w = hi.x - lo.x, d = hi.y - lo.y;
    const int nx = std::clamp(static_cast<int>(std::ceil(w / pieceSize)), 1, 256);
    const int nz = std::clamp(static_cast<int>(std::ceil(d / pieceSize)), 1, 256);
    const float cx = w / static_cast<float>(nx), cz = d / static_cast<float>(nz);
    // Cell edges worked out one way only, so neighbouring pieces share their edge exactly.
    const auto edgeX = [&](int i) { return i == nx ? hi.x : lo.x + cx * static_cast<float>(i); };
    const auto edgeZ = [&](int j) { return j == nz ? hi.y : lo.y + cz * static_cast<float>(j); };
    std::vector<bool> lit(static_cast<size_t>(nx * nz), false);
    for (const LightGrid::Light& l : lights) {
        const float r = l.range;
        if (l.position.x + r < lo.x || l.position.x - r > hi.x || l.position.z + r < lo.y || l.position.z - r > hi.y)
            continue;
        const auto cell = [](float v, float origin, float size, int n) {
            return std::clamp(static_cast<int>(std::floor((v - origin) / size)), 0, n - 1);
        };
        const int x0 = cell(l.position.x - r, lo.x, cx, nx), x1 = cell(l.position.x + r, lo.x, cx, nx);
        const int z0 = cell(l.position.z - r, lo.y, cz, nz), z1 = cell(l.position.z + r, lo.y, cz, nz);
        for (int j = z0; j <= z1; ++j)
            for (int i = x0; i <= x1; ++i) {
                // The cell's nearest point to the light, on the ground plane (conservative in height).
                const float px = std::clamp(l.position.x, edgeX(i), edgeX(i + 1)) - l.position.x;
                const float pz = std::clamp(l.position.z, edgeZ(j), edgeZ(j + 1)) - l.position.z;
                if (px * px + pz * pz <= r * r) lit[static_cast<size_t>(j * nx + i)] = true;
            }
    }
    // Each row as runs of lit and unlit cells; a row laid out as the one before it lengthens that row's pieces.
    const size_t first = out.size();
    size_t previous = first;  // where the row before began in `out`
    for (int j = 0; j < nz; ++j) {
        const auto row = lit.begin() + j * nx;
        const bool same = j > 0 && std::equal(row, row + nx, row - nx);
        if (same) {
            for (size_t k = previous; k < out.size(); ++k) out[k].hi.y = edgeZ(j + 1);
            continue;
        }
        previous = out.size();
        for (int i = 0; i < nx;) {
            int end = i + 1;
            while (end < nx && row[end] == row[i]) ++end;
            out.push_back({{edgeX(i), edgeZ(j)}, {edgeX(end), edgeZ(j + 1)}, static_cast<bool>(row[i])});
            i = end;
        }
    }
}

}  // namespace fc::gl
