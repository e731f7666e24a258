/*
 * Runs a fire mission from start to finish: it lights the sites, counts down the clock, keeps
 * score and water, and decides between winning and losing. It also switches the player between
 * driving and walking, along with the cameras and controls that belong to each. Start puts the
 * player in the vehicle, and StartMiss then collects the sites, draws the first mission and loads
 * the stored upgrades. After that Update drives the clock, the wanted level and the end checks,
 * while the Button methods change modes. Pause is the shared gate that stops nearly all of Update.
 */
#include "game/firetruck/control.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/kits/car_camera.h"
#include "engine/kits/car_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/combat/game_controller.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/firebar.h"
#include "game/firetruck/move_player.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"
#include "game/flow/screen_fader.h"
#include "game/flow/star_rating.h"
#include "game/flow/stored_ranges.h"
#include "game/flow/ui.h"

namespace firecity {

using fc::GameObject;
using fc::PlayerPrefs;
using fc::Quaternion;
using fc::Vector3;

namespace {

constexpr float kParkedMass = 5000.0f;  // heavy enough to stay where it stopped with the controller off
constexpr float kDrivingMass = 1500.0f;
constexpr float kNearHeight = 4.36f;
constexpr float kHighHeight = 30.0f;

void Show(const fc::Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// A null reference counts as hidden, so an unset button reads the same as one switched off.
bool Shown(const fc::Ref<GameObject>& go) {
    return go && go->activeSelf();
}

void SetText(const fc::Ref<fc::Text>& t, std::string s) {
    if (t) t->text = std::move(s);
}

// A missing entry (a short list in the scene) simply means nothing to show.
GameObject* At(const std::vector<fc::Ref<GameObject>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

struct WantedStep {
    float botAddDelay;
    int botMax;
};
// Row status - 1 holds the settings for that wanted level: level 1 asks for a bot every 15 seconds
// with botMax 2, level 5 every 4 seconds with botMax 10.
constexpr std::array<WantedStep, 5> kWanted{{{15, 2}, {10, 5}, {6, 10}, {5, 8}, {4, 10}}};

// Exists for its initializer, which registers the reset of the static control flags during static
// initialization.
const bool registered = fc::Statics::OnReset([] { Control::ResetStatics(); });

}  // namespace

void Control::ResetStatics() {
    rulecontrol = false;
    girocontrol = false;
    arrowcontrol = false;
}

fc::CarController* Control::Vehicle() const {
    return car_transform ? car_transform->GetComponent<fc::CarController>() : nullptr;
}

fc::Rigidbody* Control::Body() const {
    return car_transform ? car_transform->GetComponent<fc::Rigidbody>() : nullptr;
}

void Control::SetVehicleEnabled(bool on) const {
    if (auto* v = Vehicle()) v->setEnabled(on);
}

void Control::SetFollowCamEnabled(bool on) const {
    if (!camera) return;
    if (auto* c = camera->GetComponent<Cam>()) c->setEnabled(on);
}

// With no anchor at index the camera keeps its old target, but the orbit mode still changes.
// Zeroing the camera's local pose puts it exactly on its parent, dropping any offset left from
// before.
void Control::AimFollowCam(int index, bool orbit) const {
    if (my_camera) {
        if (GameObject* anchor = At(View, index)) my_camera->target = &anchor->transform();
        my_camera->Switch = orbit;
    }
    if (camera) {
        camera->transform().setLocalPosition(Vector3::zero());
        camera->transform().setLocalRotation(Quaternion::identity());
    }
}

// ---------------------------------------------------------------------------
// Start-up and modes

void Control::Start() {
    start = true;
    cc = fc::FindObjectOfType<GameController>();
    i_radio = 0;
    cam = 0;

    Replay = false;
    Pause = false;
    Quit = false;
    Show(end_menu, false);
    Show(pause_menu, false);
    Show(by_auto_btn, true);

    // Vehicles compare identities with this one, so it must be the vehicle's own.
    if (car_transform) {
        if (auto* identity = car_transform->GetComponent<Cameras>()) name_car = identity->EnsureIdentity();
    }

    if (start) {
        fc::Debug::LogError(kInVehicleLog);
        Show(move_btn, false);
        SetVehicleEnabled(true);
        // The walking body becomes a child of the vehicle and travels with it. It is centred on x
        // and z but keeps its own local height.
        if (player_detected && car_transform) {
            fc::Transform& pd = player_detected->transform();
            pd.SetParent(car_transform.get());
            pd.setLocalPosition({0, pd.localPosition().y, 0});
            pd.setLocalRotation(Quaternion::identity());
        }
        Show(Player, false);
        Show(by_auto_btn, true);
        AimFollowCam(3, true);
        cam = 0;
        start = false;
        HideJOY();
    }
    StartMiss();
}

// Toggles between driving and walking. by_auto_btn doubles as the state: while it shows, the
// player is at the wheel, and ButtonCam, ButtonPause and Win read it the same way. Whoever hides
// it for another reason must remember the state elsewhere, as ButtonPause does with caronot.
void Control::ButtonUgon() {
    fc::Rigidbody* body = Body();
    if (Shown(by_auto_btn)) {
        // Out of the vehicle: park it and hand the view to the follow camera.
        SetFollowCamEnabled(true);
        if (CarCamera) CarCamera->setEnabled(false);
        if (body) body->setVelocity(Vector3::zero());
        SetVehicleEnabled(false);
        if (body) {
            body->setVelocity(Vector3::zero());
            body->setMass(kParkedMass);
        }
        UI::ClearPick();
        ShowJOY();
        Show(move_btn, true);
        AimFollowCam(5, true);
        SetVehicleEnabled(false);
        Show(by_auto_btn, false);
        caronot = false;
        // The view shown is View 5, and the camera button's next press turns it to View 6.
        cam = 5;
        return;
    }
    SetVehicleEnabled(true);
    // Undoes the parked mass, which would make the vehicle sluggish to drive.
    if (body) body->setMass(kDrivingMass);
    fc::Debug::LogError(kInVehicleLog);
    UI::ClearPick();
    Show(move_btn, false);
    HideJOY();
    SetVehicleEnabled(true);
    Show(by_auto_btn, true);
    AimFollowCam(3, true);
    cam = 0;
    if (CarCamera) {
        CarCamera->playerCar = car_transform;
        // The camera is moved to the vehicle before it is enabled, so it doesn't start from
        // wherever it was last left.
        if (car_transform) CarCamera->transform().setPosition(car_transform->position());
        CarCamera->setEnabled(true);
    }
    SetFollowCamEnabled(false);
    caronot = true;
}

void Control::ButtonCam() {
    if (Shown(by_auto_btn)) {
        UI::ClearPick();
        const int before = cam;
        // At the wheel the view alternates: 0 goes to 1 with the high camera at 30, and the next
        // press makes 2, which wraps to 0 with the near height 4.36.
        cam += 1;
        std::optional<float> height;
        if (cam >= 2) {
            cam = 0;
            height = kNearHeight;
        } else if (before == 0) {
            height = kHighHeight;
        } else if (before == -1) {
            height = kNearHeight;
        }
        if (CarCamera && height) CarCamera->height = *height;
        AimFollowCam(cam, cam == 3);
        fc::Debug::Log("VIEW" + std::to_string(cam));
        return;
    }
    if (auto* source = GetComponent<fc::AudioSource>(); source != nullptr && Butt) source->PlayOneShot(Butt);
    UI::ClearPick();
    // On foot the views alternate between 5, which orbits, and 6, which sticks to its anchor; any
    // other value enters at 5.
    cam = (cam == 4 || cam == 5) ? cam + 1 : 5;
    AimFollowCam(cam, cam == 5);
}

// The three control buttons exclude one another: each writes both flags and copies them to the
// vehicle. Arrow control is simply both flags off.
void Control::ButtonRuleControl() {
    girocontrol = false;
    rulecontrol = true;
    if (auto* v = Vehicle()) {
        v->useAccelerometerForSteering = false;
        v->steeringWheelControl = true;
    }
}

void Control::ButtonGiroControl() {
    girocontrol = true;
    rulecontrol = false;
    if (auto* v = Vehicle()) {
        v->useAccelerometerForSteering = true;
        v->steeringWheelControl = false;
    }
}

void Control::ButtonArrowControl() {
    girocontrol = false;
    rulecontrol = false;
    if (auto* v = Vehicle()) {
        v->useAccelerometerForSteering = false;
        v->steeringWheelControl = false;
    }
}

void Control::ButtonKprD() {
    Show(kppD_btn, false);
    Show(kppR_btn, true);
    UI::ClearPick();
}

void Control::ButtonKprf() {
    Show(kppD_btn, true);
    Show(kppR_btn, false);
    UI::ClearPick();
}

void Control::ButtonSettings() {
    Show(setting, !Shown(setting));
}

void Control::ButtonRadio() {
    const bool wasOn = radiob;
    radiob = !radiob;
    if (wasOn && radio_source) radio_source->Stop();
    // Each press moves on one track, whether it turns the radio on or off. With three tracks,
    // starting silent at 0, the presses play 1, stop, play 0, stop, play 2.
    i_radio += 1;
    // The size is cast before the subtraction, so an empty list gives -1 rather than a huge
    // unsigned number, and the index falls back to 0.
    if (i_radio > static_cast<int>(radio.size()) - 1) i_radio = 0;
    if (!radio_source) return;
    if (!radio.empty()) radio_source->clip = radio[static_cast<size_t>(i_radio)];
    if (!wasOn) radio_source->Play();
}

void Control::ButtonPause() {
    Pause = true;
    fc::Time::setTimeScale(0);
    Show(pause_menu, true);
    HideJOY();
    Show(misstext, false);
    if (Shown(by_auto_btn)) {
        // Hiding by_auto_btn below erases the sign that the player was driving, so caronot keeps
        // it for ButtonPlay.
        caronot = true;
        SetVehicleEnabled(false);
        Show(by_auto_btn, false);
    }
}

void Control::ButtonPlay() {
    UI::ClearPick();
    Pause = false;
    fc::Time::setTimeScale(1);
    if (Shown(pause_menu)) Show(pause_menu, false);
    if (Shown(end_menu)) Show(end_menu, false);
    // On foot only the joystick comes back; the vehicle stays disabled until the player gets in.
    if (!caronot) {
        ShowJOY();
        return;
    }
    Show(by_auto_btn, true);
    SetVehicleEnabled(true);
}

void Control::LeaveScene(const std::string& scene) {
    UI::ClearPick();
    Quit = true;
    // Leaving from the pause menu finds the time scale at zero, so it is set back before the next
    // scene loads.
    fc::Time::setTimeScale(1);
    if (screenFader) screenFader->fadeState = ScreenFader::FadeState::In;
    fc::SceneManager::LoadScene(scene);
    // The scene goes only after this frame, so the level is still ours to save.
    SavePlayerLevel();
}

void Control::ButtonExit() {
    LeaveScene(std::string(Scenes::MainMenu));
}

void Control::ButtonShop() {
    LeaveScene(std::string(Scenes::SettingMenu));
}

void Control::ButtonReplay() {
    Replay = true;
    fc::Time::setTimeScale(1);
    SavePlayerLevel();
    if (screenFader) screenFader->fadeState = ScreenFader::FadeState::In;
    fc::SceneManager::LoadScene(fc::SceneManager::activeSceneName());
}

// Only the canvas is switched off, so the joystick's object and its other components stay active.
void Control::HideJOY() {
    if (!joy1) return;
    if (auto* canvas = joy1->GetComponent<fc::Canvas>()) canvas->setEnabled(false);
}

void Control::ShowJOY() {
    if (!joy1) return;
    if (auto* canvas = joy1->GetComponent<fc::Canvas>()) canvas->setEnabled(true);
}

// Raises and lowers the wanted level and sends bots at the pace it sets. _t is the time since the
// last bot; it also grows at level 0, so a new wanted level can bring its first bot at once.
void Control::UpdateS() {
    // The wanted level only means something to the combat controller's bots.
    if (Pause || !cc) return;
    _t += fc::Time::deltaTime();
    // A running mission freezes the level where it is, but bots still arrive at that level's pace.
    if (!mission) {
        if (cc->botNum <= 0 && botnum <= 0 && status != 0) {
            // With no bots left, the level falls once half the current delay has passed. The table
            // row below then lengthens the delay, so the falls spread out: from level 3 they come
            // after about 3, 5 and 7.5 seconds on the same clock.
            if (_t > cc->botAddDelay * 0.5f) status -= 1;
            aggression = 0;
        }
        // The bar grows with the level: aggression must exceed multiple times the current status.
        // Rising only from 4 or below keeps status from climbing past 5, the last table row.
        if (status <= 4 && aggression > multiple * status) status += 1;
    }
    // Level 0 has no table row, so no bot is made; the check also keeps the index below in range.
    if (status < 1 || status > static_cast<int>(kWanted.size())) return;
    const WantedStep& step = kWanted[static_cast<size_t>(status - 1)];
    cc->botAddDelay = step.botAddDelay;
    cc->botMax = step.botMax;
    if (_t > cc->botAddDelay) {
        _t = 0;
        cc->MakeBot();
    }
}

// ---------------------------------------------------------------------------
// Missions

void Control::StartMiss() {
    // The sites are collected first and then hidden through their parents, leaving NewMiss to show
    // the ones it draws.
    missions.clear();
    for (firebar* site : fc::FindObjectsOfType<firebar>()) missions.emplace_back(site);
    for (const auto& site : missions) {
        if (fc::Transform* parent = site->transform().parent()) parent->gameObject().SetActive(false);
    }
    const int location = PlayerPrefs::GetInt(Keys::Location, 0);
    lvlcount = Stored::GetIntIn(Keys::LevelCurrent(location), 1, Stored::kMission);
    lvlprogress = lvlcount;
    NewMiss();
    LoadPrefs();
    carcontroll = Vehicle();
}

// Lights lvlprogress different sites at random and adds their time allowances to the clock. The
// caller sets lvlprogress first. If no site can be lit, lvlprogress stays as it is, so an empty
// mission isn't taken for a won one.
void Control::NewMiss() {
    fires.clear();
    if (lvlprogress <= 0) return;
    const int count = static_cast<int>(missions.size());
    // A location with fewer sites than the mission number lights what it has;
    // drawing for more would never find a free one.
    const int toLight = std::min(lvlprogress, count);
    const Vector3 from = Player ? Player->transform().position() : Vector3::zero();
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (int n = 0; n < toLight; ++n) {
        int index = fc::Random::Range(0, count);
        while (taken[static_cast<size_t>(index)]) index = fc::Random::Range(0, count);
        taken[static_cast<size_t>(index)] = true;
        firebar* site = missions[static_cast<size_t>(index)].get();
        if (site == nullptr) continue;
        GameObject& go = site->gameObject();
        currmiss = &go;
        fires.emplace_back(&go);
        go.SetActive(true);
        // Both the site and its parent must be active for the fire to show, since StartMiss
        // switched the parent off.
        if (fc::Transform* parent = go.transform().parent()) parent->gameObject().SetActive(true);
        const float d = Vector3::Distance(from, go.transform().position());
        // Farther sites give more time, and later missions give less. A site 90 units away adds 90
        // / 3 + 30 = 60 seconds in mission 1, but 90 / 6 + 20 / 4 = 20 in mission 4. The sum goes
        // on top of whatever the last mission left.
        time += lvlcount < 2 ? d / 3.0f + 30.0f : d / 6.0f + 20.0f / static_cast<float>(lvlcount);
    }
    // Only the fires actually lit can be put out; a shortfall must not make the mission unwinnable.
    if (!fires.empty()) lvlprogress = std::min(lvlprogress, static_cast<int>(fires.size()));
    // Taken after the additions, so time carried over counts as part of the full allowance when
    // stars are worked out.
    timeAtStart = time;
}

void Control::LoadPrefs() {
    for (int i = 0; i < 3; ++i)
        lvl[static_cast<size_t>(i)] = Stored::GetIntIn(Keys::Upgrade(i), 1, Stored::kUpgradeLevel) + 3;
    // Each upgrade level is stored in lvl with 3 added. A level of 1 becomes 4, which gives power
    // 7.2, a tank of 3200 and a top speed of 37.
    power = static_cast<float>(lvl[1]) * 0.8f + 4.0f;
    waterbar = waterbarcurrent = static_cast<float>(lvl[2]) * 300.0f + 2000.0f;
    enginespeed = static_cast<float>(lvl[0]) * 3.0f + 25.0f;
    score = PlayerPrefs::GetInt(Keys::score, 0);
    if (auto* v = Vehicle()) v->maxspeed = enginespeed;
    TUTOR = PlayerPrefs::GetInt(Keys::tutor, 1) != 0;
    prefsLoaded = true;
    // A change of 0 leaves the popup text alone but fills in both score texts.
    UpdateScore(0);
}

void Control::UpdateScore(int sc) {
    // The sum saturates instead of overflowing and never drops below zero. The popup shows the
    // change asked for, not the one applied: 30 points less 50 leaves 0 and still reads "-50
    // penalty".
    score = std::max(0, fc::Mathf::SaturatingAdd(score, sc));
    PlayerPrefs::SetInt(Keys::score, score);
    if (sc > 0) SetText(scoretext2, '+' + std::to_string(sc));
    if (sc < 0) SetText(scoretext2, std::to_string(sc) + " penalty");
    timeradd = 3;
    const std::string shown = "Score: " + std::to_string(PlayerPrefs::GetInt(Keys::score));
    SetText(scoretext, shown);
    SetText(scoretext3, shown);
}

void Control::UpdateGUI() {
    SetText(lvltext, "Mission: " + std::to_string(lvlcount));
    SetText(firetext, "Fire: " + std::to_string(lvlcount - lvlprogress) + "/" + std::to_string(lvlcount));
}

std::string Control::FormatTime(float seconds) {
    // The last frame before game over may overshoot below zero; show it as 0:00.
    const int s = std::max(0, static_cast<int>(seconds));
    // 65.9 seconds is cut to 65 and shown as "Time: 1:05"; the extra zero keeps the seconds at two
    // digits.
    const int minutes = s / 60;
    const int rest = s % 60;
    return "Time: " + std::to_string(minutes) + (rest > 9 ? ":" : ":0") + std::to_string(rest);
}

void Control::ReadPedals() {
    accel = std::clamp(fc::Input::GetAxis("Vertical"), -1.0f, 1.0f);
    // The brake is all or nothing: an axis above 0.5 is full braking, anything else none.
    brake = fc::Input::GetAxis("Brake") > 0.5f ? 1.0f : 0.0f;
}

void Control::Update() {
    // Read ahead of the pause check, so accel and brake follow the controls even while paused.
    ReadPedals();
    if (Pause) return;
    UpdateS();
    const float dt = fc::Time::deltaTime();

    if (TUTOR && lvlcount == 1 && !oneshot) {
        const fc::Rigidbody* body = Body();
        if (body != nullptr && std::fabs(body->velocity().x) > 0.6f) {
            OpenTutor(1);
            // Keeps this page from opening again each time the vehicle moves.
            oneshot = true;
        }
    }

    if (timeradd > 0) {
        timeradd -= dt;
        // The countdown doubles as the text's alpha. It starts at 3, so the text begins to fade
        // only in its last second.
        if (scoretext2) scoretext2->color = fc::Color{1, 1, 1, timeradd};
    } else {
        SetText(scoretext2, "");
    }

    // Checked against the frame count, not a timer of its own, so the text stays for up to 200
    // frames depending on when it appeared.
    if (Shown(misstext) && fc::Time::frameCount() % 200 == 1) Show(misstext, false);

    GameObject* lamp0 = At(migalka, 0);
    GameObject* lamp1 = At(migalka, 1);
    // The two lamps take turns, half a second each. A timer at exactly 0.5 or 1.0 matches no
    // branch and leaves the lamps as they are until the next frame.
    if (migalkatimer < 0.5f) {
        if (lamp0) lamp0->SetActive(true);
        if (lamp1) lamp1->SetActive(false);
    } else if (migalkatimer > 0.5f && migalkatimer < 1.0f) {
        if (lamp1) lamp1->SetActive(true);
        if (lamp0) lamp0->SetActive(false);
    } else if (migalkatimer > 1.0f) {
        migalkatimer = 0;
    }
    migalkatimer += dt;

    // The fire's clock stands still while a combat mission runs: a survive order outlasts most
    // fire allowances, and the player cannot be at both.
    if (!mission) time -= dt;
    SetText(timer, FormatTime(time));
    UpdateGUI();

    // The bar covers only the last 2000 units of water: 500 left gives a quarter of its width.
    // Above 2000 it isn't touched, so a larger tank drains for a while before the bar moves.
    if (waterbarcurrent <= 2000.0f && wbar) wbar->transform().setLocalScale({waterbarcurrent / 2000.0f, 0.5f, 1});

    // Tested before the win, so a last fire put out in the very frame the clock runs out still
    // loses. Setting Pause keeps this from running again next frame.
    if (time <= 0) {
        Pause = true;
        SetVehicleEnabled(false);
        HideJOY();
        fc::Time::setTimeScale(0);
        Show(end_menu, true);
        return;
    }

    // The order matters here. Stars need the finished mission's number and clock, so they are
    // recorded before lvlcount rises and NewMiss adds time. The level is saved after the rise,
    // because SavePlayerLevel stores lvlcount - 1 as the mission ended.
    if (lvlprogress <= 0) {
        // The menu's stars for this mission: the share of its time still left (see star_rating.h).
        RecordStars(PlayerPrefs::GetInt(Keys::Location, 0), lvlcount,
                    StarsFor(timeAtStart > 0 ? time / timeAtStart : 1.0f));
        lvlprogressStatus = lvlcount;
        lvlcount = fc::Mathf::SaturatingAdd(lvlcount, 1);
        SavePlayerLevel();
        Win();
        lvlprogress = lvlcount;
        NewMiss();
        // lvlcount has already moved on, so finishing mission 1 pays 2 * 40 = 80 points.
        UpdateScore(fc::Mathf::SaturatingMul(lvlcount, 40));
    }
}

void Control::Win() {
    if (move_Player) move_Player->water = false;
    // Back to the wheel; a player already there stays there.
    if (!Shown(by_auto_btn)) ButtonUgon();
    if (move_Player && move_Player->fx_water) move_Player->fx_water->SetActive(false);
    fc::Time::setTimeScale(0);
    // The next mission is drawn right after this call, but its clock waits until Pause is cleared.
    Pause = true;
    Show(WinMenu, true);
}

void Control::SavePlayerLevel() {
    const int location = PlayerPrefs::GetInt(Keys::Location, 0);
    // Writes only when lvlcount has passed the stored current level: with 3 stored and mission 3
    // just won, lvlcount is 4 and the ended level becomes 3.
    if (PlayerPrefs::GetInt(Keys::LevelCurrent(location), 1) < lvlcount)
        PlayerPrefs::SetInt(Keys::LevelEnded(location), lvlcount - 1);
}

void Control::OpenTutor(int i) {
    HideJOY();
    // One page at a time: a request made while tutorOpened is set is dropped, and CloseTutor
    // clears the flag.
    if (tutorOpened) return;
    if (TUTOR) {
        if (GameObject* page = At(Tutotial, i)) page->SetActive(true);
        Pause = true;
        fc::Time::setTimeScale(0);
    } else {
        Pause = false;
        fc::Time::setTimeScale(1);
    }
    tutorOpened = true;
}

void Control::CloseTutor(int i) {
    if (GameObject* page = At(Tutotial, i)) page->SetActive(false);
    tutorOpened = false;
    // Closing pages 1 to 4 queues the next one. Page 5 queues nothing, and closing page 6 ends the
    // tutorial for good by storing 0.
    if (i == 1) {
        StartCoroutine(Mission(2));
    } else if (i >= 2 && i <= 4) {
        StartCoroutine(Mission(i + 1));
    } else if (i == 6) {
        PlayerPrefs::SetInt(Keys::tutor, 0);
        TUTOR = false;
    }
}

// Opens page i after a five-second wait; i is passed by value, so the coroutine keeps its own
// copy.
fc::RoutineTask Control::Mission(int i) {
    co_await fc::WaitForSeconds{5};
    OpenTutor(i);
}

}  // namespace firecity
