#pragma once
// Shows the chosen vehicle's model in the vehicle-mode level: at start,
// trains[Global::TrainSelect] is shown and the other models hidden; a choice
// without a model changes nothing (the scene's own set-up stays).
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

class Selectedtrain : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> trains;

    void Start() override;
};

}  // namespace firecity
