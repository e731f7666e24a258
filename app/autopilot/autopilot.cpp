#include "app/autopilot/autopilot.h"

#include "app/autopilot/plays.h"

namespace firecity::app {

void AutopilotSystem::AfterSceneLoad() {
    std::unique_ptr<Play> play = PlayForScene();
    if (!play) return;
    fc::GameObject* go = fc::GameObject::Create("Autopilot");
    auto* pilot = go->AddComponent<Autopilot>();
    pilot->report = report;
    pilot->Use(std::move(play));
}

void Autopilot::Use(std::unique_ptr<Play> play) {
    play_ = std::move(play);
    if (play_)
        play_->Attach(hands_, [this](const std::string& line) {
            if (report) report(line);
        });
}

void Autopilot::Start() {
    if (play_) play_->Start();
}

void Autopilot::Update() {
    if (play_) play_->Update();
}

void AttachAutopilot(fc::World& world, std::function<void(const std::string&)> report) {
    world.System<AutopilotSystem>().report = std::move(report);
}

}  // namespace firecity::app
