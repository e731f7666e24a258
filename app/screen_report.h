#pragma once
// What a headless run prints: every change of the text a player would see on
// screen (HUD texts, immediate-mode labels and buttons, the loaded scene), one
// plain line per change, in a stable order so a seed always prints the same.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

namespace firecity::app {

class ScreenReport {
public:
    explicit ScreenReport(std::ostream& out) : out_(out) {}
    // Compares the screen after a frame with the one before and prints the
    // changes. A frame in which no text, canvas or object path changed costs
    // nothing: the world's revisions say so.
    void AfterFrame(int frame);
    void Line(int frame, const std::string& text);

private:
    std::ostream& out_;
    std::string scene_;
    int loadsSeen_ = -1;  // scene loads counted at the last frame; -1 before the first
    std::map<std::string, std::string> shown_;
    struct Revisions {
        std::uint64_t texts = 0, canvases = 0, hierarchy = 0;
        bool operator==(const Revisions&) const = default;
    };
    Revisions seen_;
    bool anySeen_ = false;
};

}  // namespace firecity::app
