/*
 * Averages the frame rate over intervals of updateInterval seconds. Update gathers the sums and,
 * when an interval runs out, writes the text that OnGUI then draws on every call until the next
 * one is ready. Before the first interval ends, the label has no rate in it.
 */
#include "tools/guy_fps.h"

#include <cstdio>

#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/ui/gui.h"

namespace firecity {
namespace {

std::string Fixed2(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    return buf;
}

}  // namespace

void GuyFPS::Start() {
    timeleft = updateInterval;
    longestFrame = 0.0f;
}

void GuyFPS::Update() {
    const float dt = fc::Time::deltaTime();
    // A paused frame takes no time: counting it would make the rate 0/0.
    if (dt <= 0.0f) return;
    timeleft -= dt;
    // Dividing the time scale by the scaled frame time gives the real rate: at half speed a 1/60 s
    // frame has a dt of 1/120, and 0.5 / (1/120) is 60.
    accum += fc::Time::timeScale() / dt;
    ++frames;
    if (dt > longestFrame) longestFrame = dt;
    if (timeleft <= 0.0f) {
        format = Fixed2(accum / static_cast<float>(frames)) + " fps";
        accum = 0.0f;
        frames = 0;
        timeleft = updateInterval;
    }
}

void GuyFPS::OnGUI() {
    fc::GUI::Label(fc::Rect(10, static_cast<float>(fc::Screen::height()) - 30, 300, 20),
                   format + " | -> " + Fixed2(longestFrame));
}

}  // namespace firecity
