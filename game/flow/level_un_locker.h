#pragma once
// Placed in the vehicle-mode level: LevelUnLock, called when the player
// reaches the end, opens the next level and, 120 frames later, returns to the
// level menu "Menu3" (the frames let the arrival be seen).
//
// "LS" never goes down: finishing level N (Global::currentLVL) stores the
// larger of the stored index and N, so level N + 1 opens and levels bought
// or opened before stay open.
#include <string>

#include "engine/scene/component.h"

namespace firecity {

class LevelUnLocker : public fc::Component {
public:
    std::string loadLevelNext;
    int timer = 0;
    bool startTimer = false;

    void Update() override;
    void LevelUnLock();
    fc::RoutineTask NextLevel();
};

}  // namespace firecity
