#pragma once
// Shows b1 and b2 exactly while g1 is active or the renderer of g2 is
// enabled (a button that follows a model drawn or hidden by someone else).
#include "engine/scene/component.h"

namespace firecity {

class OnOffReBtn : public fc::Component {
public:
    fc::Ref<fc::GameObject> g1, g2, b1, b2;

    void Update() override;
};

}  // namespace firecity
