/*
 * Collects the positions of moving touches and, when a touch ends, compares the first with the
 * last to log a swipe direction. A tap that never moved leaves the list empty and is ignored.
 */
#include "game/firetruck/cam_swipe.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"

namespace firecity {

void CamSwipe::Start() {
    // A fifth of the screen height in whole pixels: 1080 gives 216.
    dragDistance = static_cast<float>(fc::Screen::height() * 20 / 100);
}

void CamSwipe::Update() {
    for (const fc::Touch& touch : fc::Input::touches()) {
        if (touch.phase == fc::TouchPhase::Moved) {
            touchPositions.emplace_back(touch.position.x, touch.position.y, 0.0f);
        } else if (touch.phase == fc::TouchPhase::Ended && !touchPositions.empty()) {
            Judge();
            touchPositions.clear();
        }
    }
}

void CamSwipe::Judge() {
    fp = touchPositions.front();
    lp = touchPositions.back();
    const float dx = lp.x - fp.x;
    const float dy = lp.y - fp.y;
    if (fc::Mathf::Abs(dx) <= dragDistance && fc::Mathf::Abs(dy) <= dragDistance) return;
    dv = {dx, dy};
    // The longer axis decides; an exact tie counts as vertical.
    if (fc::Mathf::Abs(dx) > fc::Mathf::Abs(dy))
        fc::Debug::Log(lp.x > fp.x ? "Right Swipe" : "Left Swipe");
    else
        fc::Debug::Log(lp.y > fp.y ? "Up Swipe" : "Down Swipe");
}

}  // namespace firecity
