/*
 * Raises the stored level index when a level is finished, then counts frames in Update before
 * returning to the level menu.
 */
#include "game/flow/level_un_locker.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "game/flow/global.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"

namespace firecity {

// With 5 stored, finishing level 3 keeps 5 and finishing level 7 stores 7; in a scene other than
// the two vehicle levels the stored index is written back unchanged.
void LevelUnLocker::LevelUnLock() {
    const int stored = fc::PlayerPrefs::GetInt(Keys::LS, 0);
    const std::string& scene = fc::SceneManager::activeSceneName();
    const bool vehicleLevel = scene == Scenes::Game1 || scene == Scenes::Game2;
    fc::PlayerPrefs::SetInt(Keys::LS, vehicleLevel ? std::max(stored, Global::currentLVL) : stored);
    startTimer = true;
}

void LevelUnLocker::Update() {
    if (!startTimer) return;
    // Counts calls, not seconds, so the time scale does not change the wait.
    timer += 1;
    if (timer >= 120) {
        fc::Time::setTimeScale(1);
        fc::SceneManager::LoadScene(std::string(Scenes::Menu3));
    }
}

fc::RoutineTask LevelUnLocker::NextLevel() {
    co_await fc::WaitForSeconds{3};
    fc::SceneManager::LoadScene(std::string(Scenes::Menu3));
}

}  // namespace firecity
