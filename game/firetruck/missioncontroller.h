#pragma once
// The parent of a level's mission markers. While one mission runs the other
// markers are hidden; when it ends they come back.
//
//   Start      missionStart = every active descendant, itself first.
//   HideOther  mission = every active descendant now (itself first); every one
//              after the first that is not the marker entered is hidden (the
//              entered marker's own children are descendants too and hide
//              with the rest; the marker itself keeps pulsing until it goes).
//   ShowAll    every entry of missionStart after the first that still exists
//              is shown again (the marker that was played has removed itself).
//
// The player character and the delivery arrow find it through the
// MarkerGroup face when a goal is met.
#include <vector>

#include "engine/scene/component.h"
#include "game/combat/combat_links.h"

namespace firecity {

class missioncontroller : public fc::Component, public MarkerGroup {
public:
    std::vector<fc::Ref<fc::Transform>> missionStart;
    std::vector<fc::Ref<fc::Transform>> mission;

    void Start() override;
    void HideOther(fc::GameObject* target);
    void ShowAll() override;

    // This object and every active object below it, parents before children.
    std::vector<fc::Ref<fc::Transform>> ActiveDescendants() const;
};

}  // namespace firecity
