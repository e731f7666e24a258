#pragma once
#include <string>

#include "content/names.h"
#include "engine/scene/component.h"

namespace firecity::content {

// Marks where the player's vehicle starts in a location; at creation it moves
// the object named by `target` there (the game scene is built before the
// location it loads).
class SpawnPoint : public fc::Component {
public:
    std::string target = Names::CarPlayer;
    void Awake() override;
};

}  // namespace firecity::content
