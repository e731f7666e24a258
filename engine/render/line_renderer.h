#pragma once
// A polyline with a width, drawn as a camera-facing strip (aim lines, arrows).
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace fc {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    void SetPosition(int index, Vector3 p) {
        if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3::zero();
    }
    void SetPositions(std::vector<Vector3> ps) { positions = std::move(ps); }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }
    // The point i in world space, whichever space the positions are kept in.
    Vector3 WorldPosition(int index) const;

    Bounds bounds() const override;
};

}  // namespace fc
