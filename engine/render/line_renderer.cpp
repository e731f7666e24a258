/*
 * Puts a line's stored points into world space and boxes them for its bounds, falling back to the
 * base renderer's box when there are no points.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace fc {

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Renderer::bounds();
    Bounds b(WorldPosition(0), Vector3::zero());
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
    const float half = std::max(startWidth, endWidth) * 0.5f;
    // Widths 0.1 and 0.3 pad each side by 0.15.
    b.extents += Vector3{half, half, half};
    return b;
}

}  // namespace fc
