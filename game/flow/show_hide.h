#pragma once
// Keeps two menu buttons in step with a set of panels: btn1 and btn2 are shown
// exactly while any object of `menu` is active. Put it on any object of the
// menu and fill the fields; it checks every frame.
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

class ShowHide : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> menu;
    fc::Ref<fc::GameObject> btn1, btn2;
    bool b = false;
    int i = 0;

    void Update() override;
};

}  // namespace firecity
