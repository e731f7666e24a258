#pragma once
// Stand-in for the first-person movement script on a walking body: it moves
// the body's CharacterController along the view's heading by two virtual axes
// (strafe and walk), with gravity, faster while the run button is held. The
// view itself is turned elsewhere; `look` holds that component (the body's
// touch look), which this script only keeps a reference to.
//
// isActive switches the movement; the message "StopController" clears it for
// good (a dead or finished body no longer walks). While it is active, enabled,
// on an active object and the game runs (time scale above 0), it asks for the
// mouse cursor to be captured (lockCursor); otherwise it lets it go. It is a
// physics mover, so sensors on the body's child objects meet what they pass.
#include <string>

#include "engine/core/math.h"
#include "engine/physics/physics_mover.h"
#include "engine/scene/component.h"

namespace fc {

class CharacterController;

class FirstPersonController : public Component, public PhysicsMover {
public:
    bool isActive = true;
    float walkSpeed = 4.0f;  // metres per second
    float runSpeed = 8.0f;
    std::string strafeAxis = "Horizontal";  // the game names its own walking axes
    std::string forwardAxis = "Vertical";
    std::string runButton = "Run";
    Ref<Transform> heading;  // whose yaw sets "forward"; the body itself when unset
    Ref<Component> look;
    bool lockCursor = true;

    // The last step's intended speed, world units per second (for the tests and the autopilot).
    Vector3 desiredVelocity() const { return desired_; }

    void Update() override;
    void OnDisable() override;
    bool OnMessage(std::string_view message, const MessageArg& arg) override;

private:
    void RequestCursor(bool capture) const;
    Vector3 desired_{};
};

}  // namespace fc
