#include "game/firetruck/move_player.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/kits/virtual_joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/firetruck/control.h"

namespace firecity {

namespace {
// The pitch window of the nozzle, in degrees; a pitch outside it is put back just inside.
constexpr float kMinPitch = 15.0f;
constexpr float kMaxPitch = 40.0f;
constexpr float kBackInsideLow = 15.01f;
constexpr float kBackInsideHigh = 39.9f;
// Water used per physics step of spraying.
constexpr float kWaterPerStep = 10.0f;
}  // namespace

void Move_player::WaterButton(bool fire) {
    water = fire;
    fc::Debug::Log(std::string("water = ") + (fire ? "True" : "False"));
}

void Move_player::Start() {
    if (joy1) {
        const fc::Vector3 p = joy1->transform().position();
        joystart = {p.x, p.y};
    }
    if (view) viewstart = &view->transform();
    // Once the controller has read the upgrades, the tank size bought there stands.
    if (control && !control->prefsLoaded) control->waterbarcurrent = 2000.0f;
}

void Move_player::ShowJet(bool on) const {
    if (fx_water) fx_water->SetActive(on);
}

void Move_player::FixedUpdate() {
    Control* c = control.get();
    if (c == nullptr) return;
    // At the wheel the jet is left exactly as it was.
    if (c->by_auto_btn && c->by_auto_btn->activeSelf()) return;
    (void)fc::Input::GetAxis("Horizontal");

    fc::Vector2 travel{0.0f, 0.0f};
    if (joy1) {
        // The on-screen joystick lays its knob out again when the window is resized or goes
        // fullscreen; its rest follows, so a resize never reads as a push.
        if (const auto* stick = joy1->GetComponent<fc::VirtualJoystick>()) joystart = stick->restPosition();
        const fc::Vector3 p = joy1->transform().position();
        travel = {(p.x - joystart.x) / 100.0f, (p.y - joystart.y) / 100.0f};
    }

    if (c->waterbarcurrent > 0.0f) ShowJet(water);
    if (water) {
        if (c->waterbarcurrent >= kWaterPerStep) {
            c->waterbarcurrent -= kWaterPerStep;
            ShowJet(true);
        } else {
            c->waterbarcurrent = 0.0f;
            water = false;
            ShowJet(false);
        }
    } else {
        ShowJet(false);
    }

    joy = travel;
    Aim(travel);
}

void Move_player::Aim(fc::Vector2 travel) {
    fc::Transform& nozzle = transform();
    if (travel.x == 0.0f && travel.y == 0.0f) {
        if (viewstart)
            nozzle.setRotation(fc::Quaternion::Slerp(nozzle.rotation(), viewstart->rotation(), fc::Time::deltaTime()));
        return;
    }
    const fc::Vector3 e = nozzle.eulerAngles();
    if (e.x >= kMinPitch && e.x <= kMaxPitch)
        nozzle.Rotate(fc::Vector3{travel.y, travel.x, 0.0f} * (fc::Time::deltaTime() * speedRotation));
    else if (e.x < kMinPitch)
        nozzle.setEulerAngles({kBackInsideLow, e.y, 0.0f});
    else
        nozzle.setEulerAngles({kBackInsideHigh, e.y, 0.0f});
    const fc::Vector3 after = nozzle.eulerAngles();
    nozzle.setEulerAngles({after.x, after.y, 0.0f});
}

}  // namespace firecity
