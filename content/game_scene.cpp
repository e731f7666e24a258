/*
 * Assembles the playable scene and wires its parts to each other, with Control as the hub that
 * most of them are linked to. BuildGameScene creates the sun, Control and its sounds, then the
 * fire engine, the camera rig, the HUD and finally the locations. The order matters, because later
 * steps take pointers to objects made by earlier ones. BuildHud fills Control's widget fields and
 * turns button presses into calls on Control, and returns the few objects the caller still has to
 * connect.
 */
#include "content/game_scene.h"

#include <string>

#include "content/city_layout.h"
#include "content/fire_engine.h"
#include "content/location_builder.h"
#include "content/sounds.h"
#include "content/ui_factory.h"
#include "engine/audio/audio_source.h"
#include "engine/kits/car_camera.h"
#include "engine/kits/car_controller.h"
#include "engine/kits/pedal_button.h"
#include "engine/kits/virtual_joystick.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/control.h"
#include "game/firetruck/getwater.h"
#include "game/firetruck/joy.h"
#include "game/firetruck/move_player.h"
#include "game/firetruck/radar.h"
#include "game/flow/fader.h"
#include "game/flow/init_scene.h"
#include "game/flow/screen_fader.h"
#include "game/flow/ui.h"

namespace firecity::content {
namespace {

using fc::Color;
using fc::Vector2;

const Color kPanel{0.05f, 0.06f, 0.1f, 0.85f};
const Color kAccent{0.85f, 0.2f, 0.1f, 0.95f};

// Holds and releases a pointer-driven action (the water button).
class HoldButton : public fc::Component, public fc::IPointerDownHandler, public fc::IPointerUpHandler {
public:
    // Called with true on press and false on release. While it is unset, the button does nothing.
    std::function<void(bool)> onHold;
    void OnPointerDown(fc::PointerEventData&) override {
        if (onHold) onHold(true);
    }
    void OnPointerUp(fc::PointerEventData&) override {
        if (onHold) onHold(false);
    }
};

// The index is the page number. Pages count from 1, so entry 0 is a blank that is not shown.
const char* const kTutorial[8] = {
    "",
    "Drive to the fire! Follow the red blips on the radar.",
    "The timer shows how long you have. Reach every fire before it runs out.",
    "Park close to the burning building and press GET OUT.",
    "Aim the water cannon with the joystick and hold WATER to spray.",
    "Water runs out. Drive through the blue balls, or fill the tank.",
    "Well done, the fire is out! Put out every fire to finish the mission.",
    "Each mission lights one fire more. Upgrades in the workshop help.",
};

// Builds one hidden tutorial page. Its OK button closes that page by number and then resumes play,
// so i must match the page's index in Control's Tutotial list.
fc::GameObject* MakePage(fc::GameObject& canvas, int i, Control* control) {
    fc::GameObject* page = MakePanel(canvas, "Tutorial" + std::to_string(i), {kCenter, {0, 40}, {760, 260}}, kPanel);
    MakeText(*page, "Text", {kCenter, {0, 40}, {700, 150}}, kTutorial[i], 28);
    // The handler runs long after this function has returned, so it keeps a Ref by value and tests
    // it on each click.
    fc::Ref<Control> c = control;
    MakeButton(
        *page, "OK", {kBottom, {0, 20}, {180, 60}}, "OK",
        [c, i] {
            if (!c) return;
            c->CloseTutor(i);
            c->ButtonPlay();
        },
        kAccent);
    page->SetActive(false);
    return page;
}

// Pointers to what BuildHud made, for wiring that happens after it returns: the canvas receives
// the flash image, and the knob goes to the water jet's control.
struct Hud {
    fc::GameObject* canvas = nullptr;
    fc::GameObject* joyCanvas = nullptr;
    fc::GameObject* knob = nullptr;
};

// The engine must be complete before this runs: the radar takes its transform, the dashboard is
// given to its car controller and the water button uses its jet control.
Hud BuildHud(Control& control, const FireEngineParts& engine) {
    Hud hud;
    fc::Ref<Control> c = &control;
    // Makes a click handler from a Control method: act(&Control::ButtonPause) gives a function
    // that calls ButtonPause on the control if it still exists. Both the Ref and the method
    // pointer are captured by value, since the handlers outlive this function.
    auto act = [c](void (Control::*op)()) {
        return [c, op] {
            if (c) (c.get()->*op)();
        };
    };
    fc::GameObject& canvas = *MakeCanvas("HUD", 0);
    hud.canvas = &canvas;

    // Top row: money on the left, the clock in the middle, the buttons on the right.
    control.scoretext = MakeText(canvas, "scoretext", {kTopLeft, {20, -12}, {320, 40}}, "Score: 0", 28, Color::white(),
                                 fc::TextAnchor::MiddleLeft);
    // Starts fully transparent and empty, so nothing shows here until the text and its alpha are
    // changed.
    control.scoretext2 = MakeText(canvas, "scoretext2", {kTopLeft, {20, -52}, {320, 36}}, "", 26, {1, 1, 1, 0},
                                  fc::TextAnchor::MiddleLeft);
    control.timer = MakeText(canvas, "timer", {kTop, {0, -10}, {360, 50}}, "Time: 0:00", 38);
    control.lvltext = MakeText(canvas, "lvltext", {kTop, {0, -58}, {300, 34}}, "Mission: 1", 26);
    control.firetext = MakeText(canvas, "firetext", {kTop, {0, -92}, {300, 34}}, "Fire: 0/1", 26, {1, 0.6f, 0.2f, 1});
    // Each offset in this row is the one before plus that button's width and a gap of 10: 16 + 70
    // + 10 = 96, then 96 + 90 + 10 = 196, then 196 + 110 + 10 = 316. Widening a button means
    // moving the ones after it.
    MakeButton(canvas, "pause_btn", {kTopRight, {-16, -12}, {70, 64}}, "II", act(&Control::ButtonPause));
    MakeButton(canvas, "cam_btn", {kTopRight, {-96, -12}, {90, 64}}, "CAM", act(&Control::ButtonCam));
    MakeButton(canvas, "radio_btn", {kTopRight, {-196, -12}, {110, 64}}, "RADIO", act(&Control::ButtonRadio));
    MakeButton(canvas, "settings_btn", {kTopRight, {-316, -12}, {90, 64}}, "SET", act(&Control::ButtonSettings));

    // Water tank and fire strength bars under the clock.
    fc::GameObject* waterFrame = MakePanel(canvas, "water_frame", {kTopLeft, {20, -100}, {240, 22}}, {0, 0, 0, 0.5f});
    // The bar starts as large as its frame and is anchored on the left. Control receives the bar's
    // game object, not the Image.
    fc::Image* water = MakeImage(*waterFrame, "wbar", {kLeft, {0, 0}, {240, 22}}, {0.2f, 0.55f, 1, 1});
    control.wbar = &water->gameObject();
    fc::GameObject* fireFrame = MakePanel(canvas, "life_frame", {kTop, {0, -130}, {240, 16}}, {0, 0, 0, 0.5f});
    fc::Image* life = MakeImage(*fireFrame, "life_bar", {kLeft, {0, 0}, {240, 16}}, {1, 0.3f, 0.1f, 1});
    control.life_bar = &life->gameObject();
    // The tank refill: the rewarded-video reward, granted at once while no ad network is wired.
    fc::GameObject* refill =
        MakeButton(canvas, "fill_tank_btn", {kTopLeft, {270, -92}, {140, 40}}, "FILL TANK", nullptr);
    // GETWATER sits on the button's own object, so the button is made first without a handler and
    // the listener is added once the component exists.
    auto* getWater = refill->AddComponent<GETWATER>();
    getWater->control = &control;
    fc::Ref<GETWATER> gw = getWater;
    refill->GetComponent<fc::Button>()->onClick.AddListener([gw] {
        if (gw) gw->GetWater();
    });

    // Radar: a disc that turns with the engine, with blips for fires and water.
    fc::Image* disc = MakeImage(canvas, "radar", {kTopLeft, {20, -140}, {180, 180}}, {0.05f, 0.25f, 0.1f, 0.7f},
                                fc::SpriteShape::Circle);
    auto* radar = disc->gameObject().AddComponent<Radar>();
    radar->pltr = &engine.root->transform();
    // This is a squared distance, while coaf below uses the plain 400. The 85 is the matching
    // length on the disc, just inside its radius of 90, so a change of range has to be made in
    // both lines.
    radar->distance = 400.0f * 400.0f;  // the whole town
    radar->coaf = 400.0f / 85.0f;
    radar->fire = fc::Sprite::Create("blip_fire", fc::SpriteShape::Fire, {1.0f, 0.2f, 0.1f, 1});
    radar->Water = fc::Sprite::Create("blip_water", fc::SpriteShape::Water, {0.3f, 0.6f, 1.0f, 1});
    // The blips are made up front as transparent children of the disc, tagged "radar". They ignore
    // the pointer so that they do not take presses meant for something else.
    for (int i = 0; i < 40; ++i) {
        fc::Image* blip =
            MakeImage(disc->gameObject(), "blip", {kCenter, {0, 0}, {14, 14}}, {1, 1, 1, 0}, fc::SpriteShape::Blip);
        blip->gameObject().setTag("radar");
        blip->raycastTarget = false;
    }

    // Driving controls.
    control.by_auto_btn =
        MakeButton(canvas, "by_auto_btn", {kBottom, {0, 24}, {200, 64}}, "GET OUT", act(&Control::ButtonUgon), kAccent);
    // GET IN lies exactly where GET OUT does, and both call ButtonUgon, so only one of them should
    // be visible at a time.
    control.move_btn =
        MakeButton(canvas, "move_btn", {kBottom, {0, 24}, {200, 64}}, "GET IN", act(&Control::ButtonUgon), kAccent);
    // The vehicle controller's own controls: shown while it drives, hidden on foot.
    fc::GameObject& dashboard = *MakeGroup(canvas, "dashboard");
    // An engine without a CarController is tolerated; its dashboard is then simply not linked.
    if (auto* car = engine.root->GetComponent<fc::CarController>()) car->dashboard = &dashboard;
    // The label names the gear in use, not the one the press selects: pressing D puts the car in
    // reverse, and pressing R puts it back in drive. The car controller is looked up through
    // Control at the click, so one assigned later still works. The car is switched first, then
    // Control is told.
    control.kppD_btn = MakeButton(dashboard, "kppD_btn", {kBottomRight, {-200, 200}, {80, 64}}, "D", [c] {
        if (!c) return;
        if (c->carcontroll) c->carcontroll->SetReverse();
        c->ButtonKprD();
    });
    control.kppR_btn = MakeButton(dashboard, "kppR_btn", {kBottomRight, {-200, 200}, {80, 64}}, "R", [c] {
        if (!c) return;
        if (c->carcontroll) c->carcontroll->SetDrive();
        c->ButtonKprf();
    });
    // Both gear buttons share one place, so R starts hidden and the player first sees D.
    control.kppR_btn->SetActive(false);
    fc::GameObject* gas =
        MakePad(dashboard, "gas_pedal", {kBottomRight, {-24, 24}, {120, 160}}, "GAS", {0.1f, 0.45f, 0.1f, 0.85f});
    gas->AddComponent<fc::PedalButton>()->axisName = "Vertical";
    fc::GameObject* brake =
        MakePad(dashboard, "brake_pedal", {kBottomRight, {-160, 24}, {110, 120}}, "BRAKE", {0.45f, 0.1f, 0.1f, 0.85f});
    brake->AddComponent<fc::PedalButton>()->axisName = "Brake";
    fc::GameObject* left = MakePad(dashboard, "steer_left", {kBottomLeft, {24, 24}, {110, 110}}, "<");
    auto* leftPedal = left->AddComponent<fc::PedalButton>();
    leftPedal->axisName = "Horizontal";
    // Both steering pads feed the "Horizontal" axis. The left one needs a negative value to steer
    // the other way, while the right one keeps the component's default.
    leftPedal->pressedValue = -1;
    fc::GameObject* right = MakePad(dashboard, "steer_right", {kBottomLeft, {150, 24}, {110, 110}}, ">");
    right->AddComponent<fc::PedalButton>()->axisName = "Horizontal";

    // Panels.
    fc::GameObject* settings = MakePanel(canvas, "setting", {kTopRight, {-16, -90}, {260, 230}}, kPanel);
    // The rows are 70 apart, a button height of 56 plus a gap of 14. The last one ends at 156 + 56
    // = 212 in a panel 230 high, so a fourth row needs a taller panel.
    MakeButton(*settings, "arrows_btn", {kTop, {0, -16}, {220, 56}}, "ARROWS", act(&Control::ButtonArrowControl));
    MakeButton(*settings, "wheel_btn", {kTop, {0, -86}, {220, 56}}, "WHEEL", act(&Control::ButtonRuleControl));
    MakeButton(*settings, "tilt_btn", {kTop, {0, -156}, {220, 56}}, "TILT", act(&Control::ButtonGiroControl));
    settings->SetActive(false);
    control.setting = settings;

    fc::GameObject* pause = MakePanel(canvas, "pause_menu", {kCenter, {0, 0}, {420, 400}}, kPanel);
    MakeText(*pause, "Title", {kTop, {0, -20}, {400, 50}}, "PAUSED", 40);
    control.scoretext3 = MakeText(*pause, "scoretext3", {kTop, {0, -74}, {400, 36}}, "Score: 0", 26);
    // The buttons step down by 66, their height of 56 plus 10, and the last ends at 322 + 56 = 378
    // of the panel's 400.
    MakeButton(*pause, "play_btn", {kTop, {0, -124}, {300, 56}}, "PLAY", act(&Control::ButtonPlay), kAccent);
    MakeButton(*pause, "replay_btn", {kTop, {0, -190}, {300, 56}}, "REPLAY", act(&Control::ButtonReplay));
    MakeButton(*pause, "shop_btn", {kTop, {0, -256}, {300, 56}}, "WORKSHOP", act(&Control::ButtonShop));
    MakeButton(*pause, "exit_btn", {kTop, {0, -322}, {300, 56}}, "EXIT", act(&Control::ButtonExit));
    control.pause_menu = pause;

    fc::GameObject* over = MakePanel(canvas, "end_menu", {kCenter, {0, 0}, {460, 300}}, kPanel);
    MakeText(*over, "Title", {kTop, {0, -24}, {440, 60}}, "GAME OVER", 46, {1, 0.35f, 0.2f, 1});
    MakeButton(*over, "replay_btn", {kTop, {0, -110}, {300, 56}}, "REPLAY", act(&Control::ButtonReplay), kAccent);
    MakeButton(*over, "exit_btn", {kTop, {0, -180}, {300, 56}}, "EXIT", act(&Control::ButtonExit));
    control.end_menu = over;

    fc::GameObject* win = MakePanel(canvas, "WinMenu", {kCenter, {0, 0}, {460, 300}}, kPanel);
    MakeText(*win, "Title", {kTop, {0, -24}, {440, 60}}, "MISSION COMPLETE", 40, {0.4f, 1, 0.4f, 1});
    // The panel closes itself: resuming only hides the pause and game-over panels.
    fc::Ref<fc::GameObject> winPanel = win;
    MakeButton(
        *win, "play_btn", {kTop, {0, -110}, {300, 56}}, "NEXT MISSION",
        [c, winPanel] {
            // The panel and Control are tested separately, so the panel still closes if Control is
            // gone.
            if (winPanel) winPanel->SetActive(false);
            if (c) c->ButtonPlay();
        },
        kAccent);
    MakeButton(*win, "shop_btn", {kTop, {0, -180}, {300, 56}}, "WORKSHOP", act(&Control::ButtonShop));
    win->SetActive(false);
    control.WinMenu = win;

    fc::Text* mission =
        MakeText(canvas, "misstext", {kCenter, {0, 182}, {600, 60}}, "The fire is out!", 40, {1, 0.85f, 0.3f, 1});
    mission->gameObject().SetActive(false);
    control.misstext = &mission->gameObject();
    // The same text object is also published through CurrentLinks. This has to happen before the
    // locations are built, as their content points at the HUD.
    CurrentLinks().missionText = &mission->gameObject();

    // Emptied first so that old entries cannot shift the numbering. With the null at index 0,
    // Tutotial[i] is page i.
    control.Tutotial.clear();
    control.Tutotial.emplace_back(nullptr);  // pages are numbered from 1
    // The bound matches the last index of kTutorial, so a new page needs a longer array as well as
    // a higher limit.
    for (int i = 1; i <= 7; ++i) control.Tutotial.emplace_back(MakePage(canvas, i, &control));

    // On-foot controls on their own canvas, switched with the joystick.
    fc::GameObject& joy = *MakeCanvas("joy1", 1);
    hud.joyCanvas = &joy;
    control.joy1 = &joy;
    // Joy lays the base and the knob out in the bottom-right corner by screen pixels.
    fc::Image* base =
        MakeImage(joy, "joystick_base", {kBottomRight, {-20, 20}, {256, 256}}, {1, 1, 1, 0.35f}, fc::SpriteShape::Ring);
    // The offset centres the knob on the base: 20 + (256 - 128) / 2 = 84. Changing either size
    // changes this number.
    fc::Image* knob = MakeImage(joy, "joystick_knob", {kBottomRight, {-84, 84}, {128, 128}}, {1, 1, 1, 0.8f},
                                fc::SpriteShape::Joystick);
    // The ring lies around and under the knob, so it must leave pointer events alone.
    base->raycastTarget = false;
    auto* stick = knob->gameObject().AddComponent<fc::VirtualJoystick>();
    stick->movementRange = 100.0f;
    stick->feedAxes = false;   // the axes drive the engine; on foot the knob aims the nozzle
    stick->followAxes = true;  // at a desk the arrow keys or a pad's stick push the knob
    hud.knob = &knob->gameObject();
    auto* graphic = joy.AddComponent<Joy>();
    graphic->pointer = &base->gameObject();
    graphic->pointer2 = &knob->gameObject();
    // The target is the canvas object, which is the one that carries Joy.
    stick->target = &joy;
    fc::GameObject* waterButton =
        MakePad(joy, "water_btn", {kBottomLeft, {40, 60}, {220, 130}}, "WATER", {0.1f, 0.3f, 0.8f, 0.9f});
    fc::Ref<Move_player> jet = engine.jetControl;
    // Spraying lasts as long as the button is held, so both the press and the release are passed
    // on; a plain click handler would not report the release.
    waterButton->AddComponent<HoldButton>()->onHold = [jet](bool held) {
        if (jet) jet->WaterButton(held);
    };
    return hud;
}

}  // namespace

// Run order is a precondition here: Control is created first because the engine, camera and HUD
// steps store links in it, and the engine comes before the camera and HUD because both need its
// transform or controls.
void BuildGameScene() {
    fc::GameObject* sun = fc::GameObject::Create("Directional Light");
    auto* light = sun->AddComponent<fc::Light>();
    light->type = fc::LightType::Directional;
    light->intensity = 1.0f;
    sun->transform().setRotation(fc::Quaternion::Euler(50, -30, 0));

    fc::GameObject* controller = fc::GameObject::Create("Control");
    auto* control = controller->AddComponent<Control>();
    // Two audio sources share this object. The one for the radio is handed to Control by pointer
    // below, because a lookup by type could not tell them apart.
    controller->AddComponent<fc::AudioSource>()->playOnAwake = false;
    control->Butt = ClickSound();
    controller->AddComponent<UI>();
    auto* radio = controller->AddComponent<fc::AudioSource>();
    radio->playOnAwake = false;
    radio->loop = true;
    radio->volume = 0.6f;
    control->radio_source = radio;
    control->radio = RadioStations();
    control->multiple = 3;

    FireEngineParts engine = BuildFireEngine();
    control->car_transform = &engine.root->transform();
    control->carcontroll = engine.root->GetComponent<fc::CarController>();
    control->Player = engine.player;
    control->player_detected = engine.detector;
    control->move_Player = engine.jetControl;
    control->migalka = {engine.lamps[0], engine.lamps[1]};
    // The views keep the engine's order, so an index into View means the same as an index into
    // engine.views.
    for (fc::GameObject* v : engine.views) control->View.emplace_back(v);
    // The link goes both ways: Control already holds the jet's control as move_Player.
    engine.jetControl->control = control;

    // One camera carries both view controllers: the chase camera while driving,
    // the follow camera on foot.
    fc::GameObject* rig = fc::GameObject::Create("Main Camera");
    rig->setTag("MainCamera");
    auto* camera = rig->AddComponent<fc::Camera>();
    camera->farClipPlane = 600.0f;
    camera->fieldOfView = 60.0f;
    auto* follow = rig->AddComponent<Cam>();
    // Both view controllers would move the same rig, so the follow camera starts disabled and the
    // chase camera has it alone at first.
    follow->setEnabled(false);
    auto* chase = rig->AddComponent<fc::CarCamera>();
    chase->playerCar = &engine.root->transform();
    chase->distance = 12.0f;
    chase->height = 4.36f;
    // Starts 12 units back, the same as the chase distance.
    rig->transform().setPosition({0, 6, -12});
    control->camera = rig;
    control->my_camera = follow;
    control->CarCamera = chase;
    engine.jetControl->cam = follow;

    // The fade from black when the scene opens.
    fc::GameObject* overlay = fc::CreatePrimitive(fc::PrimitiveType::Quad, "ScreenFader", fc::Color::black());
    // As a child of the rig, the quad stays in front of the lens wherever the camera goes.
    overlay->transform().SetParent(&rig->transform(), false);
    overlay->transform().setLocalPosition({0, 0, 0.35f});
    // At 0.35 units a 60 degree view spans about 0.40 units, so 2.0 by 1.2 covers it with a wide
    // margin. A wider field of view or a larger distance uses that margin up.
    overlay->transform().setLocalScale({2.0f, 1.2f, 1.0f});
    auto* screenFader = overlay->AddComponent<ScreenFader>();
    screenFader->fadeState = ScreenFader::FadeState::Out;
    screenFader->fadeSpeed = 1.5f;
    screenFader->fromInDelay = 0.2f;
    screenFader->fadeColor = fc::Color::black();
    control->screenFader = screenFader;

    Hud hud = BuildHud(*control, engine);
    // This link has to wait until here, since the knob does not exist before BuildHud has run.
    engine.jetControl->joy1 = &fc::RectTransform::Of(*hud.knob);
    fc::Image* flash = MakeImage(*hud.canvas, "fader", {kCenter, {0, 0}, {4000, 4000}}, {1, 1, 1, 0});
    // The flash is invisible at first but covers the whole screen, so as a raycast target it would
    // take the presses meant for the HUD below it.
    flash->raycastTarget = false;
    flash->gameObject().AddComponent<fader>();

    // The location last: its content points at the HUD and moves the engine to its start.
    fc::GameObject* bootstrap = fc::GameObject::Create("InitScene");
    auto* init = bootstrap->AddComponent<InitScene>();
    // The entries keep the order of Locations(), so a position in locationData matches the
    // position in that list.
    for (const LocationSettings& settings : Locations()) init->locationData.push_back(MakeLocation(settings));
}

}  // namespace firecity::content
