#pragma once
// The picture on the screen, for screenshots and ReadPixels. The desktop
// backend installs a source that reads the framebuffer; headless, the screen
// is what the cameras would clear it to: black, then each screen camera's
// viewport in its background colour (the sky colour for sky cameras), in
// depth order.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace fc {

class ScreenCapture {
public:
    // Fills bottom-up RGBA pixels and the size; false when nothing could be read.
    using Source = std::function<bool(std::vector<Color32>& pixels, int& width, int& height)>;

    // An empty source goes back to the headless picture.
    static void SetSource(Source source);
    static bool Read(std::vector<Color32>& pixels, int& width, int& height);
    static bool ReadHeadless(std::vector<Color32>& pixels, int& width, int& height);

    // Writes a PNG of the screen at the end of the frame (at once when no
    // world runs), creating folders on the way. Failures go to the log.
    // Pictures are always screen-sized; superSize is accepted and ignored.
    static void CaptureScreenshot(const std::string& path, int superSize = 1);
    // Writes every queued screenshot now; the end-of-frame hook calls it, and
    // a backend may call it just before presenting.
    static void WritePending();
    static int pendingCount();
};

}  // namespace fc
