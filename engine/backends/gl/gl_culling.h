#pragma once
// View-frustum tests for the GL backend: the planes of a view-projection
// matrix and a box-against-planes test. Private to the backend.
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

}  // namespace fc::gl
