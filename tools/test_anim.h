#pragma once
// Holds an animator's integer parameter "switch" at a value, to try its states.
#include "engine/scene/component.h"

namespace fc {
class Animator;
}

namespace firecity {

class TestAnim : public fc::Component {
public:
    fc::Ref<fc::Animator> animator;
    int value = 1;

    void Update() override;
};

// Kept for scenes that carry it; it does nothing.
class slidercolor : public fc::Component {};

}  // namespace firecity
