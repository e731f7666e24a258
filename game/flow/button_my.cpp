/*
 * Turns a held pointer into clicks on a scene object by casting a ray from the main camera. Each
 * frame Update reads the pointer, compares it with the last frame to find a press or a release,
 * then tests whether the ray hits this object. pressed_ carries a press across frames until the
 * release that decides it.
 */
#include "game/flow/button_my.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "game/flow/my_buttom_events.h"

namespace firecity {

ButtonMy::Pointer ButtonMy::ReadPointer() {
    Pointer p;
    const auto& touches = fc::Input::touches();
    if (!touches.empty()) {
        const fc::Touch& t = touches.front();
        p.position = t.position;
        // An ended or cancelled touch still gives its position but counts as not held, so Update
        // sees the release there.
        p.held = t.phase != fc::TouchPhase::Ended && t.phase != fc::TouchPhase::Canceled;
        return p;
    }
    const fc::Vector3 m = fc::Input::mousePosition();
    p.position = {m.x, m.y};
    p.held = fc::Input::GetMouseButton(0);
    return p;
}

bool ButtonMy::OverMe(fc::Vector2 screenPoint) const {
    const fc::Camera* cam = fc::Camera::main();
    if (cam == nullptr) return false;
    fc::RaycastHit hit;
    if (!fc::Physics::Raycast(cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), hit)) return false;
    return hit.collider != nullptr && &hit.collider->gameObject() == &gameObject();
}

void ButtonMy::Tint(fc::Color c) const {
    if (auto* r = GetComponent<fc::Renderer>()) r->material()->color = c;
}

void ButtonMy::Update() {
    const Pointer p = ReadPointer();
    // Edges from this button's own view of the pointer, so a press fed at any
    // point of a frame (a test, the autopilot) is seen once, like one from the window.
    const bool down = p.held && !wasHeld_;
    const bool released = !p.held && wasHeld_;
    wasHeld_ = p.held;
    // An idle pointer stops here, which spares this button a ray cast in that frame.
    if (!down && !p.held && !released && !pressed_) return;
    const bool over = OverMe(p.position);
    if (down && over) {
        pressed_ = true;
        Tint(fc::Color::grey());
    }
    if (over_ && !over) Tint(fc::Color::white());
    over_ = over;
    if (released) {
        // A press begun elsewhere and released here is no click, while one dragged off and back
        // still is.
        const bool click = pressed_ && over;
        pressed_ = false;
        if (!click) return;
        Tint(fc::Color::white());
        if (auto* events = fc::FindObjectOfType<MyButtomEvents>()) events->EventDown(gameObject().name());
    }
}

}  // namespace firecity
