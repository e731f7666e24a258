/*
 * Runs the player's side of a mission from frame counters: goals are checked every fifth frame
 * while active, and the HUD is rewritten every twentieth even when inactive. Other code sets the
 * mission flags and counters; CheckGoals reads them and either pays a reward and reopens the
 * markers, or ends the level through Win. Money lives in the money field during play and reaches
 * the preferences only in Win and Lose, so changes to it must come before those store it.
 */
#include "game/combat/player_controller.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/combat_links.h"
#include "game/combat/combat_world.h"
#include "game/combat/game_controller.h"
#include "game/combat/player.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/star_rating.h"

namespace firecity {

using fc::PlayerPrefs;

namespace {

// Either text of a pair may be missing; the other is still written.
void SetBoth(const fc::Ref<fc::Text>& a, const fc::Ref<fc::Text>& b, const std::string& s) {
    if (a) a->text = s;
    if (b) b->text = s;
}

void EnableBoth(const fc::Ref<fc::Text>& a, const fc::Ref<fc::Text>& b, bool on) {
    if (a) a->setEnabled(on);
    if (b) b->setEnabled(on);
}

}  // namespace

void PlayerController::Awake() {
    isActive = true;
    wc = GetComponent<WeaponController>();
    // The holder's stored magazines first, so the spare magazine given to slot 0 below lasts.
    if (wc) wc->LoadStoredMagazines();
    const int location = PlayerPrefs::GetInt(Keys::Location, 1);
    money = PlayerPrefs::HasKey(Keys::Score) ? PlayerPrefs::GetInt(Keys::ScoreIn(location), 0) : kStartMoney;
    // The magazine texts are filled a quarter of a second later, not here, so they show the counts
    // after the changes below.
    StartCoroutine(UpdateWGUIALL());
    cc = fc::FindObjectOfType<GameController>();
    UpdateScore();
    if (wc) {
        wc->ChangeWeaponTo(0);
        // Only an empty reserve is topped up, so the player starts with at least one spare
        // magazine in slot 0.
        if (Weapon* first = wc->At(0); first != nullptr && first->bulletsMag <= 0) first->bulletsMag += 1;
    }
}

void PlayerController::Start() {
    starthp = static_cast<float>(Player::kPlayerHealth);
    if (!player) player = GetComponent<Player>();
}

// The fraction is cut off, not rounded: 125.9 becomes 125 seconds and reads "Time: 2:05".
std::string PlayerController::FormatTimer(float seconds) {
    const int s = static_cast<int>(seconds);
    const int m = s / 60;
    const int r = s % 60;
    return "Time: " + std::to_string(m) + (r < 10 ? ":0" : ":") + std::to_string(r);
}

void PlayerController::Update() {
    if (isActive) {
        // Runs down even without a timed goal; the value matters only while missionFlag_Timer is
        // set.
        mission_Timer -= fc::Time::deltaTime();
        if (fc::Time::frameCount() % 5 == 0) CheckGoals();
    }
    if (fc::Time::frameCount() % 20 == 0) {
        UpdateWGUI();
        UpdateHealth();
        UpdateMissionGUI();
        UpdateWeaponGUI();
    }
}

// Distance and object destruction finish the level through Win. Kills and the timer pay
// kGoalReward and let play go on, and if both are met in one pass, both pay.
void PlayerController::CheckGoals() {
    if (missionFlag_Distance) {
        mission_Distance = fc::Vector3::Distance(transform().position(), mission_Target);
        if (mission_Distance <= 2.0f) Win();
    }
    if (missionFlag_Kills && mission_Kills >= missionFlag_KillsNeed) {
        money += kGoalReward;
        UpdateScore();
        // Cleared here so the next check cannot pay again, and before EnableBoth, which takes the
        // flag's new value to hide the kill texts.
        missionFlag_Kills = false;
        EndMission();
        EnableBoth(Kills1, Kills2, missionFlag_Kills);
        UpdateMissionGUI();
        DestroyAllBots();
    }
    if (missionFlag_Timer && mission_Timer <= 0.0f) {
        // The countdown usually overshoots zero by part of a frame or more, so it is set back to
        // exactly zero.
        mission_Timer = 0.0f;
        money += kGoalReward;
        UpdateScore();
        missionFlag_Timer = false;
        EnableBoth(Time1, Time2, false);
        UpdateMissionGUI();
        EndMission();
        DestroyAllBots();
    }
    if (missionFlag_ObjectDestruction && ObjectDestruction >= missionFlag_ObjectDestructionNeed) Win();
}

void PlayerController::EndMission() {
    // MarkerGroup is found by casting every active component, and the search stops at the first
    // match, so just one group is shown again.
    for (fc::Component* c : fc::World::Get().components()) {
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        if (auto* markers = dynamic_cast<MarkerGroup*>(c)) {
            markers->ShowAll();
            break;
        }
    }
    // Clearing the mission and the wanted level together also removes two of the reasons
    // OnFootControls has for showing the combat buttons.
    if (Control* control = fc::FindObjectOfType<Control>()) {
        control->mission = false;
        control->status = 0;
        control->aggression = 0;
    }
}

void PlayerController::DestroyAllBots() {
    // A brain is cast to Component to reach its object; one that is not a Component is skipped.
    for (BotBrain* bot : fc::FindObjectsOfType<BotBrain>())
        if (auto* c = dynamic_cast<fc::Component*>(bot)) fc::Destroy(c->gameObject());
}

void PlayerController::UpdateScore() {
    SetBoth(score1, score2, "$ " + std::to_string(money));
}

void PlayerController::UpdateHealth() {
    const int health = player ? player->health : 0;
    // Integer division turns 2000 into 100 for display. 1990 shows 99, and anything from 1 to 19
    // shows 0 though the player still lives.
    SetBoth(health1, health2, "Health: " + std::to_string(health / 20));
    if (hpbar && starthp != 0.0f) {
        const fc::Vector3 s = hpbar->transform().localScale();
        // Only the x scale follows health: 500 of 2000 gives 0.25, while height and depth keep
        // their values.
        hpbar->transform().setLocalScale({static_cast<float>(health) / starthp, s.y, s.z});
    }
}

void PlayerController::UpdateWGUI() {
    if (!wc) return;
    for (int i = 0; i < static_cast<int>(wtxt.size()); ++i) {
        const Weapon* w = wc->At(i);
        if (w != nullptr && wtxt[static_cast<size_t>(i)]) wtxt[static_cast<size_t>(i)]->text = w->CountText();
    }
}

fc::RoutineTask PlayerController::UpdateWGUIALL() {
    co_await fc::WaitForSeconds{0.25f};
    UpdateWGUI();
}

void PlayerController::UpdateWeaponGUI() {
    if (!wc) return;
    const int id = wc->currentWeaponId;
    if (const Weapon* w = wc->Current(); w != nullptr && weapontxt) weapontxt->text = w->CountText();
    // A weapon id without a picture in the list leaves the previous picture in place.
    if (weaponimage && id >= 0 && id < static_cast<int>(weaponImass.size()))
        weaponimage->sprite = weaponImass[static_cast<size_t>(id)];
}

// Switches the goal texts on or off, while UpdateMissionGUI writes their content. The survive
// lines come last because they must override what the flags have just hidden.
void PlayerController::UpdMissionGUI() {
    EnableBoth(Time1, Time2, missionFlag_Timer);
    EnableBoth(Kills1, Kills2, missionFlag_Kills);
    EnableBoth(Destroy1, Destroy2, missionFlag_ObjectDestruction);
    if (!survive) return;
    EnableBoth(Kills1, Kills2, true);
    EnableBoth(Time1, Time2, true);
    for (const auto& t : {Time1, Time2})
        if (t) t->resizeTextForBestFit = true;
}

// Later blocks overwrite earlier ones on the shared texts: in survive mode the time pair shows the
// best score, unless a timed goal is also set.
void PlayerController::UpdateMissionGUI() {
    if (missionFlag_Kills) {
        SetBoth(Kills1, Kills2,
                "Kills: " + std::to_string(mission_Kills) + "/" + std::to_string(missionFlag_KillsNeed));
    }
    if (survive) {
        SetBoth(Kills1, Kills2, "Kills: " + std::to_string(mission_Kills));
        const int best = PlayerPrefs::GetInt(Keys::maxkill, 0);
        SetBoth(Time1, Time2, "Best Score: " + std::to_string(best));
        // The record is stored as soon as it is beaten. With a best of 12 and 13 kills, this pass
        // still shows 12 and the next shows 13.
        if (best < mission_Kills) {
            PlayerPrefs::SetInt(Keys::maxkill, mission_Kills);
            fc::Debug::Log(std::to_string(PlayerPrefs::GetInt(Keys::maxkill, 0)));
        }
    }
    if (missionFlag_Timer) SetBoth(Time1, Time2, FormatTimer(mission_Timer));
    if (missionFlag_ObjectDestruction) {
        SetBoth(Destroy1, Destroy2,
                "Destroyed: " + std::to_string(ObjectDestruction) + "/" +
                    std::to_string(missionFlag_ObjectDestructionNeed));
    }
}

void PlayerController::Win() {
    isActive = false;
    fc::Debug::LogWarning("YOU WIN!");
    if (GameController* gc = combat::SceneGameController()) {
        if (gc->ScreenWin) gc->ScreenWin->SetActive(true);
        gc->HideJOY();
    }
    fc::Time::setTimeScale(0);
    const int location = PlayerPrefs::GetInt(Keys::Location, 0);
    const int ended = PlayerPrefs::GetInt(Keys::LevelEnded(location), 0);
    // Progress moves one level at a time, and only when the current level lies beyond the last one
    // ended: with 3 ended, winning level 4 stores 4, while replaying level 2 changes nothing.
    if (PlayerPrefs::GetInt(Keys::LevelCurrent(location), 0) > ended)
        PlayerPrefs::SetInt(Keys::LevelEnded(location), ended + 1);
    PlayerPrefs::SetInt(Keys::ScoreIn(location), money);
    // The menu's stars for this level: the share of health left (see star_rating.h).
    const Player* body = player.get();
    // 1000 health left of 2000 passes 0.5; without a body the share counts as full.
    RecordStars(location, PlayerPrefs::GetInt(Keys::LevelCurrent(location), 0),
                StarsFor(body != nullptr && starthp > 0 ? static_cast<float>(body->health) / starthp : 1.0f));
    gameObject().SendMessage("StopController");
}

void PlayerController::Lose() {
    if (survive && PlayerPrefs::GetInt(Keys::maxkill, 0) < mission_Kills)
        PlayerPrefs::SetInt(Keys::maxkill, mission_Kills);
    isActive = false;
    fc::Debug::LogWarning("YOU LOSE!");
    GameController* gc = combat::SceneGameController();
    if (gc != nullptr) {
        if (gc->ScreenLose) gc->ScreenLose->SetActive(true);
        gc->HideJOY();
    }
    fc::Time::setTimeScale(0);
    const int location = PlayerPrefs::GetInt(Keys::Location, 0);
    // Stored before Replay, since the restarted scene reads its money back from the preferences in
    // Awake.
    PlayerPrefs::SetInt(Keys::ScoreIn(location), money);
    gameObject().SendMessage("StopController");
    StartCoroutine(Mission());
    // StartCoroutine does not hold this method up, so the restart is requested without waiting for
    // the three seconds in Mission.
    if (cc) cc->Replay();
}

void PlayerController::Death() {
    // Cleared first, since Player::Update calls Death whenever health is zero and this flag is
    // set.
    isActive = false;
    fc::Debug::LogWarning("YOU DIE!");
    if (fc::GameObject* snd = fc::GameObject::Find(Names::sndDie)) {
        if (auto* source = snd->GetComponent<fc::AudioSource>()) source->Play();
    }
    // The cost is taken before Lose stores the money, and never goes below zero: 200 becomes 0,
    // not -100.
    money = std::max(0, money - kDeathCost);
    UpdateScore();
    gameObject().SendMessage("StopController");
    Lose();
}

void PlayerController::HideGameGUI() {
    if (fc::GameObject* game = fc::GameObject::Find(Names::Game)) game->SetActive(false);
}

fc::RoutineTask PlayerController::Mission() {
    co_await fc::WaitForSeconds{3};
}

}  // namespace firecity
