/*
 * Reads the screen and saves it as PNG files. CaptureScreenshot queues a path, and
 * ScreenshotSystem writes the queue at the end of the frame; without a world the file is written
 * at once. Read takes its pixels from the installed source or, without one, from the headless
 * picture painted from the cameras' clear colours.
 */
#include "engine/render/screen_capture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/texture2d.h"
#include "engine/scene/world.h"

namespace fc {
namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// static initialisers run.
ScreenCapture::Source& InstalledSource() {
    static ScreenCapture::Source source;
    return source;
}

std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}

// Only the queue is emptied on a reset; the installed source stays.
const bool registered = Statics::OnReset([] { Pending().clear(); });

// Writes the queued pictures at the end of each frame.
class ScreenshotSystem : public WorldSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Capture; }
    void EndFrame() override { ScreenCapture::WritePending(); }
};

// Rounds r to whole pixels and clips it to the picture: x -10 with width 50 fills columns 0 to 39
// of a picture 100 wide.
void FillRect(std::vector<Color32>& pixels, int width, int height, const Rect& r, Color32 c) {
    const int x0 = std::max(0, Mathf::RoundToInt(r.x)), y0 = std::max(0, Mathf::RoundToInt(r.y));
    const int x1 = std::min(width, Mathf::RoundToInt(r.x + r.width));
    const int y1 = std::min(height, Mathf::RoundToInt(r.y + r.height));
    for (int y = y0; y < y1; ++y)
        std::fill_n(pixels.begin() + static_cast<long>(y) * width + x0, std::max(0, x1 - x0), c);
}

void WriteOne(const std::string& path) {
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!ScreenCapture::Read(pixels, w, h)) {
        Debug::LogError("Failed to store screenshot to " + path + ": the screen could not be read");
        return;
    }
    // Encoding without alpha keeps any transparency in the pixels that were read out of the file.
    const std::vector<uint8_t> png = EncodePng(pixels, w, h, false);
    if (png.empty()) {
        Debug::LogError("Failed to store screenshot to " + path + ": encoding failed");
        return;
    }
    const std::filesystem::path file(path);
    std::error_code ec;
    // The error code stops create_directories from throwing; if the folder is still missing, the
    // file fails to open and that is logged below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) Debug::LogError("Failed to store screenshot to " + path);
}

}  // namespace

void ScreenCapture::SetSource(Source source) {
    InstalledSource() = std::move(source);
}

bool ScreenCapture::Read(std::vector<Color32>& pixels, int& width, int& height) {
    // A source that fails is not replaced by the headless picture. Its size is checked against its
    // pixel count, so callers can index by width and height.
    if (InstalledSource()) {
        if (!InstalledSource()(pixels, width, height)) return false;
        return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    }
    return ReadHeadless(pixels, width, height);
}

bool ScreenCapture::ReadHeadless(std::vector<Color32>& pixels, int& width, int& height) {
    width = Screen::width();
    height = Screen::height();
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{0, 0, 0, 255});
    for (Camera* cam : Camera::allCameras()) {
        if (cam->targetTexture) continue;
        // Cameras with other clear flags leave the colours painted before them.
        if (cam->clearFlags != CameraClearFlags::Skybox && cam->clearFlags != CameraClearFlags::SolidColor) continue;
        Color32 c = ToColor32(cam->clearColor());
        c.a = 255;  // the screen itself is opaque
        FillRect(pixels, width, height, cam->pixelRect(), c);
    }
    return true;
}

void ScreenCapture::CaptureScreenshot(const std::string& path, int /*superSize*/) {
    if (path.empty()) {
        Debug::LogError("CaptureScreenshot: no file name given");
        return;
    }
    if (!World::Exists()) {
        WriteOne(path);
        return;
    }
    // The result is unused; the call is there for the system itself, whose EndFrame empties the
    // queue.
    World::Get().System<ScreenshotSystem>();
    Pending().push_back(path);
}

void ScreenCapture::WritePending() {
    std::vector<std::string> batch;
    // Swapping empties the queue before any file is written, so a second call in the same frame
    // does not write the same pictures again.
    batch.swap(Pending());
    for (const std::string& path : batch) WriteOne(path);
}

int ScreenCapture::pendingCount() {
    return static_cast<int>(Pending().size());
}

}  // namespace fc
