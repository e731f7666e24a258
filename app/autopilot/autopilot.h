#pragma once
// The autopilot: plays the game the way a person does, through the same
// controls. When a scene loads it picks the play that fits it (plays.h) and
// puts an "Autopilot" object in the scene that runs that play every frame
// with the shared hands (hands.h). Scenes no play fits are left alone.
//
//   AttachAutopilot(world, [&](const std::string& line) { std::cout << line << "\n"; });
//   world.LoadSceneNow("GameMenu");
#include <functional>
#include <memory>
#include <string>

#include "app/autopilot/hands.h"
#include "app/autopilot/play.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace firecity::app {

class Autopilot : public fc::Component {
public:
    // Called with a line for each event a watcher would note.
    std::function<void(const std::string&)> report;

    void Use(std::unique_ptr<Play> play);
    Play* play() const { return play_.get(); }

    void Start() override;
    void Update() override;

private:
    bool WatchAdvert();
    bool watching_ = false;
    Hands hands_;
    std::unique_ptr<Play> play_;
};

// Puts an autopilot into every scene a play fits, as it loads (a replay loads a fresh one).
class AutopilotSystem : public fc::WorldSystem {
public:
    std::function<void(const std::string&)> report;
    fc::SystemPhase phase() const override { return fc::SystemPhase::Players; }
    void AfterSceneLoad() override;
};

// The one set-up both runners use: the autopilot plays from the next scene
// load on, reporting through report.
void AttachAutopilot(fc::World& world, std::function<void(const std::string&)> report);

}  // namespace firecity::app
