#pragma once
// Recognises swipes on the touch screen and logs their direction.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class CamSwipe : public fc::Component {
public:
    std::vector<fc::Vector3> touchPositions;  // points of the gesture in progress
    fc::Vector3 fp;
    fc::Vector3 lp;
    fc::Vector2 dv;
    float dragDistance = 0.0f;  // minimum swipe length, pixels

    void Start() override;
    void Update() override;

private:
    void Judge();
};

}  // namespace firecity
