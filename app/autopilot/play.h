#pragma once
// One way of playing a kind of scene (the fire missions, a menu, a combat
// level...). The autopilot picks the play that fits the scene that loaded
// (plays.cpp) and runs it every frame with the shared hands.
//
// A new play: derive from Play in app/autopilot/<kind>_play.{h,cpp}, move
// only through hands(), tell a watcher what happens with Say(), and add a
// line {name, fits, make} to the table in plays.cpp.
#include <functional>
#include <string>

#include "app/autopilot/hands.h"

namespace firecity::app {

class Play {
public:
    virtual ~Play() = default;
    // Once, on the scene's first frame with the autopilot in it.
    virtual void Start() {}
    // Every frame.
    virtual void Update() = 0;

    void Attach(Hands& hands, std::function<void(const std::string&)> report) {
        hands_ = &hands;
        report_ = std::move(report);
    }

protected:
    Hands& hands() { return *hands_; }
    const Hands& hands() const { return *hands_; }
    // A play that runs inside this one (one side of a scene) gets the same hands and report.
    void Share(Play& inner) { inner.Attach(*hands_, report_); }
    // A line for each event a watcher would note (a won mission, a lost game).
    void Say(const std::string& line) {
        if (report_) report_(line);
    }

private:
    Hands* hands_ = nullptr;
    std::function<void(const std::string&)> report_;
};

}  // namespace firecity::app
