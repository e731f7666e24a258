/*
 * Turns the two walking axes into a level velocity once a frame and passes it to the
 * CharacterController. The same update decides whether to ask for the cursor, so it is let go even
 * on frames that move nothing. Disabling and the stop message let it go at once, without waiting
 * for another update.
 */
#include "engine/kits/first_person_controller.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/platform/cursor.h"
#include "engine/scene/transform.h"

namespace fc {

void FirstPersonController::RequestCursor(bool capture) const {
    if (lockCursor) Cursor::SetLocked(capture);
}

void FirstPersonController::Update() {
    // Cleared first, so that each early return below leaves desiredVelocity() at zero.
    desired_ = {};
    const bool running = Time::timeScale() > 0.0f;
    RequestCursor(isActive && running);
    if (!isActive || !running) return;
    auto* body = GetComponent<CharacterController>();
    if (body == nullptr) return;

    // Only the heading's yaw counts: looking up does not make the body climb.
    const Transform& basis = heading ? *heading : transform();
    Vector3 forward = basis.forward();
    forward.y = 0;
    // A heading that points straight up or down flattens to nothing, hence the fallback.
    forward = forward.sqrMagnitude() > 0.0f ? forward.normalized() : Vector3::forward();
    const Vector3 right = Vector3::Cross(Vector3::up(), forward);

    Vector3 move = right * Input::GetAxis(strafeAxis) + forward * Input::GetAxis(forwardAxis);
    // Both axes at 1 give length 1.41, cut to 1; a half-pushed stick stays slower.
    if (move.sqrMagnitude() > 1.0f) move = move.normalized();
    desired_ = move * (Input::GetButton(runButton) ? runSpeed : walkSpeed);
    body->SimpleMove(desired_);
}

void FirstPersonController::OnDisable() {
    RequestCursor(false);
}

bool FirstPersonController::OnMessage(std::string_view message, const MessageArg&) {
    if (message != "StopController") return false;
    isActive = false;
    RequestCursor(false);
    return true;
}

}  // namespace fc
