#pragma once
// Put once in the first menu: keeps the screen awake for the rest of the run
// and survives every scene load.
#include "engine/scene/component.h"

namespace firecity {

class ON : public fc::Component {
public:
    void Start() override;
};

}  // namespace firecity
