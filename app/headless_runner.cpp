/*
 * Steps the world in a plain loop and reports after each step. A tape, if there is one, is asked
 * before each step and may change the frame time or end the run; afterwards it is told how many
 * steps were really done. A screenshot is taken only once the loop is over.
 */
#include "app/headless_runner.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/input_tape.h"
#include "app/screen_report.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/world.h"

namespace firecity::app {

int RunHeadless(const Options& o, fc::World& world, Tape* tape) {
    ScreenReport report(std::cout);
    std::function<void(const std::string&)> say = [&report](const std::string& line) {
        report.Line(fc::Time::frameCount(), line);
    };
    // The wrapping comes before the autopilot takes its copy of say, so a recorder hears its lines
    // too. The tape joins the world before the load, so its scene hook is there for the first
    // scene.
    if (tape != nullptr) say = tape->Say(say);
    if (o.autoplay) AttachAutopilot(world, say);
    if (tape != nullptr) tape->Attach(world);
    world.LoadSceneNow(o.scene);
    const bool replaying = tape != nullptr && tape->replaying();
    // Without a frame count a replay is ended by the tape, not by this limit.
    const int frames = replaying && o.frames < 0 ? std::numeric_limits<int>::max() : HeadlessFrames(o);
    int i = 0;
    for (; i < frames && !fc::Application::quitRequested(); ++i) {
        float dt = o.dt;
        if (tape != nullptr && !tape->BeforeFrame(dt)) break;
        world.Step(dt);
        report.AfterFrame(i);
    }
    if (tape != nullptr) tape->Finish(i);
    // Headless, the picture is what the cameras clear the screen to.
    if (!o.screenshot.empty()) {
        std::error_code ec;
        std::filesystem::remove(o.screenshot, ec);  // so an old picture never passes for a new one
        fc::ScreenCapture::CaptureScreenshot(o.screenshot);
        fc::ScreenCapture::WritePending();
        if (!std::filesystem::exists(o.screenshot, ec)) {
            std::cerr << "firecity: could not write the screenshot to '" << o.screenshot << "'\n";
            return 1;
        }
        std::cout << "screenshot: " << o.screenshot << "\n";
    }
    return 0;
}

}  // namespace firecity::app
