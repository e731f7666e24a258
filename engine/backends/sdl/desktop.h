#pragma once
// The desktop client in one piece: the SDL window with its GL context, the
// scene renderer, Dear ImGui for everything flat, the input mapping and the
// sound. It hooks its drawing into the world's frame, so a frame is:
//
//   desktop.PollEvents();   // window events into the engine's input model
//   world.Step(dt);         // the game; the scene and UI are drawn inside it
//   desktop.Present(world); // sound for the frame, then the picture is shown
//
// A screenshot taken between Step and Present shows the finished frame.
#include <memory>
#include <string>

#include "engine/input/input_bindings.h"
#include "engine/render/pass_times.h"

namespace fc {

class World;
class SdlInput;
class DesktopDraw;

class Desktop {
public:
    struct Settings {
        std::string title;       // empty: the product name (Application::productName)
        InputBindings bindings;  // the game's keys and pad controls
        int width = 1280;        // window points
        int height = 720;
        bool fullscreen = false;
        bool mute = false;
        bool vsync = true;
        int msaaSamples = 4;  // anti-aliased edges where the driver offers multisampling; 0 turns it off
        // Waits for the GPU at the end of drawing, so drawing time is measured whole (benchmarks).
        bool finishDrawing = false;
    };
    // Where a frame's time went, in seconds, summed since the last ResetTimings.
    struct Timings {
        double scene = 0.0;  // the 3D picture
        // Of which, pass by pass (measured only with finishDrawing), on the clock and in processor time.
        PassTimes passes, passesCpu;
        double ui = 0.0;  // canvases, GUI and 3D texts through ImGui
        int frames = 0;
        long drawCalls = 0;      // the 3D picture's draw calls, shadow pass included
        long instances = 0;      // mesh renderers drawn
        long triangles = 0;      // of the mesh renderers drawn lit
        long shadowCasters = 0;  // renderers drawn into the sun's shadow map
        long shadowRedraws = 0;  // frames that drew the settled casters' shadows again
    };

    // Throws std::runtime_error when the window or its GL context cannot be made.
    explicit Desktop(const Settings& settings);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Draws this world's frames from now on (and Camera::Render, screenshots).
    void Attach(World& world);

    // Handles window events (close, F11, resizes, controllers) and hands the
    // input of the frame to fc::Input. False once the window was closed.
    bool PollEvents();
    // Mixes this frame's sound and shows the frame.
    void Present(World& world);
    // Off, frames are stepped but not drawn (a screenshot run draws only its last frames).
    void SetDrawing(bool on);
    bool drawing() const;
    // A PNG of the frame drawn last; call before Present. False (and a log line) on failure.
    bool SaveScreenshot(const std::string& path);

    // Drawable size in pixels, the engine's Screen size.
    int width() const;
    int height() const;
    bool fullscreen() const;
    void ToggleFullscreen();
    // The GL driver draws on the processor: every pixel costs processor time.
    bool softwareRenderer() const;

    // Waits for the GPU after the scene and after the UI from now on (Settings::finishDrawing).
    void SetFinishDrawing(bool on);
    const Timings& timings() const;
    void ResetTimings();

private:
    struct Parts;
    void FollowWindowSize();
    void DrawScene(World& world);
    void DrawUi(World& world);
    friend class DesktopDraw;

    std::unique_ptr<Parts> parts_;
};

}  // namespace fc
