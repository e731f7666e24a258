/*
 * Runs the flow of a combat scene: the tutorial or shop at the start, pausing, bot spawning and
 * the storing of progress on the way out. Start reads the stored level and goes through
 * LoadMission to OpenTutor, which either shows the tutorial or opens the shop with combat stopped.
 * Both bot spawners check botNum, the live count, against botMax but do not change it here.
 * PlayerPrefs carries the tutorial countdown, weapon stock and money from one scene load to the
 * next.
 */
#include "game/combat/game_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/combat/shop.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"

namespace firecity {

using fc::PlayerPrefs;

namespace {

void Show(const fc::Ref<fc::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetCanvas(const fc::Ref<fc::GameObject>& holder, bool on) {
    if (!holder) return;
    if (auto* canvas = holder->GetComponent<fc::Canvas>()) canvas->setEnabled(on);
}

Shop* SceneShop() {
    fc::GameObject* go = fc::GameObject::Find(Names::Shop);
    return go != nullptr ? go->GetComponent<Shop>() : nullptr;
}

}  // namespace

void GameController::Start() {
    cc = fc::FindObjectOfType<Control>();
    HideJOY();
    if (MakeBotArroundPlayer) _t = botAddDelay;
    const int location = PlayerPrefs::GetInt(Keys::Location, 0);
    currentLevel = PlayerPrefs::GetInt(Keys::LevelCurrent(location), 0);
    fc::Debug::LogWarning(std::string(kLoadedLevelLog) + std::to_string(currentLevel));
    LoadMission();
}

// The lookup by name serves while the body is active; the playerController reference stands in
// when no such object is found.
void GameController::LoadMission() {
    OpenTutor();
    HideJOY();
    fc::GameObject* body = fc::GameObject::Find(Names::FPSController);
    PlayerController* pc = body != nullptr ? body->GetComponent<PlayerController>() : playerController.get();
    if (pc != nullptr) pc->UpdMissionGUI();
}

// The stored value counts down once per controller, guarded by tutorOpened. A store without the
// key shows the tutorial and saves 1, the next start shows it and saves 0, and the third finds 0,
// opens the shop and saves -1.
void GameController::OpenTutor() {
    HideJOY();
    if (tutorOpened) return;
    int a = 2;
    if (PlayerPrefs::HasKey(Keys::tutor)) {
        a = PlayerPrefs::GetInt(Keys::tutor, 0);
        if (a >= 1) Show(tutor, true);
        if (a <= 0) {
            SetPause(true);
            StartShop();
        }
    } else {
        Show(tutor, true);
    }
    PlayerPrefs::SetInt(Keys::tutor, a - 1);
    tutorOpened = true;
}

void GameController::NextTutor(int number) {
    Cam* follow = cc ? cc->my_camera.get() : nullptr;
    for (int i = 0; i < static_cast<int>(tutorl.size()); ++i) {
        const bool shown = i == number;
        Show(tutorl[static_cast<size_t>(i)], shown);
        // A page beyond the end of tutortarget, or with an empty entry there, is shown without
        // moving the camera.
        if (!shown || follow == nullptr || i >= static_cast<int>(tutortarget.size())) continue;
        if (fc::GameObject* t = tutortarget[static_cast<size_t>(i)].get()) follow->target = &t->transform();
    }
    if (number < kShopPage) return;
    StartShop();
    if (follow != nullptr && cc && static_cast<int>(cc->View.size()) > kShopView) {
        if (fc::GameObject* view = cc->View[kShopView].get()) {
            follow->target = &view->transform();
            follow->Switch = true;
            // The camera button counts from the view shown, so its next press changes it.
            cc->cam = kShopView;
        }
    }
}

void GameController::SetPause(bool on) {
    for (const char* tag : {Tags::Player, Tags::bot}) {
        for (fc::GameObject* go : fc::GameObject::FindGameObjectsWithTag(tag)) {
            // Figures with health below 1 are left as they are, so resuming does not set the dead
            // going again.
            if (auto* p = go->GetComponent<Player>(); p != nullptr && p->health >= 1) p->SetActive(on);
        }
    }
    fc::Time::setTimeScale(on ? 1.0f : 0.0f);
    SetJoysticks(on);
}

void GameController::StartShop() {
    HideJOY();
    Show(GAME, true);
    if (Shop* shop = SceneShop()) shop->Open();
    Show(SHOP, true);
    SetPause(false);
}

void GameController::CloseShop() {
    // The first close brings the joysticks back and sets shopOpened; a later close hides GAME
    // instead. Neither path restarts time, which StartShop stopped, so SetPause(true) must follow.
    const bool wasOpened = shopOpened;
    Show(SHOP, false);
    if (Shop* shop = SceneShop()) shop->SaveShopPrefs();
    if (wasOpened) {
        Show(GAME, false);
        return;
    }
    ShowJOY();
    shopOpened = true;
}

void GameController::SetJoysticks(bool on) {
    SetCanvas(joy1, on);
    SetCanvas(joy2, on);
}

void GameController::HideJOY() {
    SetJoysticks(false);
}

void GameController::ShowJOY() {
    SetJoysticks(true);
}

void GameController::SpawnAround(const fc::Prefab& prefab, float k, bool shifted) {
    if (!prefab || !player) return;
    // With radius 20 and k 0 the offset is (20, 0, 0), or (30, 0, 10) when shifted. The shift
    // moves the ring's centre off the player, so shifted bots land between about 6 and 34 units
    // away.
    const float shift = shifted ? radius * 0.5f : 0.0f;
    const fc::Vector3 offset{radius * std::cos(k) + shift, 0, radius * std::sin(k) + shift};
    const float turn = static_cast<float>(fc::Random::Range(0, 360));
    fc::Instantiate(prefab, player->position() + offset, fc::Quaternion::Euler(0, turn, 0));
}

void GameController::MakeBot() {
    if (botNum >= botMax || bot.empty()) return;
    // The angle is drawn in whole numbers and used as radians, as the spawn ring always has been.
    const auto k = static_cast<float>(fc::Random::Range(0, 360));
    const int wanted = cc ? cc->status : 0;
    // Without cc the wanted level counts as 0, so entry 0 is used.
    const size_t pick = wanted >= 5 ? static_cast<size_t>(fc::Random::Range(0, static_cast<int>(bot.size()))) : 0;
    SpawnAround(bot[pick], k, true);
}

bool GameController::CanMakeBotinWave() {
    const auto* pc = player ? player->GetComponent<PlayerController>() : nullptr;
    const int kills = pc != nullptr ? pc->mission_Kills : 0;
    if (botNum >= botMax) return false;
    // Living and killed bots together fill the wave: with botInWave at 10, 3 alive and 6 killed
    // leave room for one more, while 4 alive and 6 killed do not. The wave ends only when the
    // kills alone reach 10, and on the last wave endwave is not set here.
    if (botNum + kills < botInWave) return true;
    if (waveNumber == waveMAX) return false;
    if (kills >= botInWave) {
        endwave = true;
        Show(Nextwave, true);
    }
    return false;
}

void GameController::MakeBotinWave() {
    if (endwave || !CanMakeBotinWave() || bot.empty()) return;
    const auto k = static_cast<float>(fc::Random::Range(0, 360));
    const auto pick = static_cast<size_t>(fc::Random::Range(0, static_cast<int>(bot.size())));
    SpawnAround(bot[pick], k, false);
}

void GameController::StoreProgress() const {
    const int location = PlayerPrefs::GetInt(Keys::Location, 1);
    // A scene without the player's body keeps what is stored rather than writing zeros over it.
    if (playerWeapons) {
        for (int j = 1; j <= WeaponController::kPlayerSlots; ++j) {
            // Slots are numbered from 1 in the keys but from 0 in At.
            if (const Weapon* w = playerWeapons->At(j - 1))
                PlayerPrefs::SetInt(Keys::Weapon(j, location), w->bulletsMag);
        }
    }
    if (playerController) PlayerPrefs::SetInt(Keys::ScoreIn(location), playerController->money);
}

void GameController::Replay() {
    StoreProgress();
    fc::SceneManager::LoadScene(fc::SceneManager::activeSceneName());
    // SetPause(false) may have left the scale at 0, which would hold the loaded scene still.
    fc::Time::setTimeScale(1);
}

void GameController::LoadMenu() {
    StoreProgress();
    PlayerPrefs::SetInt(Keys::levels, currentLevel == kSurvivalLevel ? kSurvivalLevel : 1);
    fc::SceneManager::LoadScene(std::string(Scenes::MainMenu));
    fc::Time::setTimeScale(1);
}

void GameController::OpenGameURL() {
    if (!gameURL.empty()) fc::Application::OpenURL(gameURL);
}

fc::RoutineTask GameController::Mission() {
    co_await fc::WaitForSeconds{3};
    Show(miss, false);
}

}  // namespace firecity
