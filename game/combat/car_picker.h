#pragma once
// Which vehicle GET IN takes. While the player is on foot, the nearest of the
// player's other vehicles (the delivery van) within reach of the body becomes
// the driving controller's vehicle; out of reach of them all, the fire engine
// is again. It hands over the vehicle, its controller and its identity
// (Control::name_car), so getting in and out, the chase camera, the pedals,
// the vehicle's health bar, the radar and the seat all follow the vehicle driven. A GET
// IN pressed far from every vehicle still takes the fire engine.
//
// Stepping out of another vehicle than the fire engine looks through the
// firefighter's own eyes (View 6): the view behind the roof nozzle belongs to
// the engine, which may stand far away.
//
// The word beside the health bar under the clock (label) names the vehicle
// the bar is for: homeLabel for the fire engine, carLabel for the others.
//
// Put it on its own object with the body, the fire engine and the others set.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace fc {
class Text;
}

namespace firecity {

class Control;
class Radar;

class CarPicker : public fc::Component {
public:
    fc::Ref<Control> control;
    fc::Ref<fc::Transform> body;
    fc::Ref<fc::Transform> home;               // the fire engine
    std::vector<fc::Ref<fc::Transform>> cars;  // the other vehicles the player may drive
    float reach = 5.0f;                        // m from the body to a vehicle's centre
    fc::Ref<fc::Text> label;                   // beside the health bar; may be unset
    std::string homeLabel = "ENGINE";
    std::string carLabel = "VAN";
    fc::Ref<Radar> radar;  // centred on the vehicle driven; may be unset

    static constexpr int kEyeView = 6;

    // The vehicle GET IN would take now.
    fc::Transform* Choice() const;
    // Makes a vehicle the driving controller's.
    void Drive(fc::Transform& vehicle);

    void Update() override;

private:
    bool wasAtTheWheel_ = true;
};

}  // namespace firecity
