#pragma once
// The game scene's controller of the player's fire engine and of the HUD
// around it: getting in and out, steering schemes, camera views, pause, exit,
// the wanted level, and the fire missions with their timer and score. The
// vehicle is driven by its CarController; this class only switches it on and
// off, parks the body and picks the settings.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {
class AudioClip;
class AudioSource;
class CarCamera;
class CarController;
class Rigidbody;
class Text;
}  // namespace fc

namespace firecity {

class Cam;
class firebar;
class GameController;
class Move_player;
class ScreenFader;

class Control : public fc::Component {
public:
    // Vehicle, cameras and on-screen controls.
    std::shared_ptr<fc::AudioClip> Butt;        // click of the camera button on foot
    std::string name_car;                       // identity of the player's vehicle (its Cameras::name_car)
    int cam = 0;                                // current camera view, index into View
    fc::Ref<fc::GameObject> camera;             // rig of the follow camera
    fc::Ref<fc::CarCamera> CarCamera;           // chase camera of driving mode
    std::vector<fc::Ref<fc::GameObject>> View;  // camera anchors 0..6
    fc::Ref<fc::GameObject> Player;
    fc::Ref<fc::GameObject> player_detected;
    fc::Ref<fc::Transform> car_transform;  // the vehicle: CarController and Rigidbody
    fc::Ref<fc::GameObject> end_menu, pause_menu, setting;
    bool Pause = false;
    bool Quit = false, Replay = false;
    fc::Ref<ScreenFader> screenFader;
    fc::Ref<fc::GameObject> by_auto_btn;  // shown exactly while the player is at the wheel
    fc::Ref<fc::GameObject> move_btn;
    fc::Ref<fc::GameObject> kppD_btn, kppR_btn;
    fc::Ref<fc::GameObject> joy1;  // holder of the on-screen joystick's canvas
    fc::Ref<fc::GameObject> life_bar;
    int botnum = 0;
    bool mission = false;  // a combat mission runs
    fc::Ref<GameController> cc;
    std::vector<std::shared_ptr<fc::AudioClip>> radio;
    int i_radio = 0;
    fc::Ref<fc::AudioSource> radio_source;
    bool radiob = false;
    bool start = false;
    float _t = 0.0f;  // wanted-level timer
    int status = 0;   // wanted level, 0..5
    int aggression = 0;
    int multiple = 0;  // aggressive acts per wanted level
    fc::Ref<Cam> my_camera;
    fc::Ref<fc::CarController> carcontroll;
    bool caronot = true;  // at the wheel, restored on resume

    // Steering scheme for the rest of the process; both false means arrows.
    static inline bool rulecontrol = false;
    static inline bool girocontrol = false;
    static inline bool arrowcontrol = false;

    // Scene references kept for the scene's sake; nothing here uses them.
    fc::Ref<fc::GameObject> GUICam, car_body, car_salon, player_mesh, win_menu, move, xy_move_gui, joystick;
    fc::Vector2 xy_move;
    float Add_accel = 0.1f;
    float accel = 0.0f, brake = 0.0f;  // pedal values, see ReadPedals
    fc::Ref<fc::GameObject> by_shoot_btn;
    bool ugon = false, missOn = false;
    float diff = 0.0f, diffcoaf = 0.0f;
    fc::Ref<fc::GameObject> _TUTOR, fade;
    bool tut = false;

    // Fire missions.
    std::vector<fc::Ref<fc::GameObject>> fires;  // sites lit for this mission
    float time = 0.0f;                           // seconds left
    float timeAtStart = 0.0f;                    // seconds the mission started with, for its stars
    std::vector<fc::Ref<firebar>> missions;      // every fire site of the location
    fc::Ref<fc::GameObject> currmiss;
    float waterbar = 0.0f, waterbarcurrent = 0.0f;
    float power = 0.0f;  // fire strength removed per second of spraying
    float enginespeed = 0.0f;
    std::array<int, 3> lvl{};  // upgrade levels + 3: engine, jet power, tank
    fc::Ref<fc::Text> scoretext, scoretext3, scoretext2;
    fc::Ref<fc::Text> lvltext, firetext, timer;
    int score = 0;
    int lvlcount = 0;     // mission number, also its number of fires
    int lvlprogress = 0;  // fires still burning
    int lvlprogressStatus = 0;
    fc::Ref<fc::GameObject> wbar;
    bool TUTOR = false;
    bool tutorOpened = false;
    std::vector<fc::Ref<fc::GameObject>> Tutotial;  // pages 1..7
    bool oneshot = false;
    float timeradd = 0.0f;                         // life left of the score pop-up
    std::vector<fc::Ref<fc::GameObject>> migalka;  // the two beacon lamps
    float migalkatimer = 0.0f;
    fc::Ref<fc::GameObject> misstext;
    fc::Ref<fc::GameObject> WinMenu;
    fc::Ref<Move_player> move_Player;

    // Set once the upgrades are read, so the water jet's own start leaves the bought tank alone.
    bool prefsLoaded = false;

    void Start() override;
    void Update() override;

    // On-screen buttons.
    void ButtonUgon();
    void ButtonCam();
    void ButtonRuleControl();
    void ButtonGiroControl();
    void ButtonArrowControl();
    void ButtonKprD();
    void ButtonKprf();
    void ButtonSettings();
    void ButtonRadio();
    void ButtonPause();
    void ButtonPlay();
    void ButtonExit();
    void ButtonShop();
    void ButtonReplay();
    void HideJOY();
    void ShowJOY();
    void UpdateS();
    // The pedal values a drive model reads: accel -1..1 from "Vertical" (arrows, WASD, the gas
    // pedal, the pad's stick and right trigger), brake 1 while "Brake" is held past half (the
    // brake pedal, the pad's left trigger), else 0. Update runs it every frame.
    void ReadPedals();

    // Missions.
    void StartMiss();
    void NewMiss();
    void LoadPrefs();
    void UpdateScore(int sc);
    void UpdateGUI();
    void Win();
    void SavePlayerLevel();
    void OpenTutor(int i);
    void CloseTutor(int i);
    fc::RoutineTask Mission(int i);

    // Logged at error level on every start at the wheel and every return to it.
    static constexpr std::string_view kInVehicleLog = "Нажали";

    // "Time: m:ss" for this many seconds left.
    static std::string FormatTime(float seconds);

    static void ResetStatics();

private:
    fc::CarController* Vehicle() const;
    fc::Rigidbody* Body() const;
    void SetVehicleEnabled(bool on) const;
    void SetFollowCamEnabled(bool on) const;
    // Points the follow camera at View[index] and zeroes the rig's local pose.
    void AimFollowCam(int index, bool orbit) const;
    void LeaveScene(const std::string& scene);
};

}  // namespace firecity
