#pragma once
// A splash where the water meets the shore: the water ("Water") or a traffic
// car ("Car_player1") entering its trigger throws up "Blood_man" just above it.
// Put it on a trigger along the lake's shore.
#include "engine/scene/component.h"

namespace firecity {

class Control;

class Death_player : public fc::Component {
public:
    fc::Ref<Control> control;        // kept for the scene's sake
    fc::Ref<fc::GameObject> player;  // likewise

    void OnTriggerEnter(fc::Collider& other) override;
};

}  // namespace firecity
