#pragma once
// Shows b1 and b2 exactly while g1 or g2 is active; with `invert`, exactly
// while neither is. Checked every frame.
#include "engine/scene/component.h"

namespace firecity {

class ShowHideBtn : public fc::Component {
public:
    fc::Ref<fc::GameObject> g1, g2, b1, b2;
    bool invert = false;

    void Update() override;
};

}  // namespace firecity
