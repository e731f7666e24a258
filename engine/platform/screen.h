#pragma once
// The screen model: the window's size in pixels and its dots per inch.
// Headless runs use 1280x720 at 96 dpi unless told otherwise.
namespace fc {

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;     // the screen stays on while the game runs
    static constexpr int SystemSetting = -2;  // the system's own idle timeout
};

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static bool fullScreen() { return fullScreen_; }
    static void SetResolution(int w, int h, bool fullscreen) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
        fullScreen_ = fullscreen;
    }
    static void SetDpi(float d) { dpi_ = d > 0.0f ? d : 96.0f; }
    static int sleepTimeout() { return sleepTimeout_; }
    static void setSleepTimeout(int t) { sleepTimeout_ = t; }
    static void Reset() {
        width_ = 1280;
        height_ = 720;
        dpi_ = 96.0f;
        fullScreen_ = false;
        sleepTimeout_ = SleepTimeout::SystemSetting;
    }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96.0f;
    static inline bool fullScreen_ = false;
    static inline int sleepTimeout_ = SleepTimeout::SystemSetting;
};

}  // namespace fc
