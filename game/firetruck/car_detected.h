#pragma once
// A marker under the name "Car_detected": its fields are set in the scene and
// its steps do nothing. The vehicle's damage ignores objects of that name.
#include "engine/scene/component.h"

namespace firecity {

class Control;

class Car_detected : public fc::Component {
public:
    fc::Ref<fc::GameObject> ugon;
    int i = 0;
    fc::Ref<Control> control;
};

}  // namespace firecity
