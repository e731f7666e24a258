#pragma once
// Which on-foot touch controls the HUD shows, so a player on foot sees the
// tools for what is at hand: the water controls (the nozzle's stick and
// WATER) while the fire engine stands within the jet's reach of a burning
// fire; the combat buttons (FIRE, GRENADE, RELOAD, WEAPON) while something
// threatens (a wanted level, a combat mission, a cop about), and whenever the
// water controls are not wanted. The walk stick and the readouts always show.
// The water controls stay active and are only drawn hidden (their pictures
// and texts off, the stick taking no touches), so their keys (the arrows push
// the knob, Space holds WATER) work wherever the engine stands; the combat
// buttons have keys of their own and are hidden outright.
// The key line under the readouts names the keys of what is shown.
//
//   auto* shown = gameController.gameObject().AddComponent<OnFootControls>();
//   shown->control = &control;
//   shown->gc = &gameController;
//   shown->engine = &fireEngine.transform();
//   shown->water = waterGroup;      // holding the stick and WATER
//   shown->combat = fireButtons;    // a group
//   shown->keys = keyLine;
//   shown->keyLines = {"... water keys ...", "... combat keys ...", "... both ..."};
//
// It decides every frame, on foot or not, so the controls are already right
// on the frame the player steps out; put it on an object that stays active.
#include <string>

#include "engine/scene/component.h"

namespace fc {
class Text;
}

namespace firecity {

class Control;
class GameController;

class OnFootControls : public fc::Component {
public:
    // Metres from the fire engine to a burning site within which the jet is worth aiming: the
    // nozzle throws its water about this far, and a driver parks much nearer.
    static constexpr float kFireReach = 35.0f;

    fc::Ref<Control> control;
    fc::Ref<GameController> gc;
    fc::Ref<fc::Transform> engine;  // the fire engine, whose roof carries the nozzle
    fc::Ref<fc::GameObject> water;
    fc::Ref<fc::GameObject> combat;
    fc::Ref<fc::Text> keys;
    struct KeyLines {
        std::string water, combat, both;
    } keyLines;

    // The rule, for the moment it is asked.
    bool FireInReach() const;
    bool Threatened() const;
    bool waterShown() const { return water_; }
    bool combatShown() const { return combat_; }

    void Start() override;
    void Update() override;

private:
    void Show();
    bool water_ = false;
    bool combat_ = false;
    bool decided_ = false;
};

}  // namespace firecity
