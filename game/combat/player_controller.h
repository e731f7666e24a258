#pragma once
// The player character on the on-foot body "FPSController" (tag "Player"),
// beside its Player (health) and WeaponController: the combat money, the HUD
// of money, health, weapons and mission goals, the goal checks every fifth
// frame, and the endings: Win (stores the level reached and the money), Lose
// (stores the money, restarts the scene) and Death (costs 300 money, then Lose).
//
// Money at creation: "Score" + location when the main menu has written
// "Score", else 500 (a game scene started on its own). The HUD texts come in
// pairs that always show the same.
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace fc {
class Image;
class Text;
}  // namespace fc

namespace firecity {

class GameController;
class Player;
class WeaponController;

class PlayerController : public fc::Component {
public:
    bool isActive = false;
    int money = 0;
    bool missionFlag_Kills = false;
    int missionFlag_KillsNeed = 0;
    bool missionFlag_ObjectDestruction = false;
    int missionFlag_ObjectDestructionNeed = 0;
    bool survive = false;
    bool missionFlag_Distance = false;
    bool missionFlag_Timer = false;
    int mission_Kills = 0;
    int ObjectDestruction = 0;
    float mission_Distance = 0.0f;
    float mission_Timer = 0.0f;
    float boss_kill = 0.0f;
    fc::Vector3 mission_Target;
    std::array<fc::Ref<fc::Text>, 7> wtxt;
    fc::Ref<fc::Text> weapontxt;
    fc::Ref<fc::Image> weaponimage;
    std::vector<fc::SpritePtr> weaponImass;
    fc::Ref<fc::Text> score1, score2;
    fc::Ref<fc::Text> health1, health2;
    fc::Ref<fc::Text> Time1, Time2;
    fc::Ref<fc::Text> Kills1, Kills2;
    fc::Ref<fc::Text> Destroy1, Destroy2;
    fc::Ref<Player> player;
    fc::Ref<fc::GameObject> hpbar;
    float starthp = 2000.0f;
    fc::Ref<WeaponController> wc;
    fc::Ref<GameController> cc;

    static constexpr int kStartMoney = 500;
    static constexpr int kGoalReward = 1000;
    static constexpr int kDeathCost = 300;

    void UpdateScore();
    void UpdateHealth();
    void UpdateWGUI();
    void UpdateWeaponGUI();
    void UpdMissionGUI();
    void UpdateMissionGUI();
    fc::RoutineTask UpdateWGUIALL();
    void Win();
    void Lose();
    void Death();
    void HideGameGUI();
    fc::RoutineTask Mission();
    void StopAll() {}
    void StartAll() {}

    // "Time: m:ss" of a whole number of seconds.
    static std::string FormatTimer(float seconds);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void CheckGoals();
    void EndMission();
    static void DestroyAllBots();
};

}  // namespace firecity
