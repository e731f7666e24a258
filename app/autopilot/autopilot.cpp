#include "app/autopilot/autopilot.h"

#include "app/autopilot/plays.h"
#include "engine/kits/advert_service.h"
#include "packages/advertisements/ad_controller.h"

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

// A full-screen advert covers every play: the autopilot watches a rewarded
// video to its end (the reward comes only then) and skips an interstitial as
// soon as it may, as a player would.
bool Autopilot::WatchAdvert() {
    if (!fc::AdvertService::showing()) {
        watching_ = false;
        return false;
    }
    const bool rewarded =
        fc::AdvertService::showingPlacement() == fc::Packages::Advertisements::AdController::RewardedVideoAd;
    if (!watching_ && report) report(rewarded ? "watching the rewarded video" : "an advert: skipping it when it can");
    watching_ = true;
    hands_.StopDriving();
    hands_.ClearTouchesIfUp();
    if (!rewarded && fc::AdvertService::canSkip()) hands_.ClickIfShown(fc::AdvertService::kSkipButtonName);
    return true;
}

void Autopilot::Update() {
    if (WatchAdvert()) return;
    if (play_) play_->Update();
}

void AttachAutopilot(fc::World& world, std::function<void(const std::string&)> report) {
    world.System<AutopilotSystem>().report = std::move(report);
}

}  // namespace firecity::app
