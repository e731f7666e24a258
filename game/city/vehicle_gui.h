#pragma once
// The tachometer of the vehicle the player drives: put it on a vehicle with
// a VehicleControl. It draws only while control.name_car is this vehicle's
// identity (cameras.name_car) and the player is at the wheel (by_auto_btn
// shown): the dial with its needle (-175 degrees at rest, 90 at 5300 rpm and
// above), the gear ("R" backing up, "N" at a standstill) and the speed in
// km/h. An optional 3D needle turns with it.
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/ui/gui_style.h"

namespace firecity {

class Cameras;
class Control;

class VehicleGUI : public fc::Component {
public:
    fc::Ref<Control> control;
    fc::Ref<Cameras> cameras;
    fc::TexturePtr tachoMeter;
    fc::TexturePtr arrow;
    fc::Ref<fc::Transform> arrowObject;
    fc::GUISkin GUISkin;
    int gearst = 0;
    float thisAngle = -150.0f;

    void OnGUI() override;

    // The needle's angle for an engine speed.
    static float NeedleAngle(float motorRPM);
};

}  // namespace firecity
