/*
 * One flag says which vehicle is driven, and Apply derives the rest from it, so Start and Toggle
 * share one path. A missing reference skips only the steps that need it.
 */
#include "content/vehicle_mode/vehicle_swap.h"

#include "engine/physics/wheel_collider.h"
#include "engine/ui/text.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"

namespace firecity::content {

void VehicleSwap::Start() {
    Apply();
}

void VehicleSwap::Toggle() {
    inCar_ = !inCar_;
    Apply();
}

void VehicleSwap::Apply() {
    Cameras* driven = inCar_ ? car.get() : train.get();
    if (control && driven != nullptr) {
        // Name and transform change together, so the control never pairs one vehicle's identity
        // with the other's position.
        control->name_car = driven->EnsureIdentity();
        control->car_transform = &driven->transform();
    }
    for (const auto& script : carScripts) {
        if (script) script->setEnabled(inCar_);
    }
    // Left alone, the car stands on its brakes.
    if (!inCar_ && car) {
        for (fc::WheelCollider* w : car->GetComponentsInChildren<fc::WheelCollider>()) {
            w->motorTorque = 0;
            w->brakeTorque = 500;
        }
    }
    if (carPads) carPads->SetActive(inCar_);
    if (buttonLabel) buttonLabel->text = inCar_ ? kToTrain : kToCar;
    if (camera && driven != nullptr) {
        // Parenting comes first because the offsets below are local to the driven vehicle.
        camera->SetParent(&driven->transform(), false);
        camera->setLocalPosition(inCar_ ? carCameraPosition : trainCameraPosition);
        camera->setLocalEulerAngles(inCar_ ? carCameraEuler : trainCameraEuler);
    }
}

}  // namespace firecity::content
