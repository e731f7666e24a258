/*
 * Opens one desktop window with an OpenGL 3.3 core context through SDL2 and keeps track of the
 * game controllers plugged into it. The constructor does its work in a fixed order: hints,
 * SDL_Init, GL attributes, window, context, swap interval, controllers. Multisampling is tried
 * first and dropped when the driver refuses it or draws in software. Controllers present at start
 * go through the same handler as those plugged in later, so one map owns every open pad. The
 * destructor gives everything back in reverse.
 */
#include "engine/backends/sdl/sdl_window.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace fc {
namespace {

// Mesa's llvmpipe and softpipe, or any renderer that says it draws in software.
bool SoftwareRenderer() {
    // glGetString answers for the current context, so this may only be asked after
    // SDL_GL_MakeCurrent.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name == nullptr) return false;
    const std::string r(name);
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("Software") != std::string::npos;
}

}  // namespace

namespace {

// Appends SDL's own error text and throws. It never returns, so the code after a call can rely on
// the checked condition.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

// The hints come before SDL_Init because SDL picks its video driver there.
SdlWindow::SdlWindow(const Settings& s) : fullscreen_(s.fullscreen) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touch screens report fingers; their mouse copies are ignored by the input layer, not here.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Only a desktop's display server: with DISPLAY naming a server that is not there SDL would
    // otherwise settle for an off-screen driver and run a game nobody can see.
    // Each is asked only when the environment names one, so a missing one prints nothing.
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        // With both displays named the list is "wayland,x11", tried in that order; with only
        // DISPLAY it is "x11". With neither it still asks for x11, so SDL_Init fails visibly. A
        // driver the user names in SDL_VIDEODRIVER skips all this.
        std::string drivers;
        if (SDL_getenv("WAYLAND_DISPLAY") != nullptr) drivers = "wayland";
        if (SDL_getenv("DISPLAY") != nullptr) drivers += drivers.empty() ? "x11" : ",x11";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "x11" : drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) Fail("SDL_Init");
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::string title = s.title.empty() ? Application::productName() : s.title;
    // Multisampled first; a driver without it gets a window without it.
    for (const int samples : {s.msaaSamples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
        // A window can be refused for its sample count alone, so the pass with 0 samples still
        // gets its turn.
        if (window_ == nullptr) continue;
        context_ = SDL_GL_CreateContext(window_);
        // Stop with a working context, or when the plain attempt has failed too. Otherwise the
        // window goes as well, since its pixel format was chosen for the sample count that just
        // failed.
        if (context_ != nullptr || samples == 0) break;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    // A constructor that throws never runs its destructor, so each failure path here releases what
    // has been made so far.
    if (window_ == nullptr) {
        SDL_Quit();
        Fail("SDL_CreateWindow");
    }
    if (context_ == nullptr) {
        SDL_DestroyWindow(window_);
        SDL_Quit();
        Fail("SDL_GL_CreateContext");
    }
    SDL_GL_MakeCurrent(window_, context_);
    // A software renderer pays for every sample: it draws single-sampled.
    if (s.msaaSamples > 0 && SoftwareRenderer()) {
        // The sample count belongs to the window's pixel format, so both context and window are
        // made anew. The context goes first because it belongs to the window.
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
        context_ = window_ != nullptr ? SDL_GL_CreateContext(window_) : nullptr;
        if (context_ == nullptr) {
            if (window_ != nullptr) SDL_DestroyWindow(window_);
            SDL_Quit();
            Fail("SDL_GL_CreateContext");
        }
        SDL_GL_MakeCurrent(window_, context_);
    }
    // Asked again because the context may have been replaced above; the result is what software()
    // reports.
    software_ = SoftwareRenderer();
    // Adaptive vsync first; plain vsync when the driver lacks it.
    if (s.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!s.vsync) SDL_GL_SetSwapInterval(0);
    // Pads already plugged in are fed through the handler as if they had just arrived. If SDL also
    // queues an event for the same pad, the handler drops the duplicate.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.which = i;
        HandleDeviceEvent(e);
    }
}

// Pads, context and window must go before SDL_Quit shuts down the subsystems they live in.
SdlWindow::~SdlWindow() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::windowSize(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

void SdlWindow::drawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

// Scales the display's DPI by the pixels per window point. A 1280-point window with a 2560-pixel
// drawable on a 96 DPI display gives 192.
float SdlWindow::dpi() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    windowSize(ww, wh);
    drawableSize(dw, dh);
    const float pixelsPerPoint = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Falls back to 96 when the display is unknown, the query fails, or the driver reports a
    // meaningless value of 1 or less.
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 1.0f) ddpi = 96.0f;
    return ddpi * pixelsPerPoint;
}

void SdlWindow::HandleDeviceEvent(const SDL_Event& e) {
    // In an added event "which" is a device index, valid only for opening; in a removed event it
    // is the instance id. The map is therefore keyed by instance id, which stays with the pad
    // while it is connected.
    if (e.type == SDL_CONTROLLERDEVICEADDED && SDL_IsGameController(e.cdevice.which)) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (controllers_.count(id) == 0) {
                controllers_[id] = pad;
                const char* name = SDL_GameControllerName(pad);
                Debug::Log(std::string("Game controller connected: ") + (name != nullptr ? name : "unnamed"));
            } else {
                // The pad is already in the map. SDL counts opens, so this close only balances the
                // extra open and the stored handle stays valid.
                SDL_GameControllerClose(pad);
            }
        }
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
        }
    }
}

}  // namespace fc
