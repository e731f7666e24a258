/*
 * Polls both sources every frame; a missing object or renderer counts as off, so with neither set
 * both buttons hide.
 */
#include "game/flow/on_off_re_btn.h"

#include "engine/render/renderer.h"

namespace firecity {

void OnOffReBtn::Update() {
    const fc::Renderer* r = g2 ? g2->GetComponent<fc::Renderer>() : nullptr;
    const bool on = (g1 && g1->activeSelf()) || (r != nullptr && r->enabled());
    if (b1) b1->SetActive(on);
    if (b2) b2->SetActive(on);
}

}  // namespace firecity
