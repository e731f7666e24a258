#pragma once
// The run of one vehicle-mode level: the train drives along the line, and
// at each station the passengers waiting on the platform come to it once it
// stands still beside the platform and board when they reach it. With every
// station served, stopping at the terminus finishes the level: it pays,
// opens the next level (LevelUnLocker) and returns to the level menu.
//
// The level's builder fills the stations, the train, the driving
// controller whose pedal values the train reads, and the HUD texts. Each
// passenger on board pays passengerPay "score", the terminus finishPay.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace fc {
class Text;
}

namespace firecity {
class Control;
class LevelUnLocker;
class VehicleControl;
}  // namespace firecity

namespace firecity::content {

class TrainRun : public fc::Component {
public:
    struct Station {
        std::string name;
        float z = 0;
        std::vector<fc::Ref<fc::GameObject>> walkers;
        bool served = false;
    };

    fc::Ref<Control> control;
    fc::Ref<VehicleControl> train;
    fc::Ref<LevelUnLocker> unlocker;
    std::vector<Station> stations;
    float terminusZ = 0;
    float direction = 1;
    float trainHalfLength = 6;
    int passengerPay = 25;
    int finishPay = 100;
    fc::Ref<fc::Text> taskText, passengersText, moneyText, messageText;

    int passengers = 0;
    bool finished = false;

    void Start() override;
    void Update() override;

    // The first station not yet served, or -1 when only the terminus is left.
    int NextStation() const;
    int PassengersWaiting() const;

    static constexpr float kStopped = 2.5f;      // km/h: standing still, doors open
    static constexpr float kBoardReach = 3.7f;   // metres from the line's middle a passenger steps on from
    static constexpr float kMessageSeconds = 4;  // how long a message stays
    // Along the train, past its ends: a train stopped anywhere at the platform takes every waiting spot.
    static constexpr float kDoorReach = 6.5f;

private:
    void Say(const std::string& message);
    void Board(Station& station, float trainZ);
    void ShowMoney() const;
    float messageLeft_ = 0;
};

}  // namespace firecity::content
