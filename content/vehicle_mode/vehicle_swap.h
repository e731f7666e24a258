#pragma once
// Taking the wheel of the town car parked beside the line, and back to the
// train: Toggle hands the driving controller's identity (name_car) to the
// other vehicle, so the train only listens while it is the one driven; the
// car's wheel, nitro and controller scripts run only while it is driven (they
// read the axes directly), and the camera rides with whichever is driven. The
// steering pads show only in the car.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {
class Text;
}

namespace firecity {
class Cameras;
class Control;
}  // namespace firecity

namespace firecity::content {

class VehicleSwap : public fc::Component {
public:
    fc::Ref<Control> control;
    fc::Ref<Cameras> train, car;
    fc::Ref<fc::Transform> camera;
    fc::Vector3 trainCameraPosition, trainCameraEuler;
    fc::Vector3 carCameraPosition{0, 4, -9}, carCameraEuler{14, 0, 0};
    std::vector<fc::Ref<fc::Component>> carScripts;  // on only while the car is driven
    fc::Ref<fc::GameObject> carPads;                 // the steering pads
    fc::Ref<fc::Text> buttonLabel;

    bool inCar() const { return inCar_; }
    void Start() override;
    void Toggle();

    static constexpr const char* kToCar = "TAKE THE CAR";
    static constexpr const char* kToTrain = "BACK TO THE TRAIN";

private:
    void Apply();
    bool inCar_ = false;
};

}  // namespace firecity::content
