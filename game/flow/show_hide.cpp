/*
 * Rebuilds b from false each frame; a null entry counts as inactive.
 */
#include "game/flow/show_hide.h"

namespace firecity {

void ShowHide::Update() {
    b = false;
    for (const auto& m : menu) b = b || (m && m->activeSelf());
    if (btn1) btn1->SetActive(b);
    if (btn2) btn2->SetActive(b);
}

}  // namespace firecity
