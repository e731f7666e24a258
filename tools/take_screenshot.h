#pragma once
// Numbered screenshots on a key (F9, and F12 as desktop players expect):
// "screenshot1.png", "screenshot2.png", ... in the data folder's screenshots/,
// never over a file that is already there.
#include <filesystem>

#include "engine/scene/component.h"

namespace firecity {

class TakeScreenshot : public fc::Component {
public:
    int screenshotCount = 0;  // the last number used
    // Set to a frame number, one picture is also taken at that frame (a demonstration scene, a test).
    int captureAtFrame = -1;

    // The folder the pictures go to.
    static std::filesystem::path Folder();
    // Picks the next free name and queues the picture; returns its path.
    std::filesystem::path Capture();

    void Update() override;
};

}  // namespace firecity
