/*
 * Takes numbered pictures when Update sees a key press or the chosen frame. The last number used
 * is kept between captures, so each search starts after it and not from 1.
 */
#include "tools/take_screenshot.h"

#include <string>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/screen_capture.h"

namespace firecity {

std::filesystem::path TakeScreenshot::Folder() {
    return fc::Application::persistentDataPath() / "screenshots";
}

std::filesystem::path TakeScreenshot::Capture() {
    const std::filesystem::path folder = Folder();
    std::filesystem::path path;
    std::error_code ec;
    // With screenshot1.png and screenshot2.png on disk, a count of 0 moves on to 3. If the
    // existence check itself fails, it returns false, which ends the loop without throwing.
    do {
        ++screenshotCount;
        path = folder / ("screenshot" + std::to_string(screenshotCount) + ".png");
    } while (std::filesystem::exists(path, ec));
    // The capture makes the folder when it is missing and logs a failed write.
    fc::ScreenCapture::CaptureScreenshot(path.string());
    return path;
}

void TakeScreenshot::Update() {
    if (fc::Input::GetKeyDown(fc::KeyCode::F9) || fc::Input::GetKeyDown(fc::KeyCode::F12)) Capture();
    // A key press can fall on the same frame; the count rises for each capture, so the two names
    // differ.
    if (captureAtFrame >= 0 && fc::Time::frameCount() == captureAtFrame) Capture();
}

}  // namespace firecity
