/*
 * Works in two states kept in onMouse. With no finger held, Update looks for a new touch or reads
 * the look axes; with one held, it sets both angles afresh from those stored at touch-down. The
 * drag ends once that finger is missing from the touch list.
 */
#include "game/combat/mouse_look.h"

#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"

namespace firecity {

void MouseLook::SetOn(bool on) {
    isOn = on;
    mDv = {0, 0};
    onMouse = false;
}

void MouseLook::Start() {
    sizeW = static_cast<float>(fc::Screen::width());
    sizeH = static_cast<float>(fc::Screen::height());
}

bool MouseLook::OnControl(const fc::Touch& touch) const {
    fc::EventSystem* events = fc::World::Get().FindSystem<fc::EventSystem>();
    return events != nullptr && events->Raycast(touch.position) != nullptr;
}

void MouseLook::Update() {
    if (!isOn || !trX || !trY) return;
    const auto& touches = fc::Input::touches();
    if (!onMouse) {
        for (const fc::Touch& t : touches) {
            // Each qualifying touch overwrites the last, so of several fingers landing in one
            // frame the last listed is followed.
            if (t.phase != fc::TouchPhase::Began || OnControl(t)) continue;
            mOld = t.position;
            onMouse = true;
            oldXr = trX->localEulerAngles().y;
            oldYr = trY->localEulerAngles().x;
            fingerID = t.fingerId;
        }
        if (!onMouse) LookAxes();
        return;
    }
    bool found = false;
    for (const fc::Touch& t : touches) {
        if (t.fingerId != fingerID) continue;
        found = true;
        mNew = t.position;
        const float w = sizeW > 0.0f ? sizeW : 1.0f;
        const float h = sizeH > 0.0f ? sizeH : 1.0f;
        // On a screen 1000 wide, a drag 500 to the right gives mDv.x = -0.5, and with sensitivityX
        // 15 the yaw becomes oldXr + 7.5.
        mDv = {-(mNew.x - mOld.x) / w, (mNew.y - mOld.y) / h};
        trX->setRotation(fc::Quaternion::Euler(0, oldXr - mDv.x * sensitivityX, 0));
        trY->setLocalRotation(fc::Quaternion::Euler(oldYr - mDv.y * sensitivityY, 0, 0));
    }
    if (!found) {
        mDv = {0, 0};
        onMouse = false;
    }
}

void MouseLook::LookAxes() {
    const float x = fc::Input::GetAxis(kLookX);
    const float y = fc::Input::GetAxis(kLookY);
    if (x == 0.0f && y == 0.0f) return;
    const float yaw = trX->eulerAngles().y + x * lookSpeed;
    trX->setRotation(fc::Quaternion::Euler(0, yaw, 0));
    // DeltaAngle turns a stored 350 into -10, so the clamp sees a small upward tilt instead of
    // cutting 350 down to maximumY.
    float pitch = fc::Mathf::DeltaAngle(0.0f, trY->localEulerAngles().x) - y * lookSpeed;
    pitch = fc::Mathf::Clamp(pitch, minimumY, maximumY);
    trY->setLocalRotation(fc::Quaternion::Euler(pitch, 0, 0));
}

}  // namespace firecity
