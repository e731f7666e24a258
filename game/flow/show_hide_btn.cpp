/*
 * A missing g1 or g2 counts as inactive, so inverted with neither set, both buttons show.
 */
#include "game/flow/show_hide_btn.h"

namespace firecity {

void ShowHideBtn::Update() {
    const bool any = (g1 && g1->activeSelf()) || (g2 && g2->activeSelf());
    const bool on = invert ? !any : any;
    if (b1) b1->SetActive(on);
    if (b2) b2->SetActive(on);
}

}  // namespace firecity
