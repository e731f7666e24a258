// The fire engine's HUD: money, clock and mission on top with the buttons on
// the right, the water and fire bars, the radar, the driving controls; and on
// a canvas of their own the on-foot controls (joystick and water button).
#include <string>
#include <vector>

#include "content/game_scene/context.h"
#include "content/icons.h"
#include "content/names.h"
#include "content/textures.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/kits/button_hold.h"
#include "engine/kits/car_controller.h"
#include "engine/kits/pedal_button.h"
#include "engine/kits/steering_wheel.h"
#include "engine/kits/virtual_joystick.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/firetruck/control.h"
#include "game/firetruck/getwater.h"
#include "game/firetruck/joy.h"
#include "game/firetruck/move_player.h"
#include "game/firetruck/radar.h"
#include "game/firetruck/stars.h"
#include "game/flow/controls_layout.h"
#include "game/flow/fader.h"
#include "packages/advertisements/reward_button.h"

namespace firecity::content {

using fc::Color;

namespace {

// Radar blips made up front; the radar shows as many objects as there are.
constexpr int kRadarBlips = 40;
constexpr int kWantedStars = 5;  // the highest wanted level
// Dark enough that white text reads over a black helicopter or a white cloud, light enough to
// leave the sky behind it seen.
constexpr Color kClockPlate{0, 0, 0, 0.45f};
// The hit flash: at most 0.7 in the screen's corners (its middle is clear), fading out over
// 0.7 / 2 = 0.35 s: seen at once, never hiding what shot.
constexpr struct {
    float intensity = 0.7f;
    float speed = 2.0f;
} kHitFlash;
// The radar shows what lies within this many metres, out to kRadarRadius reference pixels from the
// centre: about 3 m a pixel, so the fires of the next blocks spread over the disc instead of the
// whole town crowding its middle, while a fire across town still shows near the rim.
constexpr float kRadarSize = 240.0f;
constexpr float kRadarRadius = kRadarSize / 2 - 8;
constexpr float kRadarRange = 340.0f;
// The virtual button the keys, a game pad and the on-screen pad hold to spray.
constexpr const char* kWaterInput = Buttons::Water;

// Shows the steering controls of the chosen scheme: the arrow pads for ARROWS, the wheel for
// WHEEL, neither for TILT (the tilt steers, fed on a desktop by the arrow keys or a pad's stick).
class SteeringControls : public fc::Component {
public:
    fc::Ref<fc::GameObject> wheel;
    std::vector<fc::Ref<fc::GameObject>> arrows;
    void Update() override {
        const bool arrowsScheme = !Control::rulecontrol && !Control::girocontrol;
        if (wheel && wheel->activeSelf() != Control::rulecontrol) wheel->SetActive(Control::rulecontrol);
        for (const auto& pad : arrows)
            if (pad && pad->activeSelf() != arrowsScheme) pad->SetActive(arrowsScheme);
    }
};

// The fire mission's clock stands still while a combat mission runs, and shows it dimmed then, so the
// clock that runs (a survival order's, under it) is the one that reads bright. Dimmed to grey, not
// made see-through: the helicopter or smoke passing behind it would show through the letters.
class StillClock : public fc::Component {
public:
    static constexpr float kDimmed = 0.5f;
    fc::Ref<Control> control;
    fc::Ref<fc::Text> clock;
    void Update() override {
        if (!control || !clock) return;
        const float shade = control->mission ? kDimmed : 1.0f;
        if (clock->color.r != shade) clock->color = {shade, shade, shade, 1};
    }
};

}  // namespace

void BuildHudPiece(GameSceneContext& scene) {
    Control& control = *scene.control;
    const FireEngineParts& engine = scene.engine;
    fc::Ref<Control> c = &control;
    auto act = [c](void (Control::*op)()) {
        return [c, op] {
            if (c) (c.get()->*op)();
        };
    };
    fc::GameObject& canvas = *MakeCanvas("HUD", 0);
    scene.hud = &canvas;

    // Top row: money on the left, the clock in the middle, the buttons on the right.
    control.scoretext = MakeText(canvas, "scoretext", {kTopLeft, {20, -12}, {320, 40}}, "Score: 0", 28, Color::white(),
                                 fc::TextAnchor::MiddleLeft);
    // The pop-up of a score change ("+40", "-5 penalty") right of the wanted stars' row (five stars end
    // at 190), so it never covers them.
    control.scoretext2 = MakeText(canvas, "scoretext2", {kTopLeft, {200, -52}, {220, 36}}, "", theme::kHudSize,
                                  {1, 1, 1, 0}, fc::TextAnchor::MiddleLeft);
    // The wanted level under the score: one gold star a level, none while the police leave the player be.
    auto* wanted = MakeGroup(canvas, "wanted_stars")->AddComponent<stars>();
    wanted->cc = &control;
    for (int i = 0; i < kWantedStars; ++i) {
        fc::Image* star = MakeImage(wanted->gameObject(), "star" + std::to_string(i),
                                    {kTopLeft, {20.0f + 34.0f * static_cast<float>(i), -54}, {30, 30}},
                                    theme::kHighlight, fc::SpriteShape::Star);
        star->raycastTarget = false;
        star->gameObject().SetActive(false);
        wanted->star.emplace_back(&star->gameObject());
    }
    // A dark plate behind the clock, the mission and the fire count: they stand against the sky, where
    // the helicopter, smoke or a bright cloud may pass behind them.
    MakeImage(canvas, "clock_plate", {kTop, {0, -8}, {290, 120}}, kClockPlate, fc::SpriteShape::RoundedRect)
        ->raycastTarget = false;
    control.timer = MakeText(canvas, "timer", {kTop, {0, -10}, {360, 50}}, "Time: 0:00", 38);
    auto* still = control.timer->gameObject().AddComponent<StillClock>();
    still->control = &control;
    still->clock = control.timer;
    control.lvltext = MakeText(canvas, "lvltext", {kTop, {0, -58}, {300, 34}}, "Mission: 1", theme::kHudSize);
    control.firetext =
        MakeText(canvas, "firetext", {kTop, {0, -92}, {300, 34}}, "Fire: 0/1", theme::kHudSize, theme::kFireText);
    Row buttons{kTopRight, {-16, -12}, 64, 10};
    fc::GameObject* pause = MakeButton(canvas, Names::PauseButton, buttons.Next(70), "", act(&Control::ButtonPause));
    MakeImage(*pause, "icon", {kCenter, {0, 0}, {40, 40}}, Color::white(), fc::SpriteShape::Pause)->raycastTarget =
        false;
    AddHotkey(*pause, Buttons::Pause, hotkeys::kPauseButton);
    AddHotkey(*MakeButton(canvas, Names::CamButton, buttons.Next(90), "CAM", act(&Control::ButtonCam)),
              Buttons::Camera);
    MakeButton(canvas, "radio_btn", buttons.Next(110), "RADIO", act(&Control::ButtonRadio));
    MakeButton(canvas, Names::SettingsButton, buttons.Next(150), "STEERING", act(&Control::ButtonSettings));

    // Water tank and fire strength bars under the clock.
    fc::GameObject* waterFrame = MakePanel(canvas, "water_frame", {kTopLeft, {20, -100}, {240, 22}}, theme::kBarFrame);
    fc::Image* water = MakeImage(*waterFrame, "wbar", {kLeft, {0, 0}, {240, 22}}, theme::kWaterBar);
    control.wbar = &water->gameObject();
    fc::GameObject* fireFrame = MakePanel(canvas, "life_frame", {kTop, {0, -130}, {240, 16}}, theme::kBarFrame);
    fc::Image* life = MakeImage(*fireFrame, "life_bar", {kLeft, {0, 0}, {240, 16}}, theme::kFireBar);
    control.life_bar = &life->gameObject();
    // A flame beside it says whose strength the bar is.
    MakeImage(canvas, "life_icon", {kTop, {-138, -124}, {26, 28}}, Color::white(),
              MakeIcon("life_icon", Icon::Fire, {1.0f, 0.45f, 0.1f, 1}))
        ->raycastTarget = false;
    // The tank refill is the rewarded video's reward: a full tank once the advert has run to its end.
    fc::GameObject* refill =
        MakeButton(canvas, Names::FillTankButton, {kTopLeft, {270, -92}, {140, 40}}, "FILL TANK", nullptr);
    auto* getWater = refill->AddComponent<GETWATER>();
    getWater->control = &control;
    auto* reward = refill->AddComponent<fc::Packages::Advertisements::RewardButton>();
    fc::Ref<GETWATER> gw = getWater;
    reward->onSuccess.AddListener([gw] {
        if (gw) gw->GetWater();
    });
    fc::Ref<fc::Packages::Advertisements::RewardButton> rb = reward;
    refill->GetComponent<fc::Button>()->onClick.AddListener([rb] {
        if (rb) rb->ShowRewardedVideo();
    });

    // Radar: a disc that turns with the engine, with blips for fires and water, and the
    // engine itself as an arrow at the centre, always pointing up (the way it drives).
    const Place radarPlace{kTopLeft, {20, -140}, {kRadarSize, kRadarSize}};
    fc::Image* disc = MakeImage(canvas, "radar", radarPlace, {0.05f, 0.25f, 0.1f, 0.7f}, fc::SpriteShape::Circle);
    // It turns about its centre, not about the corner it is placed by.
    fc::RectTransform& discRect = fc::RectTransform::Of(disc->gameObject());
    discRect.pivot = {0.5f, 0.5f};
    discRect.anchoredPosition += fc::Vector2{kRadarSize / 2, -kRadarSize / 2};
    auto* radar = disc->gameObject().AddComponent<Radar>();
    radar->pltr = &engine.root->transform();
    radar->distance = kRadarRange * kRadarRange;
    radar->coaf = kRadarRange / kRadarRadius;
    radar->fire = MakeIcon("blip_fire", Icon::Fire, {1.0f, 0.2f, 0.1f, 1});
    radar->Water = MakeIcon("blip_water", Icon::Water, {0.3f, 0.6f, 1.0f, 1});
    for (int i = 0; i < kRadarBlips; ++i) {
        fc::Image* blip = MakeImage(disc->gameObject(), "blip", {kCenter, {0, 0}, {18, 18}}, {1, 1, 1, 0},
                                    MakeIcon("blip", Icon::Blip));
        blip->gameObject().setTag(Tags::RadarBlip);
        blip->raycastTarget = false;
    }
    MakeImage(canvas, "radar_ring", radarPlace, {1, 1, 1, 0.5f}, fc::SpriteShape::Ring)->raycastTarget = false;
    const fc::Vector2 centre = radarPlace.position + fc::Vector2{kRadarSize / 2, -kRadarSize / 2};
    MakeImage(canvas, "radar_truck", {kTopLeft, centre + fc::Vector2{-10, 14}, {20, 28}}, theme::kHighlight,
              fc::SpriteShape::Arrow)
        ->raycastTarget = false;

    // Driving controls.
    control.by_auto_btn = MakeButton(canvas, Names::GetOutButton, {kBottom, {0, 24}, {200, 64}}, "GET OUT",
                                     act(&Control::ButtonUgon), theme::kAccent);
    control.move_btn = MakeButton(canvas, Names::GetInButton, {kBottom, {0, 24}, {200, 64}}, "GET IN",
                                  act(&Control::ButtonUgon), theme::kAccent);
    AddHotkey(*control.by_auto_btn, Buttons::Use);
    AddHotkey(*control.move_btn, Buttons::Use);
    // The vehicle controller's own controls: shown while it drives, hidden on foot.
    fc::GameObject& dashboard = *MakeGroup(canvas, "dashboard");
    if (auto* car = engine.root->GetComponent<fc::CarController>()) car->dashboard = &dashboard;
    // The gear: each button names the gear it is in, and a press changes to the other.
    control.kppD_btn = MakeButton(dashboard, "kppD_btn", {kBottomRight, {-180, 200}, {150, 64}}, "DRIVE", [c] {
        if (!c) return;
        if (c->carcontroll) c->carcontroll->SetReverse();
        c->ButtonKprD();
    });
    control.kppR_btn = MakeButton(dashboard, "kppR_btn", {kBottomRight, {-180, 200}, {150, 64}}, "REVERSE", [c] {
        if (!c) return;
        if (c->carcontroll) c->carcontroll->SetDrive();
        c->ButtonKprf();
    });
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
    leftPedal->pressedValue = -1;
    fc::GameObject* right = MakePad(dashboard, "steer_right", {kBottomLeft, {150, 24}, {110, 110}}, ">");
    right->AddComponent<fc::PedalButton>()->axisName = "Horizontal";

    // The WHEEL scheme's steering wheel, where the arrow pads are: dragged round with the mouse or
    // a finger, and turned by the arrow keys or a pad's stick while nobody holds it.
    fc::Image* wheel = MakeImage(dashboard, Names::SteeringWheel, {kBottomLeft, {24, 24}, {220, 220}}, {1, 1, 1, 0.9f},
                                 MakeIcon(Names::SteeringWheel, Icon::Steering));
    fc::RectTransform& wheelRect = fc::RectTransform::Of(wheel->gameObject());
    wheelRect.pivot = {0.5f, 0.5f};  // it turns about its hub
    wheelRect.anchoredPosition += fc::Vector2{110, 110};
    auto* turn = wheel->gameObject().AddComponent<fc::SteeringWheel>();
    turn->followAxis = "Horizontal";
    if (auto* car = engine.root->GetComponent<fc::CarController>()) car->steeringWheel = turn;
    auto* schemes = dashboard.AddComponent<SteeringControls>();
    schemes->wheel = &wheel->gameObject();
    schemes->arrows = {left, right};
}

void BuildOnFootPiece(GameSceneContext& scene) {
    Control& control = *scene.control;
    const FireEngineParts& engine = scene.engine;
    // On-foot controls on their own canvas, switched with the joystick.
    fc::GameObject& joy = *MakeCanvas("joy1", 1);
    scene.joyCanvas = &joy;
    control.joy1 = &joy;
    // The nozzle's stick and WATER in a group the on-foot HUD draws only at a fire: hidden, they are
    // neither drawn nor touched, and their keys (the arrows, Space) still aim and spray.
    fc::GameObject& water = *MakeGroup(joy, "water_controls");
    scene.waterControls = &water;
    // Joy lays the base and the knob out in the bottom-right corner by screen pixels.
    fc::Image* base = MakeImage(water, "joystick_base", {kBottomRight, {-20, 20}, {256, 256}}, {1, 1, 1, 0.35f},
                                fc::SpriteShape::Ring);
    fc::Image* knob = MakeImage(water, Names::JoystickKnob, {kBottomRight, {-84, 84}, {128, 128}}, {1, 1, 1, 0.8f},
                                MakeIcon(Names::JoystickKnob, Icon::Joystick));
    base->raycastTarget = false;
    // Named on its ring under the knob, as the walk stick is, so the two sticks are told apart.
    MakeText(base->gameObject(), "nozzle_label", {kBottom, {0, 16}, {160, 24}}, "NOZZLE", 18, {1, 1, 1, 0.85f})
        ->raycastTarget = false;
    auto* stick = knob->gameObject().AddComponent<fc::VirtualJoystick>();
    stick->movementRange = 100.0f;
    stick->feedAxes = false;   // the axes drive the engine; on foot the knob aims the nozzle
    stick->followAxes = true;  // at a desk the arrow keys or a pad's d-pad push the knob
    // Axes of its own: WASD and the pad's left stick walk the body on foot.
    stick->horizontalAxisName = Axes::NozzleX;
    stick->verticalAxisName = Axes::NozzleY;
    scene.knob = &knob->gameObject();
    auto* graphic = joy.AddComponent<Joy>();
    graphic->pointer = &base->gameObject();
    graphic->pointer2 = &knob->gameObject();
    stick->target = &joy;
    fc::GameObject* waterButton =
        MakePad(water, Names::WaterButton, {kBottomLeft, {24, 24}, {200, 112}}, "WATER", {0.1f, 0.3f, 0.8f, 0.9f});
    // The pad holds the named button "Water", as Space and a pad's A do; whichever holds it sprays,
    // and a hold lasts through a pause or a tutorial page.
    auto* pad = waterButton->AddComponent<fc::PedalButton>();
    pad->axisName.clear();
    pad->buttonName = kWaterInput;
    auto* hold = waterButton->AddComponent<fc::ButtonHold>();
    hold->buttonName = kWaterInput;
    fc::Ref<Move_player> jet = engine.jetControl;
    hold->onHold = [jet](bool held) {
        if (jet) jet->WaterButton(held);
    };

    engine.jetControl->joy1 = &fc::RectTransform::Of(*scene.knob);

    // The size and side the options give the on-screen controls, left-handed players' too.
    auto* layout = scene.hud->AddComponent<ControlsLayout>();
    layout->controls = {control.kppD_btn, control.kppR_btn, &base->gameObject(), &knob->gameObject(), waterButton};
    for (const char* pad : {"gas_pedal", "brake_pedal", "steer_left", "steer_right", Names::SteeringWheel})
        if (fc::GameObject* go = fc::GameObject::Find(pad)) layout->controls.emplace_back(go);
    // "<" stays left of ">" on either side; the knob stays on its ring.
    layout->keepOrder = {{fc::GameObject::Find("steer_left"), fc::GameObject::Find("steer_right")}};
    layout->together = {{&knob->gameObject(), &base->gameObject()}};
    // The flash of a hit (red) or a health pack (green): at the screen's edges only, so the player
    // still sees what hit them, and gone in about a third of a second.
    fc::Image* flash = MakeImage(*scene.hud, "fader", {kCenter, {0, 0}, {0, 0}}, {1, 1, 1, 0},
                                 fc::Sprite::Create("vignette", textures::Vignette()));
    flash->raycastTarget = false;
    fc::RectTransform& flashRect = fc::RectTransform::Of(flash->gameObject());
    flashRect.anchorMin = {0, 0};  // the whole screen, whatever its shape
    flashRect.anchorMax = {1, 1};
    flashRect.sizeDelta = {0, 0};
    auto* flare = flash->gameObject().AddComponent<fader>();
    flare->intensity = kHitFlash.intensity;
    flare->speed = kHitFlash.speed;
}

}  // namespace firecity::content
