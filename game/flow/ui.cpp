/*
 * Turns mouse or touch input into clicks on 3D objects, using state shared in the static fields of
 * UI. ButtonPick has to be called repeatedly: a press that hits something sets Click to 1, the
 * pick that sees the release turns that into butt = 1, and the next idle mouse pick clears butt
 * and the name. Touches never set the point or the object's name; the mouse path does.
 */
#include "game/flow/ui.h"

#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace firecity {

namespace {

// The ray through a screen point from the GUI camera; no camera hits nothing.
bool Pick(const fc::Camera* cam, fc::Vector2 screenPoint, fc::RaycastHit& hit) {
    if (cam == nullptr) return false;
    const fc::Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    return fc::Physics::Raycast(ray, hit, fc::Mathf::Infinity);
}

// The end of a press: a held press becomes one click, anything else clears the pick.
void Release() {
    if (UI::Click == 1) {
        UI::butt = 1;
        UI::Click = 0;
    } else {
        UI::ClearPick();
    }
}

void PickTouches(const fc::Camera* cam) {
    for (const fc::Touch& touch : fc::Input::touches()) {
        if (touch.phase == fc::TouchPhase::Ended || touch.phase == fc::TouchPhase::Canceled) {
            Release();
            continue;
        }
        fc::RaycastHit hit;
        if (Pick(cam, touch.position, hit) && UI::Click == 0) UI::Click = 1;
    }
}

void PickMouse(const fc::Camera* cam, int u0) {
    const fc::Vector3 mouse = fc::Input::mousePosition();
    fc::RaycastHit hit;
    if (u0 != 0) {
        const bool hitSomething = Pick(cam, {mouse.x, mouse.y}, hit);
        UI::x = hitSomething ? hit.point.x : 0.0f;
        UI::y = hitSomething ? hit.point.y : 0.0f;
        return;
    }
    if (!fc::Input::GetMouseButton(0)) {
        Release();
        return;
    }
    // A miss leaves the last hit in place, so a press that slides off an object still clicks it on
    // release; sliding onto another object changes the name to that one.
    if (!Pick(cam, {mouse.x, mouse.y}, hit) || hit.transform == nullptr) return;
    const fc::Transform& picked = *hit.transform;
    UI::x = hit.point.x;
    UI::y = hit.point.y;
    UI::x1 = picked.position().x;
    UI::y1 = picked.position().y;
    UI::button = picked.gameObject().name();
    if (UI::Click == 0) UI::Click = 1;
}

}  // namespace

void UI::ButtonPick(fc::Camera* cam, int u0) {
    if (TouchPad) {
        if (u0 != 0) return;
        PickTouches(cam);
    } else {
        PickMouse(cam, u0);
    }
}

void UI::Reset() {
    ClearPick();
    Click = 0;
    x = y = 0.0f;
    x1 = y1 = 0.0f;
    TouchPad = false;
}

}  // namespace firecity
