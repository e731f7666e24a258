#pragma once
// The combat controller of the game scene, on the object "GameController".
// At start it reads the location's current level, opens the combat tutorial
// (the first two level starts of a fresh store) or else the weapon shop, and
// refreshes the player character's mission HUD. It holds the live-bot count
// and limit the wanted level sets, spawns bots around the player (MakeBot,
// MakeBotinWave), pauses and resumes combat, opens and closes the weapon shop
// and steps the tutorial pages; Replay and LoadMenu store the weapon stock
// and the money before leaving.
//
// SetPause(true) lets combat run and SetPause(false) stops it: the parameter
// means running. Buttons: NextTutor(i) on the tutorial pages, CloseShop then
// SetPause(true) on the shop's close button, LoadMenu, OpenGameURL, Mission.
//
// For the enemy bots: `bot` holds the templates (entry 0 the ordinary bot;
// wanted level 5 draws any entry), each bot raises botNum when it starts and
// lowers it when it dies or is despawned; the limit is enforced only in MakeBot.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class Control;
class PlayerController;
class WeaponController;

class GameController : public fc::Component {
public:
    // The warning written at every start, followed by the level's number.
    static constexpr std::string_view kLoadedLevelLog = "Loaded Level: ";

    fc::Ref<fc::Transform> player;
    fc::Ref<PlayerController> playerController;
    fc::Ref<WeaponController> playerWeapons;
    int botMax = 0;
    int botNum = 0;
    float _t = 0.0f;
    bool MakeBotArroundPlayer = false;
    float botAddDelay = 0.0f;
    float radius = 0.0f;
    std::vector<fc::Prefab> bot;
    int currentLevel = 0;
    fc::Ref<fc::GameObject> ScreenWin, ScreenLose;
    fc::Ref<fc::GameObject> tutor;
    bool tutorOpened = false;
    fc::Ref<fc::GameObject> GAME, SHOP;
    bool shopOpened = false;
    fc::Ref<fc::GameObject> joy1, joy2;
    fc::Ref<fc::GameObject> miss;
    fc::Ref<fc::GameObject> Nextwave;
    fc::Ref<Control> cc;
    int waveNumber = 0, waveMAX = 0;
    int botInWave = 0;
    bool endwave = false;
    std::vector<fc::Ref<fc::GameObject>> tutorl;
    std::vector<fc::Ref<fc::GameObject>> tutortarget;

    // The game's web address; empty as shipped, and then OpenGameURL does nothing.
    std::string gameURL;

    static constexpr int kShopPage = 4;  // NextTutor from this page on opens the shop
    static constexpr int kShopView = 5;  // the follow camera's anchor while shopping
    static constexpr int kSurvivalLevel = 10;

    void Start() override;

    void LoadMission();
    void OpenTutor();
    void NextTutor(int number);
    void SetPause(bool on);
    void StartShop();
    void CloseShop();
    void HideJOY();
    void ShowJOY();
    bool CanMakeBot() const { return botNum < botMax; }
    void MakeBot();
    bool CanMakeBotinWave();
    void MakeBotinWave();
    void Replay();
    void LoadMenu();
    void OpenGameURL();
    fc::RoutineTask Mission();

private:
    void StoreProgress() const;
    void SpawnAround(const fc::Prefab& prefab, float k, bool shifted);
    void SetJoysticks(bool on);
};

}  // namespace firecity
