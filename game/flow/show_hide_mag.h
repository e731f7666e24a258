#pragma once
// Shows or hides one panel on request: the menu button "mag" calls Mag(true)
// through MyButtomEvents, and a close button can call Mag(false).
#include "engine/scene/component.h"

namespace firecity {

class ShowHideMag : public fc::Component {
public:
    fc::Ref<fc::GameObject> mag;

    void Mag(bool b) {
        if (mag) mag->SetActive(b);
    }
};

}  // namespace firecity
