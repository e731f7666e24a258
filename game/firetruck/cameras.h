#pragma once
// A vehicle's identity: a random text drawn once when the vehicle starts,
// compared by the damage and drive code to tell the player's vehicle apart.
#include <string>

#include "engine/scene/component.h"

namespace firecity {

class Cameras : public fc::Component {
public:
    fc::Ref<fc::GameObject> View;
    fc::Ref<fc::GameObject> car_body;
    fc::Ref<fc::GameObject> car_salon;
    std::string name_car;

    // The identity, drawn on first use; the driving controller copies the
    // player's vehicle's identity through this before the vehicle has started.
    const std::string& EnsureIdentity();

    void Start() override;

private:
    bool drawn_ = false;
};

}  // namespace firecity
