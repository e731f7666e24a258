/*
 * Draws the dial, needle, gear and speed from the VehicleControl on the same object, after
 * checking that the player is driving this vehicle. The gear and angle it last drew stay in gearst
 * and thisAngle.
 */
#include "game/city/vehicle_gui.h"

#include <string>

#include "engine/ui/gui.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"
#include "game/firetruck/vehicle_control.h"

namespace firecity {

float VehicleGUI::NeedleAngle(float motorRPM) {
    // At 0 rpm this gives -175; at 5300 rpm, 265 - 175 = 90, the upper stop.
    return fc::Mathf::Clamp(motorRPM / 20.0f - 175.0f, -180.0f, 90.0f);
}

void VehicleGUI::OnGUI() {
    if (!control || !cameras || control->name_car != cameras->name_car) return;
    if (!control->by_auto_btn || !control->by_auto_btn->activeSelf()) return;
    const VehicleControl* drive = GetComponent<VehicleControl>();
    if (drive == nullptr) return;

    fc::GUI::setSkin(GUISkin);
    gearst = drive->currentGear;
    thisAngle = NeedleAngle(drive->motorRPM);

    fc::GUI::BeginGroup({0, 0, 800, 600});
    if (tachoMeter) fc::GUI::DrawTexture({16, 16, 250, 250}, tachoMeter);
    // The matrix is saved and put back so that only the needle turns, not the labels after it.
    const fc::GuiMatrix before = fc::GUI::matrix();
    // The pivot is the middle of the dial: 16 + 250 / 2 = 141.
    fc::GUIUtility::RotateAroundPivot(thisAngle, {141, 141});
    if (arrowObject) arrowObject->setLocalEulerAngles({20, 0, 185 - thisAngle});
    if (arrow) fc::GUI::DrawTexture({16, 16, 250, 250}, arrow);
    fc::GUI::setMatrix(before);

    const float speed = drive->speed;
    const fc::Rect gearRect{175, 175, 250, 250};
    // Above speed 1, a gear of zero or less shows as R.
    if (gearst > 0 && speed > 1) {
        fc::GUI::setColor(fc::Color::green());
        fc::GUI::Label(gearRect, std::to_string(gearst));
    } else if (speed > 1) {
        fc::GUI::setColor(fc::Color::red());
        fc::GUI::Label(gearRect, "R");
    } else {
        fc::GUI::Label(gearRect, "N");
    }
    fc::GUI::setColor(fc::Color::yellow());
    fc::GUI::Label({110, 120, 100, 30}, std::to_string(static_cast<int>(speed)) + " KM/H");
    fc::GUI::EndGroup();
}

}  // namespace firecity
