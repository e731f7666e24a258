#pragma once
// The player's aim sensor: a trigger around the body that keeps a list of the
// bots and traffic cars near it. The player's ray weapons turn their shots
// toward the nearest live one (Weapon::closedobj). Put its trigger on the
// ignore-raycast layer so shots pass through it.
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

class aim : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> enemy;
    bool haveone = false;

    void OnTriggerEnter(fc::Collider& other) override;
    void OnTriggerExit(fc::Collider& other) override;
};

}  // namespace firecity
