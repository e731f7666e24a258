/*
 * Swaps the driving controller's vehicle while the player is on foot. Update compares `caronot`
 * with the previous frame to notice a step out, then calls Drive only when Choice differs from the
 * vehicle already set.
 */
#include "game/combat/car_picker.h"

#include "engine/kits/car_controller.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"
#include "game/firetruck/radar.h"

namespace firecity {

fc::Transform* CarPicker::Choice() const {
    fc::Transform* best = home.get();
    if (!body) return best;
    float bestDistance = reach;
    for (const auto& car : cars) {
        if (!car || !car->gameObject().activeInHierarchy()) continue;
        fc::Vector3 d = car->position() - body->position();
        // Height is ignored, so reach is measured along the ground.
        d.y = 0;
        const float distance = d.magnitude();
        // bestDistance starts at reach and shrinks: with reach 5 and cars at 4 m and 3 m, the
        // second wins. A car at exactly 5 m still counts.
        if (distance > bestDistance) continue;
        bestDistance = distance;
        best = car.get();
    }
    return best;
}

void CarPicker::Drive(fc::Transform& vehicle) {
    if (!control) return;
    control->car_transform = &vehicle;
    control->carcontroll = vehicle.GetComponent<fc::CarController>();
    // The steering scheme chosen for the fire engine steers this one too.
    if (fc::CarController* car = control->carcontroll.get()) {
        car->steeringWheelControl = Control::rulecontrol;
        car->useAccelerometerForSteering = Control::girocontrol;
    }
    // A vehicle without a Cameras component leaves name_car unchanged.
    if (auto* identity = vehicle.GetComponent<Cameras>()) control->name_car = identity->EnsureIdentity();
    if (label) label->text = &vehicle == home.get() ? homeLabel : carLabel;
    if (radar) radar->pltr = &vehicle;
}

void CarPicker::Update() {
    if (!control) return;
    const bool atTheWheel = control->caronot;
    const bool steppedOut = wasAtTheWheel_ && !atTheWheel;
    wasAtTheWheel_ = atTheWheel;
    if (atTheWheel || control->Pause) return;
    // Read before Drive can replace it, so the view change below judges the vehicle just left.
    fc::Transform* driven = control->car_transform.get();
    if (steppedOut && driven != nullptr && driven != home.get() && control->my_camera &&
        kEyeView < static_cast<int>(control->View.size()) && control->View[kEyeView]) {
        control->my_camera->target = &control->View[kEyeView]->transform();
        control->my_camera->Switch = false;
        control->cam = kEyeView;
    }
    fc::Transform* choice = Choice();
    if (choice != nullptr && choice != driven) Drive(*choice);
}

}  // namespace firecity
