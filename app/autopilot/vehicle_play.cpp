#include "app/autopilot/vehicle_play.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/vehicle_mode/level_plan.h"
#include "content/vehicle_mode/train_run.h"
#include "content/vehicle_mode/trains.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "game/firetruck/vehicle_control.h"
#include "game/flow/global.h"
#include "game/flow/my_buttom_events.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"

namespace firecity::app {
namespace {

using fc::PlayerPrefs;

// The workshop's panels by price: the first affordable one is bought.
struct Upgrade {
    const char* button;
    std::string_view key;
    int price;
    const char* what;
};
constexpr Upgrade kUpgrades[] = {
    {"buy_type1", Keys::TrainEngine, 100, "the engine upgrade"},
    {"buy_type2", Keys::TrainBrakes, 200, "the brakes upgrade"},
};

// Driving: the speed kept (m/s), the braking the train can surely do (m/s^2), and how close to the
// platform's middle it aims to stand (m).
constexpr float kCruise = 15;
constexpr float kBraking = 0.9f;
constexpr float kBacking = 3;
constexpr float kStopWithin = 1.5f;

constexpr int kTrainPrice = 1000;
constexpr int kTrainReserve = 200;  // kept back when buying a train, for the workshop

}  // namespace

bool ShowroomPlay::Fits() {
    return fc::FindObjectOfType<MyButtomEvents>() != nullptr;
}

void ShowroomPlay::Update() {
    if (hands().Waiting()) return;
    if (fc::SceneManager::activeSceneName() == Scenes::Menu2) {
        Showroom();
    } else if (fc::SceneManager::activeSceneName() == Scenes::Menu3) {
        LevelMenu();
    }
}

void ShowroomPlay::Showroom() {
    const MyButtomEvents* events = fc::FindObjectOfType<MyButtomEvents>();
    if (events->GUI1 && events->GUI1->activeSelf()) {
        hands().Press3DIfShown(Buttons::playMenu1);
        return;
    }
    if (buying_ > 0) {
        // Browse to the train being bought, then buy it; it is driven from then on.
        if (Global::TrainSelect < buying_) {
            hands().Press3DIfShown(Buttons::NextTrain);
            return;
        }
        hands().Press3DIfShown(Buttons::BUY);
        Say("autopilot: bought the " + std::string(content::Train(buying_).name) + ", $" +
            std::to_string(PlayerPrefs::GetInt(Keys::score, 0) - kTrainPrice) + " left");
        buying_ = 0;
        return;
    }
    if (!shopped_) {
        shopped_ = true;
        const int score = PlayerPrefs::GetInt(Keys::score, 0);
        // The next train along, once the money covers it with some to spare.
        const int next = Global::TrainSelect + 1;
        if (next < content::kTrainCount && PlayerPrefs::GetInt(Keys::Store(next), 0) != 1 &&
            score >= kTrainPrice + kTrainReserve) {
            buying_ = next;
            return;
        }
        for (const Upgrade& u : kUpgrades) {
            if (score < u.price || PlayerPrefs::GetInt(u.key, 0) >= 100) continue;
            if (!hands().ClickIfShown(u.button)) continue;
            Say("autopilot: bought " + std::string(u.what) + " for every train, $" + std::to_string(score - u.price) +
                " left");
            return;
        }
        Say("autopilot: $" + std::to_string(score) + ", nothing to buy yet");
    }
    hands().Press3DIfShown(Buttons::playMenu2);
}

void ShowroomPlay::LevelMenu() {
    const int open = PlayerPrefs::GetInt(Keys::LS, 0);
    if (lastFinished > 0) {
        Say("autopilot: level " + std::to_string(lastFinished) + " done, level " + std::to_string(open + 1) +
            " is open");
        lastFinished = 0;
        hands().Press3DIfShown(Buttons::Back);  // to spend the takings
        return;
    }
    const int level = std::min(open + 1, 10);
    Say("autopilot: starting level " + std::to_string(level));
    hands().Press3DIfShown(Buttons::StartLevel(level));
    hands().Wait(30);
}

bool LinePlay::Fits() {
    return fc::FindObjectOfType<content::TrainRun>() != nullptr;
}

void LinePlay::Start() {
    run_ = fc::FindObjectOfType<content::TrainRun>();
}

void LinePlay::Update() {
    content::TrainRun* run = run_.get();
    if (run == nullptr || !run->train) return;
    if (run->finished) {
        hands().StopDriving();
        if (!reported_) {
            reported_ = true;
            ShowroomPlay::lastFinished = Global::currentLVL;
            Say("autopilot: level " + std::to_string(Global::currentLVL) + " finished, " +
                std::to_string(run->passengers) + " passengers, $" +
                std::to_string(PlayerPrefs::GetInt(Keys::score, 0)));
        }
        return;
    }
    const int next = run->NextStation();
    if (next != station_) {
        if (station_ >= 0 && next != station_) Say("autopilot: station " + std::to_string(station_ + 1) + " served");
        station_ = next;
    }
    const float goalZ = next >= 0 ? run->stations[static_cast<size_t>(next)].z : run->terminusZ;
    fc::Transform& t = run->train->transform();
    const float ahead = (goalZ - t.position().z) * run->direction;
    const fc::Rigidbody* body = run->train->GetComponent<fc::Rigidbody>();
    const float v = body != nullptr ? body->velocity().z * run->direction : 0.0f;  // m/s, + along the line

    // The speed to hold now: as fast as still lets the train stop at the goal, backing up past it.
    float wanted = 0;
    if (ahead > kStopWithin) {
        wanted = std::min(kCruise, std::sqrt(2 * kBraking * (ahead - kStopWithin * 0.5f)));
    } else if (ahead < -kStopWithin) {
        wanted = -std::min(kBacking, std::sqrt(2 * kBraking * (-ahead)));
    }
    const float error = wanted - v;
    float pedal = 0;
    if (error > 0.4f) pedal = 1;    // gas, or braking a roll backwards
    if (error < -0.4f) pedal = -1;  // brake, or backing up
    hands().Axis("Vertical", pedal);
    hands().Axis("Brake", 0);
}

}  // namespace firecity::app
