/*
 * Binds a window, renderer, ImGui context, input mapping and sound to a world and draws that world
 * from inside its own frame. PollEvents drains the SDL queue and publishes the input; the world's
 * step then calls back through DesktopDraw into DrawScene and DrawUi; Present tops up the sound
 * and swaps. All of them share Parts, so drawing uses the size FollowWindowSize stored last and
 * adds its cost to the same timings. Nothing is drawn until Attach has put a DesktopDraw into the
 * world. The static camera, screenshot and URL handlers set here are cleared again by the
 * destructor.
 */
#include "engine/backends/sdl/desktop.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/backends/gl/gl_renderer.h"
#include "engine/backends/gl/ui_painter.h"
#include "engine/backends/sdl/sdl_audio.h"
#include "engine/backends/sdl/sdl_input.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/world.h"
#include "engine/ui/gui_system.h"

namespace fc {

// The desktop's part in the world's frame: the scene where the world draws,
// the flat layer after the OnGUI pass.
class DesktopDraw final : public WorldSystem {
public:
    // Null until Attach, and again once the Desktop is gone or has moved to another world; the
    // callbacks then draw nothing and the world can still be stepped.
    Desktop* desktop = nullptr;
    World* world = nullptr;
    SystemPhase phase() const override { return SystemPhase::Drawing; }
    bool draw = true;
    void Render() override {
        if (desktop != nullptr && draw) desktop->DrawScene(*world);
    }
    void EndGUI() override {
        if (desktop != nullptr && draw) desktop->DrawUi(*world);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// Seconds on the steady clock, which a change of the system time cannot turn negative.
double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// A font with the Latin and Cyrillic letters the game's texts use, if the system has one.
ImFont* LoadFont(ImGuiIO& io) {
    // In order of preference: the first file that exists and loads is used.
    static constexpr const char* kFonts[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    };
    for (const char* path : kFonts) {
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        // The Cyrillic range of ImGui includes basic Latin, so one font covers both. A null result
        // moves on to the next path.
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(path, 40.0f, &config, io.Fonts->GetGlyphRangesCyrillic()))
            return f;
    }
    Debug::LogWarning("No TrueType font found; texts use ImGui's small built-in font");
    return io.Fonts->AddFontDefault();
}

}  // namespace

// The window is built in the initialiser list, so its GL context exists before Desktop's
// constructor makes the renderer. Declared ahead of the renderer, painter and audio, it is also
// destroyed after them.
struct Desktop::Parts {
    Settings settings;
    SdlWindow window;
    SdlInput input;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<SdlAudio> audio;
    ImGuiContext* imgui = nullptr;
    DesktopDraw* draw = nullptr;
    Timings timings;
    // Drawable pixels, kept at 1 or more by FollowWindowSize.
    int width = 1, height = 1;
    // Set once and not cleared, so every later PollEvents returns false too.
    bool quit = false;

    explicit Parts(const Settings& s)
        : settings(s), window(SdlWindow::Settings{s.title, s.width, s.height, s.fullscreen, s.vsync, s.msaaSamples}) {}
};

Desktop::Desktop(const Settings& settings) : parts_(std::make_unique<Parts>(settings)) {
    Parts& p = *parts_;
    p.renderer = std::make_unique<GlRenderer>();

    IMGUI_CHECKVERSION();
    p.imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is saved
    io.LogFilename = nullptr;
    ImFont* font = LoadFont(io);
    // Relies on the window having left its GL context current on this thread.
    ImGui_ImplSDL2_InitForOpenGL(p.window.handle(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // The lambdas below hold this raw pointer, so the renderer must not be replaced while they are
    // installed.
    GlRenderer* renderer = p.renderer.get();
    p.painter = std::make_unique<UiPainter>([renderer](const TexturePtr& t) { return renderer->TextureFor(t); }, font);

    p.audio = std::make_unique<SdlAudio>(settings.mute);
    p.input.SetBindings(settings.bindings);
    // Sets the size before any event arrives, so the first frame does not depend on a resize being
    // reported.
    FollowWindowSize();

    ScreenCapture::SetSource(
        [renderer](std::vector<Color32>& px, int& w, int& h) { return renderer->ReadScreen(px, w, h); });
    // The view need not end in a zero byte, which SDL's C interface requires, hence the string
    // copy.
    Application::SetUrlHandler([](std::string_view url) {
        if (SDL_OpenURL(std::string(url).c_str()) != 0)
            Debug::LogWarning(std::string("Could not open ") + std::string(url));
    });
}

// Callbacks are unhooked first so that nothing can reach the parts being torn down. The ImGui
// backends must shut down before their context is destroyed.
Desktop::~Desktop() {
    Parts& p = *parts_;
    if (p.draw != nullptr) p.draw->desktop = nullptr;
    Camera::SetRenderHandler(nullptr);
    ScreenCapture::SetSource({});
    Application::SetUrlHandler(nullptr);
    p.audio.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(p.imgui);
    p.painter.reset();
    p.renderer.reset();  // while the context still lives
}

// One world at a time: the system of the previous world loses its pointer before the new one gets
// it. Attaching the same world twice ends in the same state as once.
void Desktop::Attach(World& world) {
    Parts& p = *parts_;
    if (p.draw != nullptr) p.draw->desktop = nullptr;
    p.draw = &world.System<DesktopDraw>();
    p.draw->desktop = this;
    p.draw->world = &world;
    GlRenderer* renderer = p.renderer.get();
    World* w = &world;
    Camera::SetRenderHandler([renderer, w](Camera& camera) { renderer->RenderCamera(*w, camera); });
}

// Input needs both sizes, the engine's Screen only the drawable one. A 1280x720 window on a
// double-density display has a 2560x1440 drawable: Screen gets 2560x1440 and the mouse is scaled
// by two. A size of zero is raised to 1.
void Desktop::FollowWindowSize() {
    Parts& p = *parts_;
    int ww = 1, wh = 1, dw = 1, dh = 1;
    p.window.windowSize(ww, wh);
    p.window.drawableSize(dw, dh);
    p.width = std::max(1, dw);
    p.height = std::max(1, dh);
    p.input.SetViewport(ww, wh, dw, dh);
    Screen::SetResolution(p.width, p.height, p.window.fullscreen());
    Screen::SetDpi(p.window.dpi());
}

bool Desktop::PollEvents() {
    Parts& p = *parts_;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
                p.quit = true;
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is ignored, or holding F11 would keep flipping the mode.
                if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) ToggleFullscreen();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    FollowWindowSize();
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                p.window.HandleDeviceEvent(e);
                break;
            default:
                break;
        }
        p.input.HandleEvent(e);
    }
    // Runs once the queue is empty, so a frame's events reach the game as one report.
    p.input.BeginFrame();
    return !p.quit;
}

