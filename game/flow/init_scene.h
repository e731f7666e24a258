#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "game/flow/location_data.h"

namespace firecity {

// Builds the location chosen in the main menu when the game scene is created.
class InitScene : public fc::Component {
public:
    int location = 0;
    std::vector<LocationData> locationData;

    void Awake() override;
};

}  // namespace firecity
