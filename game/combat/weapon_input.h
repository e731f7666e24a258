#pragma once
// The controls of the armed body, read from named buttons so that keys, a
// pad, on-screen buttons and the autopilot all feed them:
//
//   "Fire1" held        fire the current weapon (the on-screen FIRE pad holds SetTouchFire)
//   "Weapon1".."Weapon7" that weapon; the mouse wheel and "NextWeapon" step through them
//   "Reload"            reload now, when the magazine is not full and a spare is left
//   "Grenade"           one shell from the grenade launcher, whatever weapon is in hand
//
// Nothing happens while the player character is not playing or the game is paused.
#include <map>
#include <string>

#include "engine/scene/component.h"

namespace fc {
class Text;
}

namespace firecity {

class PlayerController;
class WeaponController;

class WeaponInput : public fc::Component {
public:
    fc::Ref<WeaponController> holder;
    fc::Ref<PlayerController> character;
    int grenadeSlot = 6;
    fc::Ref<fc::Text> nameText;  // the name of the weapon in hand

    static constexpr const char* kFire = "Fire1";
    static constexpr const char* kReload = "Reload";
    static constexpr const char* kGrenade = "Grenade";
    static constexpr const char* kNextWeapon = "NextWeapon";
    // "Weapon1" .. "Weapon7".
    static std::string WeaponButton(int slot) { return "Weapon" + std::to_string(slot + 1); }

    void SetTouchFire(bool held) { touchFire_ = held; }
    void Select(int slot);
    void Step(int by);  // the next (+1) or previous (-1) weapon
    bool Reload();
    bool ThrowGrenade();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowName() const;
    bool Pressed(const std::string& button);
    bool touchFire_ = false;
    std::map<std::string, bool> held_;  // each button as this step last saw it
};

}  // namespace firecity
