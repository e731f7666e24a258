#include "app/headless_runner.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/screen_report.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/world.h"

namespace firecity::app {

int RunHeadless(const Options& o, fc::World& world) {
    ScreenReport report(std::cout);
    if (o.autoplay)
        AttachAutopilot(world, [&report](const std::string& line) { report.Line(fc::Time::frameCount(), line); });
    world.LoadSceneNow(o.scene);
    const int frames = HeadlessFrames(o);
    for (int i = 0; i < frames && !fc::Application::quitRequested(); ++i) {
        world.Step(o.dt);
        report.AfterFrame(i);
    }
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
