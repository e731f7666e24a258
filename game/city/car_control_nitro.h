#pragma once
// Nitro for the drivable car: while Z is held and the reserve lasts, the
// car's torque is maxNitroAccelaration instead of maxTorque. The reserve
// drains by one unit a frame while boosting and refills by one a frame up to
// maxNitrovolume otherwise. The chosen torque reaches the car's controller
// the frame after. A readout shows the torque and the reserve.
#include "engine/scene/component.h"
#include "engine/ui/gui_style.h"

namespace fc {
class CarControleScript;
}

namespace firecity {

class CarControlNitro : public fc::Component {
public:
    bool nitro = false;
    float currentTorque = 0.0f;
    int maxNitroAccelaration = 50;
    int maxTorque = 20;
    float nitroVolume = 80.0f;
    int maxNitrovolume = 100;
    int carTorque = 0;
    fc::GUISkin guiSkin;

    void Update() override;
    void OnGUI() override;

private:
    fc::CarControleScript* Car() const;
};

}  // namespace firecity
