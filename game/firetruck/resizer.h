#pragma once
// Keeps a row of 3D buttons at the same relative horizontal place on screens
// of any aspect ratio: x is scaled by how much wider the screen is than the
// ratio the buttons were laid out for.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class Resizer : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> btn;
    float w = 4.0f;
    float h = 3.0f;
    float k = 1.0f;
    std::vector<fc::Vector3> vbtn;  // each button's position as laid out
    float cw = 0.0f;
    float ch = 0.0f;
    float ck = 0.0f;

    void ResizeGUI();

    void Awake() override;
    void Update() override;
};

}  // namespace firecity
