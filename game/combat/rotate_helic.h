#pragma once
// A helicopter's rotor: it turns `speed` degrees about its own vertical axis
// every frame (12 from the start; a tail rotor is the same part laid on its side).
#include "engine/scene/component.h"

namespace firecity {

class rotateHelic : public fc::Component {
public:
    float speed = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace firecity
