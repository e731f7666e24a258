/*
 * Records the buttons' positions on waking and works out x from those records each time, so
 * repeated calls don't add up.
 */
#include "game/firetruck/resizer.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/platform/screen.h"

namespace firecity {

void Resizer::Awake() {
    vbtn.clear();
    vbtn.reserve(btn.size());
    // A null button still takes a slot, which keeps vbtn[i] matched to btn[i].
    for (const auto& b : btn) vbtn.push_back(b ? b->transform().position() : fc::Vector3{});
    ResizeGUI();
}

void Resizer::ResizeGUI() {
    k = w / h;
    cw = static_cast<float>(fc::Screen::width());
    ch = static_cast<float>(fc::Screen::height());
    ck = cw / ch;
    // Buttons added after creation have no laid-out position to scale from.
    const size_t n = std::min(btn.size(), vbtn.size());
    // Laid out for 4:3, a button at x = 3 moves to 4 on a 16:9 screen.
    for (size_t i = 0; i < n; ++i)
        if (btn[i]) btn[i]->transform().setPosition({vbtn[i].x * ck / k, vbtn[i].y, vbtn[i].z});
}

void Resizer::Update() {
    if (fc::Input::GetKeyDown(fc::KeyCode::U)) ResizeGUI();
}

}  // namespace firecity
