#pragma once
// A spinning, bobbing prop (a sign, a bonus): every frame it turns 1 degree
// about its own vertical axis and moves along it by a x 0.25 metres a second,
// and on frames 1, 11, 21, ... of the frame counter it turns its vertical
// direction round.
#include "engine/scene/component.h"

namespace firecity {

class rotate : public fc::Component {
public:
    static constexpr float kBobSpeed = 0.25f;  // metres a second
    static constexpr int kFlipEvery = 10;      // frames

    float a = 0.0f;
    int i = 0;

    void Start() override;
    void Update() override;
};

}  // namespace firecity
