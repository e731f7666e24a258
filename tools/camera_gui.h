#pragma once
// The waypoint demonstration screen, on a camera: a "Next Scene" button,
// counters of nodes and walkers, and a click on the ground spawns one more
// walker where the clicked piece of ground stands.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class CameraGUI : public fc::Component {
public:
    std::string nextScene;
    int x = 0;  // nodes
    int y = 0;  // walkers
    bool stats = false;
    fc::Prefab AI;  // the walker template

    void Awake() override;
    void Update() override;
    void OnGUI() override;
};

}  // namespace firecity
