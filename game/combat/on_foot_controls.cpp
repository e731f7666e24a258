/*
 * Recomputes two conditions each frame, a fire in reach and a threat, and touches the HUD only
 * when the resulting pair changes. Start decides once as well, before the first Update.
 */
#include "game/combat/on_foot_controls.h"

#include "engine/kits/virtual_joystick.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/combat/game_controller.h"
#include "game/firetruck/control.h"
#include "game/firetruck/firebar.h"

namespace firecity {

bool OnFootControls::FireInReach() const {
    if (!control || !engine) return false;
    const fc::Vector3 at = engine->position();
    for (const fc::Ref<firebar>& site : control->missions) {
        if (!site || site->minus || !site->isActiveAndEnabled()) continue;
        fc::Vector3 to = site->transform().position() - at;
        // Height is dropped, so only ground distance counts: a site 21 m across and 28 m along is
        // exactly 35 m away and still in reach.
        to.y = 0.0f;
        if (to.sqrMagnitude() <= kFireReach * kFireReach) return true;
    }
    return false;
}

bool OnFootControls::Threatened() const {
    if (control && (control->status > 0 || control->mission)) return true;
    return gc && gc->botNum > 0;
}

void OnFootControls::Start() {
    Show();
}

void OnFootControls::Update() {
    Show();
}

void OnFootControls::Show() {
    const bool water = FireInReach();
    const bool combat = !water || Threatened();
    // Until decided_ is set, the initial false values are not taken for a shown state, so the
    // first call always applies its result.
    if (decided_ && water == water_ && combat == combat_) return;
    decided_ = true;
    water_ = water;
    combat_ = combat;
    // The locals water and combat hide the members of the same name, hence this->.
    if (this->water) {
        for (fc::Graphic* g : this->water->GetComponentsInChildren<fc::Graphic>(true)) g->setEnabled(water);
        for (fc::VirtualJoystick* stick : this->water->GetComponentsInChildren<fc::VirtualJoystick>(true))
            stick->touchable = water;
    }
    if (this->combat && this->combat->activeSelf() != combat) this->combat->SetActive(combat);
    if (keys) keys->text = water && combat ? keyLines.both : water ? keyLines.water : keyLines.combat;
}

}  // namespace firecity
