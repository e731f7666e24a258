#pragma once
// View-frustum tests for the GL backend: the planes of a view-projection
// matrix and a box-against-planes test. Private to the backend.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/matrix4x4.h"

namespace fc::gl {

// Planes of the view frustum from a view-projection matrix (column-major), pointing inwards.
inline std::vector<float> FrustumPlanes(const Matrix4x4& m) {
    std::vector<float> planes;
    planes.reserve(24);
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2)
            for (int c = 0; c < 4; ++c) planes.push_back(m(3, c) + static_cast<float>(sign) * m(axis, c));
    return planes;
}

inline bool BoxVisible(const std::vector<float>& planes, const Bounds& b) {
    for (size_t i = 0; i < planes.size(); i += 4) {
        const float a = planes[i], bb = planes[i + 1], c = planes[i + 2], d = planes[i + 3];
        const float px = a >= 0 ? b.center.x + b.extents.x : b.center.x - b.extents.x;
        const float py = bb >= 0 ? b.center.y + b.extents.y : b.center.y - b.extents.y;
        const float pz = c >= 0 ? b.center.z + b.extents.z : b.center.z - b.extents.z;
        if (a * px + bb * py + c * pz + d < 0.0f) return false;
    }
    return true;
}

// A rectangle of a square map's texels, x0, y0 to x1, y1 (ends excluded).
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The texels of a size x size map that a box covers as an orthographic view sees
// it (its projection's corners), a texel wider each side, clamped to the map.
inline TexelRect TexelsCovered(const Matrix4x4& viewProj, const Bounds& b, int size) {
    float lo[2] = {Mathf::Infinity, Mathf::Infinity}, hi[2] = {-Mathf::Infinity, -Mathf::Infinity};
    for (int c = 0; c < 8; ++c) {
        const Vector3 corner{b.center.x + ((c & 1) != 0 ? b.extents.x : -b.extents.x),
                             b.center.y + ((c & 2) != 0 ? b.extents.y : -b.extents.y),
                             b.center.z + ((c & 4) != 0 ? b.extents.z : -b.extents.z)};
        const Vector3 p = viewProj.MultiplyPoint3x4(corner);
        const float at[2] = {p.x, p.y};
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], at[k]);
            hi[k] = std::max(hi[k], at[k]);
        }
    }
    const auto texel = [size](float ndc, float round) {
        const float t = (ndc * 0.5f + 0.5f) * static_cast<float>(size) + round;
        return std::clamp(static_cast<int>(std::floor(std::clamp(t, -1.0f, static_cast<float>(size) + 1.0f))), 0, size);
    };
    return {texel(lo[0], -1.0f), texel(lo[1], -1.0f), texel(hi[0], 2.0f), texel(hi[1], 2.0f)};
}

}  // namespace fc::gl
