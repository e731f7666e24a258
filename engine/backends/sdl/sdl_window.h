#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, high-DPI aware,
// vsync on where the driver allows. Sizes are window points (what SDL and the
// user see) and drawable pixels (what the engine's Screen reports).
#include <SDL.h>

#include <map>
#include <string>

namespace fc {

class SdlWindow {
public:
    struct Settings {
        std::string title;  // empty: the product name (Application::productName)
        int width = 1280;   // points
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        int msaaSamples = 4;  // multisampled edges; a driver that cannot gets a plain window
    };

    // Throws std::runtime_error when SDL or the GL context cannot start.
    explicit SdlWindow(const Settings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // The GL driver draws on the processor (Mesa's llvmpipe and the like).
    bool software() const { return software_; }
    void Swap();

    void windowSize(int& w, int& h) const;
    void drawableSize(int& w, int& h) const;
    // Dots per inch of the display under the window, in drawable pixels.
    float dpi() const;

    // Game controllers come and go with these events.
    void HandleDeviceEvent(const SDL_Event& e);

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool software_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace fc
