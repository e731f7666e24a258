#pragma once
// What a headless run prints: every change of the text a player would see on
// screen (HUD texts, immediate-mode labels and buttons, the loaded scene), one
// plain line per change, in a stable order so a seed always prints the same.
#include <iosfwd>
#include <map>
#include <string>

namespace firecity::app {

class ScreenReport {
public:
    explicit ScreenReport(std::ostream& out) : out_(out) {}
    // Compares the screen after a frame with the one before and prints the changes.
    void AfterFrame(int frame);
    void Line(int frame, const std::string& text);

private:
    std::ostream& out_;
    std::string scene_;
    std::map<std::string, std::string> shown_;
};

}  // namespace firecity::app
