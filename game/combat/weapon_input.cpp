/*
 * Turns named buttons, the mouse wheel and the touch pad into calls on the weapon holder, once per
 * frame. Fire is passed on as a held state, while the other buttons go through Pressed and act
 * once per press. Weapon changes end in Select, which refreshes the display. The holder keeps its
 * fire flag until told otherwise, so the flag is cleared when play stops or the component is
 * disabled.
 */
#include "game/combat/weapon_input.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/combat/player_controller.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"

namespace firecity {

void WeaponInput::Select(int slot) {
    if (!holder || holder->At(slot) == nullptr) return;
    holder->ChangeWeaponTo(slot);
    if (character) character->UpdateWeaponGUI();
    ShowName();
}

void WeaponInput::ShowName() const {
    const Weapon* w = holder ? holder->Current() : nullptr;
    if (nameText && w != nullptr) nameText->text = w->weaponName;
}

void WeaponInput::Start() {
    ShowName();
}

void WeaponInput::Step(int by) {
    if (!holder || holder->weapons.empty()) return;
    const int count = static_cast<int>(holder->weapons.size());
    // Adding count before the second remainder keeps the slot from going negative: with 7 weapons,
    // stepping -1 from slot 0 gives (-1 + 7) % 7 = 6.
    Select(((holder->currentWeaponId + by) % count + count) % count);
}

bool WeaponInput::Reload() {
    Weapon* w = holder ? holder->Current() : nullptr;
    if (w == nullptr || w->recharging || !w->canFire || w->bulletsMag < 1 || w->bulletsInMag >= w->bulletsMagSize)
        return false;
    w->StartCoroutine(w->WeaponRecharge());
    return true;
}

bool WeaponInput::ThrowGrenade() {
    Weapon* launcher = holder ? holder->At(grenadeSlot) : nullptr;
    if (launcher == nullptr || !launcher->canFire) return false;
    // Fired from the belt: the launcher need not be the weapon in hand.
    const bool inHand = launcher->isActive;
    // The launcher is marked active just for this call and then gets its old state back, so the
    // weapon in hand stays selected.
    launcher->isActive = true;
    launcher->Fire();
    launcher->isActive = inHand;
    return true;
}

void WeaponInput::Update() {
    const bool playing = (!character || character->isActive) && fc::Time::timeScale() > 0.0f;
    if (!playing) {
        if (holder) holder->SetFire(false);
        return;
    }
    if (holder) holder->SetFire(touchFire_ || fc::Input::GetButton(kFire));
    for (int slot = 0; slot < WeaponController::kPlayerSlots; ++slot)
        if (Pressed(WeaponButton(slot))) Select(slot);
    const float wheel = fc::Input::mouseScrollDelta().y;
    if (wheel != 0.0f) Step(wheel < 0.0f ? 1 : -1);
    if (Pressed(kNextWeapon)) Step(1);
    if (Pressed(kReload)) Reload();
    if (Pressed(kGrenade)) ThrowGrenade();
}

bool WeaponInput::Pressed(const std::string& button) {
    // Its own edge: a feeder that sets the button after this step in a frame is still seen next frame.
    const bool down = fc::Input::GetButton(button);
    // A button not seen before starts as false, so one already down at its first reading counts as
    // a press.
    bool& was = held_[button];
    const bool pressed = down && !was;
    was = down;
    return pressed;
}

void WeaponInput::OnDisable() {
    touchFire_ = false;
    held_.clear();
    if (holder) holder->SetFire(false);
}

}  // namespace firecity
