#pragma once
// Turns the on-foot view by dragging a finger: horizontal drags turn the yaw
// object trX, vertical drags tilt the pitch object trY. It follows the finger
// that began the drag, measured from where it touched down and scaled by the
// screen, so a drag across the whole width turns by sensitivityX degrees.
// SetOn switches it (on while the player is on foot).
//
// Touches that begin on an on-screen control (the walk joystick, the fire
// button) are left to that control. Beside the finger, the look axes
// "Mouse X" and "Mouse Y" (a captured mouse, a pad's right stick, the
// autopilot) turn the view by lookSpeed degrees per unit.
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"

namespace fc {
class Text;
}

namespace firecity {

class MouseLook : public fc::Component {
public:
    enum class RotationAxes : int { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f, maximumX = 360.0f;
    float minimumY = -60.0f, maximumY = 60.0f;
    fc::Vector2 mOld, mNew, mDv;
    bool onMouse = false;
    float sizeW = 0.0f, sizeH = 0.0f;
    float oldXr = 0.0f, oldYr = 0.0f;
    fc::Touch tch;
    int fingerID = 0;
    bool isOn = false;
    fc::Ref<fc::Text> tt;
    fc::Ref<fc::Transform> trX;
    fc::Ref<fc::Transform> trY;
    float oldRy = 0.0f;

    // Degrees per unit of the look axes each frame; the pitch they give stays within
    // minimumY..maximumY so a pad or mouse cannot turn the view upside down.
    float lookSpeed = 3.0f;
    static constexpr const char* kLookX = "Mouse X";
    static constexpr const char* kLookY = "Mouse Y";

    void SetOn(bool on);

    void Start() override;
    void Update() override;

private:
    bool OnControl(const fc::Touch& touch) const;
    void LookAxes();
};

}  // namespace firecity
