#pragma once
// Keeps a character running: each frame its animator is told to play the
// state "MoveMove".
#include "engine/scene/component.h"

namespace firecity {

class RunForPeoples : public fc::Component {
public:
    static constexpr const char* kRun = "MoveMove";
    void Update() override;
};

}  // namespace firecity