void Desktop::DrawScene(World& world) {
    Parts& p = *parts_;
    const Clock::time_point start = Clock::now();
    p.renderer->measureShadows = p.settings.finishDrawing;
    p.renderer->RenderFrame(world, p.width, p.height);
    // GL only queues commands; without this wait the scene time would cover issuing them but not
    // the GPU's work.
    if (p.settings.finishDrawing) glFinish();
    p.timings.scene += Since(start);
    const DrawStats& stats = p.renderer->stats();
    p.timings.passes += stats.wall;
    p.timings.passesCpu += stats.cpu;
    p.timings.drawCalls += stats.drawCalls + stats.shadowDrawCalls;
    p.timings.instances += stats.instances;
    p.timings.triangles += stats.triangles;
    p.timings.shadowCasters += stats.shadowCasters;
    p.timings.shadowRedraws += stats.shadowRedraws;
}

// Both backends start their frame before ImGui does, and the display size has to be set in
// between.
void Desktop::DrawUi(World& world) {
    Parts& p = *parts_;
    const Clock::time_point start = Clock::now();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Everything is laid out in drawable pixels, as the engine's screen is.
    ImGuiIO& io = ImGui::GetIO();
    // The SDL backend has just filled in the size in window points. Replacing it with drawable
    // pixels at scale 1 makes a layout unit one pixel.
    io.DisplaySize = {static_cast<float>(p.width), static_cast<float>(p.height)};
    io.DisplayFramebufferScale = {1.0f, 1.0f};
    ImGui::NewFrame();
    // Stays null when the world has no GUI system or its last frame is an older one, so stale GUI
    // is not painted over a new scene.
    const GuiFrame* gui = nullptr;
    if (const GuiSystem* gs = world.FindSystem<GuiSystem>()) {
        // The GUI system ends its frame before the drawing does (its phase is earlier).
        if (gs->lastFrame().frame == Time::frameCount()) gui = &gs->lastFrame();
    }
    p.painter->Paint(*ImGui::GetBackgroundDrawList(), p.width, p.height, p.renderer->labels(), gui);
    ImGui::Render();
    glViewport(0, 0, p.width, p.height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (p.settings.finishDrawing) glFinish();
    p.timings.ui += Since(start);
    // Counted only when the UI is drawn. A scene sum of 0.5 s over 100 frames means 5 ms each.
    ++p.timings.frames;
}

// With vsync the swap may block until the next refresh, so the sound queue is filled before it.
void Desktop::Present(World& world) {
    Parts& p = *parts_;
    p.audio->Update(world);
    p.window.Swap();
}

bool Desktop::SaveScreenshot(const std::string& path) {
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!parts_->renderer->ReadScreen(pixels, w, h)) {
        Debug::LogError("Failed to store screenshot to " + path + ": the screen could not be read");
        return false;
    }
    const std::vector<uint8_t> png = EncodePng(pixels, w, h, false);
    const std::filesystem::path file(path);
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the file cannot be opened.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!png.empty() && out)
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // An empty encoding and a stream in error share this one failure path.
    if (png.empty() || !out) {
        Debug::LogError("Failed to store screenshot to " + path);
        return false;
    }
    return true;
}

// Does nothing before Attach. The flag belongs to the world's system, so another world brings its
// own.
void Desktop::SetDrawing(bool on) {
    if (parts_->draw != nullptr) parts_->draw->draw = on;
}

// True before Attach, matching the flag's default.
bool Desktop::drawing() const {
    return parts_->draw == nullptr || parts_->draw->draw;
}

int Desktop::width() const {
    return parts_->width;
}
int Desktop::height() const {
    return parts_->height;
}
bool Desktop::fullscreen() const {
    return parts_->window.fullscreen();
}

// Sizes are refreshed at once, so width and height are current on return without waiting for the
// resize event.
void Desktop::ToggleFullscreen() {
    parts_->window.ToggleFullscreen();
    FollowWindowSize();
}

bool Desktop::softwareRenderer() const {
    return parts_->window.software();
}

// Read anew by each draw. Switching mid-run mixes both kinds of timing in one sum unless
// ResetTimings follows.
void Desktop::SetFinishDrawing(bool on) {
    parts_->settings.finishDrawing = on;
}

// A reference to the running sums: copy it to keep values across further frames or a reset.
const Desktop::Timings& Desktop::timings() const {
    return parts_->timings;
}
void Desktop::ResetTimings() {
    parts_->timings = {};
}

}  // namespace fc
