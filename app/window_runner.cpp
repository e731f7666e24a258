#include "app/window_runner.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <stdexcept>

#include "app/autopilot/autopilot.h"
#include "app/input_tape.h"
#include "app/screen_report.h"
#include "content/key_bindings.h"
#include "content/names.h"
#include "engine/backends/sdl/desktop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/kits/advert_service.h"
#include "engine/platform/application.h"
#include "engine/render/render_settings.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/ui_driver.h"
#include "game/flow/game_options.h"
#include "tools/diagnostics.h"

namespace firecity::app {
namespace {

// A slow frame (a scene load, the window being dragged) counts as this much.
constexpr float kLongestFrame = 0.1f;
constexpr int kScreenshotFrames = 120;
constexpr int kScreenshotDrawnFrames = 3;

}  // namespace

std::optional<int> RunWindow(const Options& o, fc::World& world, Tape* tape) {
    const bool screenshot = !o.screenshot.empty();
    fc::Desktop::Settings settings;
    settings.width = o.width;
    settings.height = o.height;
    settings.fullscreen = o.fullscreen || firecity::Options::current().fullscreen;
    settings.bindings = content::GameBindings();
    // A screenshot run is looked at, not listened to.
    settings.mute = o.mute || screenshot;
    std::unique_ptr<fc::Desktop> desktop;
    try {
        desktop = std::make_unique<fc::Desktop>(settings);
    } catch (const std::exception& e) {
        std::cerr << "firecity: the display could not be opened (" << e.what() << "), running headless for "
                  << HeadlessFrames(o) << " frames\n";
        return std::nullopt;
    }
    desktop->Attach(world);
    // A software renderer starts at a smaller render scale, until the player picks one on the options screen.
    if (desktop->softwareRenderer()) firecity::Options::SetRenderScaleDefault(firecity::GameOptions::kSoftwareRender);
    // Options the window applies at once: interstitials (window only, unless the player said no on the
    // command line or in the options) and the share of the resolution the 3D view is drawn at.
    const bool noAds = o.noAds || screenshot;
    const int adsListener = firecity::Options::Listen([noAds](const firecity::GameOptions& options) {
        fc::AdvertService::SetInterstitialsAllowed(!noAds && options.interstitialAds);
        fc::RenderSettings::renderScale = options.renderScale;
    });
    struct Unlisten {
        int id;
        ~Unlisten() { firecity::Options::Unlisten(id); }
    } unlisten{adsListener};
    // The keys chosen on the options screen, and its fullscreen switch, follow every change.
    bool shownFullscreen = desktop->fullscreen();
    bool optionFullscreen = firecity::Options::current().fullscreen;
    fc::Desktop* window = desktop.get();
    const int optionsListener = firecity::Options::Listen([&](const firecity::GameOptions& options) {
        firecity::content::ApplyKeyBindings(options);
        if (options.fullscreen == optionFullscreen) return;
        optionFullscreen = options.fullscreen;
        if (window->fullscreen() != options.fullscreen) window->ToggleFullscreen();
        shownFullscreen = window->fullscreen();
    });
    Unlisten unlistenOptions{optionsListener};
    MakeDiagnostics();

    ScreenReport report(std::cout);
    std::function<void(const std::string&)> say = [&report](const std::string& line) {
        report.Line(fc::Time::frameCount(), line);
    };
    if (tape != nullptr) say = tape->Say(say);
    if (o.autoplay) AttachAutopilot(world, say);
    if (tape != nullptr) tape->Attach(world);
    world.LoadSceneNow(o.scene);

    int frames = o.frames >= 0 ? o.frames : (screenshot ? kScreenshotFrames : -1);
    if (screenshot) frames = std::max(1, frames);
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    int stepped = 0;
    // A record is written whole however the loop ends.
    struct Finish {
        Tape* tape;
        const int& frames;
        ~Finish() {
            if (tape != nullptr) tape->Finish(frames);
        }
    } finish{tape, stepped};
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (!desktop->PollEvents() || fc::Application::quitRequested()) break;
        if (desktop->fullscreen() != shownFullscreen) {
            // F11: the switch on the options screen follows the window.
            shownFullscreen = desktop->fullscreen();
            firecity::GameOptions options = firecity::Options::current();
            options.fullscreen = shownFullscreen;
            firecity::Options::Set(options);
        }
        const Clock::time_point now = Clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        // Screenshots step at the fixed frame time, so a seed always gives the same picture.
        float dt = screenshot ? o.dt : std::clamp(real, 1e-4f, kLongestFrame);
        if (tape != nullptr && !tape->BeforeFrame(dt)) break;
        // A screenshot is of the last frame: the ones before are played, and only the last few drawn.
        if (screenshot) desktop->SetDrawing(frame + kScreenshotDrawnFrames >= frames);
        world.Step(dt);
        ++stepped;
        if (screenshot && frame + 1 >= frames) {
            const bool saved = desktop->SaveScreenshot(o.screenshot);
            if (saved)
                std::cout << "screenshot: " << o.screenshot << " (" << desktop->width() << "x" << desktop->height()
                          << ")\n";
            return saved ? 0 : 1;
        }
        if (desktop->drawing()) desktop->Present(world);
    }
    return 0;
}

}  // namespace firecity::app
