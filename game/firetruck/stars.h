#pragma once
// The wanted level on the driving HUD: a row of star objects, star i shown
// while the driving controller's wanted level is above i. It looks twice a
// second (frames whose count modulo 30 is 1), not every frame.
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

class Control;

class stars : public fc::Component {
public:
    fc::Ref<Control> cc;  // found at start
    std::vector<fc::Ref<fc::GameObject>> star;

    void Start() override;
    void Update() override;
};

}  // namespace firecity
