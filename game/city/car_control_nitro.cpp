/*
 * Switches the car between two torques and keeps the reserve that limits the higher one. Update
 * passes on the torque chosen last frame, then chooses the next, and reads the key last, so a
 * press changes the choice one frame later and reaches the car the frame after that.
 */
#include "game/city/car_control_nitro.h"

#include <sstream>
#include <string>

#include "engine/input/input.h"
#include "engine/kits/car_controle_script.h"
#include "engine/ui/gui.h"

namespace firecity {

namespace {

// A float as a plain decimal: whole numbers without a point, others as short as they read.
std::string Decimal(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

fc::CarControleScript* CarControlNitro::Car() const {
    return GetComponent<fc::CarControleScript>();
}

void CarControlNitro::Update() {
    if (fc::CarControleScript* car = Car()) car->maxTorque = currentTorque;
    carTorque = static_cast<int>(currentTorque);
    if (nitro) {
        currentTorque = static_cast<float>(maxNitroAccelaration);
        nitroVolume -= 1;
    } else {
        currentTorque = static_cast<float>(maxTorque);
        nitroVolume += 1;
    }
    // With Z held on an empty reserve, each frame takes it to -1, back to 0, and restores
    // maxTorque; refilling waits until the key is released.
    if (nitroVolume <= 0) {
        nitro = false;
        nitroVolume = 0;
        currentTorque = static_cast<float>(maxTorque);
    }
    if (nitroVolume > static_cast<float>(maxNitrovolume)) nitroVolume = static_cast<float>(maxNitrovolume);
    nitro = fc::Input::GetKey(fc::KeyCode::Z);
}

void CarControlNitro::OnGUI() {
    fc::GUI::setSkin(guiSkin);
    fc::GUI::Label({100, 50, 300, 100}, "Current torque : " + Decimal(currentTorque));
    fc::GUI::Label({100, 80, 300, 100}, "Nitro Volume : " + Decimal(nitroVolume));
}

}  // namespace firecity
