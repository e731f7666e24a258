// The combat half of the game scene: the combat controller "GameController"
// with its panels (GAME, SHOP, tutor with its pages, miss, Nextwave,
// ScreenWin, ScreenLose) and its two joystick canvases; the armed on-foot body
// "FPSController" with its seven weapons, aim sensor, look and HUD; the
// weapon shop "Shop"; the hit flare "GlobalFire", the death sound "sndDie";
// and the seat that swaps the body and the fire engine.
//
// The on-foot HUD sits on its own canvas, shown only while the player is out
// of the vehicle: the combat readouts (GAME), the tutorial card, and the two
// joystick canvases of the combat controller (the walk stick on the left; the
// fire, grenade, weapon and reload buttons on the right). The shop and the
// combat's win and loss panels sit on a canvas above everything, since the
// shop also opens at a level's start, at the wheel.
#include <array>
#include <cstdlib>
#include <string>

#include "content/build_kit.h"
#include "content/game_scene/context.h"
#include "content/icons.h"
#include "content/names.h"
#include "content/prefabs/weapons.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/audio/audio_source.h"
#include "engine/kits/first_person_controller.h"
#include "engine/kits/virtual_joystick.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hold_button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/aim.h"
#include "game/combat/game_controller.h"
#include "game/combat/mouse_look.h"
#include "game/combat/on_foot_controls.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/combat/shop.h"
#include "game/combat/vehicle_seat.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"
#include "game/combat/weapon_input.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/control.h"
#include "game/flow/controls_layout.h"

namespace firecity::content {

using fc::Color;
using fc::Vector3;

namespace {

constexpr float kEyeHeight = 1.6f;
constexpr float kAimRadius = 12.0f;  // shots turn toward a bot or traffic car this close

// The combat tutorial, one card per page; NEXT on the last one opens the shop.
struct TutorPage {
    const char* title;
    const char* text;
};
const TutorPage kCombatTutorial[4] = {
    {"ON FOOT", "WASD or the left stick walks, the mouse or a drag looks around. Click or hold FIRE to shoot."},
    {"WEAPONS", "1-7 or the mouse wheel pick a weapon; the count shows shots / spare. R reloads, G fires a grenade."},
    {"BARRELS", "Red barrels burn when shot, then explode. Keep your distance!"},
    {"SHOP", "Spare magazines cost combat $. Open the SHOP (B) at any time. NEXT opens it now."},
};

const Color kHealthBar{0.2f, 0.85f, 0.3f, 1};
const Color kFirePad{0.75f, 0.15f, 0.1f, 0.85f};

struct OnFootHud {
    fc::GameObject* root = nullptr;  // the canvas shown only on foot
    fc::GameObject* game = nullptr;  // GAME: the combat readouts
    fc::GameObject* walkBase = nullptr;
    fc::GameObject* walkKnob = nullptr;
    fc::GameObject* fireButtons = nullptr;  // the group of FIRE, GRENADE, RELOAD and WEAPON
    std::vector<fc::Ref<fc::GameObject>> fireControls;
    fc::Text* keys = nullptr;  // the key line under the readouts
};

// Where the on-foot touch controls sit (1280 x 720 reference, from the bottom corners). Each has a
// place of its own beside the water controls of the fire engine's HUD (WATER at the bottom left, the
// nozzle's stick in the bottom right corner, 256 high), so whichever are shown never overlap, on
// either side: the walk stick over WATER and under the radar, the readouts right of them, the
// combat buttons in one row over the nozzle's stick, low enough to pass under the radar when a
// left-handed layout mirrors them to the left.
const struct {
    Place walkBase{kBottomLeft, {44, 160}, {150, 150}};
    Place walkKnob{kBottomLeft, {82, 198}, {74, 74}};
    Place fire{kBottomRight, {-24, 284}, {150, 52}};
    Place weapon{kBottomRight, {-184, 284}, {124, 52}};
    Place grenade{kBottomRight, {-318, 284}, {124, 52}};
    Place reload{kBottomRight, {-452, 284}, {124, 52}};
    float readouts = 258;  // the top of the health bar, over the money and the weapon
} kPlaces;

// The key line names the keys of the controls on show.
const OnFootControls::KeyLines kKeyLines{
    "arrows aim the nozzle  hold Space water  WASD walk  mouse look  E get in",
    "WASD walk  mouse look  click fire  1-7 weapon  R reload  G grenade  B shop  E get in",
    "arrows nozzle  Space water  WASD walk  click fire  R reload  G grenade  B shop  E get in",
};

// A stick's name, small at the bottom of its ring under the knob.
void StickLabel(fc::GameObject& ring, const std::string& name, const std::string& text) {
    fc::Text* label = MakeText(ring, name, {kBottom, {0, 10}, {120, 22}}, text, 16, {1, 1, 1, 0.85f});
    label->raycastTarget = false;
}

// The armed body, built active under the vehicle (its components load money
// and stock as the scene is built); the seat hides it while the player drives.
struct Body {
    fc::GameObject* root = nullptr;
    fc::GameObject* eye = nullptr;
    fc::GameObject* shoulder = nullptr;
    Player* health = nullptr;
    WeaponController* holder = nullptr;
    PlayerController* character = nullptr;
    MouseLook* look = nullptr;
    WeaponInput* input = nullptr;
};

Body BuildBody(GameSceneContext& scene) {
    Body b;
    fc::Transform& vehicle = scene.engine.root->transform();
    b.root = Child(Names::FPSController, vehicle, {-1.0f, 0.2f, 1.5f});
    b.root->setTag(Tags::Player);
    auto* walker = b.root->AddComponent<fc::FirstPersonController>();
    walker->walkSpeed = 4.5f;
    walker->runSpeed = 8.0f;
    walker->strafeAxis = Axes::WalkX;  // WASD and the left stick (content/key_bindings)
    walker->forwardAxis = Axes::WalkY;
    auto* capsule = b.root->AddComponent<fc::CharacterController>();
    capsule->center = {0, 0.9f, 0};
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    // Seen from behind in the far view: a firefighter in a yellow coat and a red helmet.
    Shape(fc::PrimitiveType::Capsule, "coat", {0.95f, 0.75f, 0.1f, 1}, b.root->transform(), {0, 0.85f, 0},
          {0.6f, 0.8f, 0.5f});
    Shape(fc::PrimitiveType::Sphere, "helmet", {0.8f, 0.1f, 0.08f, 1}, b.root->transform(), {0, 1.78f, -0.05f},
          {0.32f, 0.22f, 0.36f});

    b.eye = Child("eye", b.root->transform(), {0, kEyeHeight, 0});
    b.shoulder = Child("View_far", b.root->transform(), {0.7f, 2.6f, -3.6f}, {14, 0, 0});

    b.health = b.root->AddComponent<Player>();
    // The holder before the character: it loads the stored magazines first.
    b.holder = b.root->AddComponent<WeaponController>();
    // The arm holds the gun low and right, past the camera's near plane (0.3 m) so it is always seen.
    fc::GameObject* arm = Child("arm", b.root->transform(), {0.26f, 1.34f, 0.32f});
    b.holder->arm = &arm->transform();
    b.holder->armRotator = &b.eye->transform();
    for (int slot = 0; slot < kWeaponSlots; ++slot) {
        fc::GameObject* gun = WeaponPrefab(slot).Instantiate(&arm->transform());
        b.holder->weapons.emplace_back(gun->GetComponent<Weapon>());
    }
    b.character = b.root->AddComponent<PlayerController>();
    b.character->player = b.health;

    b.look = b.root->AddComponent<MouseLook>();
    b.look->trX = &b.root->transform();
    b.look->trY = &b.eye->transform();
    b.look->sensitivityX = 180.0f;  // a drag across the screen turns half round
    b.look->sensitivityY = 90.0f;
    walker->heading = &b.root->transform();
    walker->look = b.look;

    b.input = b.root->AddComponent<WeaponInput>();
    b.input->holder = b.holder;
    b.input->character = b.character;

    fc::GameObject* sensor = Child("aim", b.root->transform(), {0, 1.0f, 0});
    sensor->setLayer(fc::Layers::IgnoreRaycast);
    auto* sphere = sensor->AddComponent<fc::SphereCollider>();
    sphere->isTrigger = true;
    sphere->setRadius(kAimRadius);
    sensor->AddComponent<aim>();
    return b;
}

fc::Text* Readout(fc::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                  Color color = Color::white(), int size = theme::kHudSize) {
    return MakeText(parent, name, place, text, size, color, fc::TextAnchor::MiddleLeft);
}

// A holder the combat controller shows and hides by its canvas: a nested canvas filling the on-foot HUD.
fc::GameObject& JoystickHolder(fc::GameObject& parent, const std::string& name) {
    fc::GameObject* holder = MakeGroup(parent, name);
    holder->AddComponent<fc::Canvas>();
    return *holder;
}

OnFootHud BuildOnFootHud(Body& body, GameController& gc, const fc::Ref<GameController>& g) {
    OnFootHud hud;
    hud.root = MakeCanvas("combat_hud", 2);
    PlayerController& pc = *body.character;

    // GAME: health, money and weapon at the bottom left, beside the water button; mission goals under the clock.
    hud.game = MakeGroup(*hud.root, "GAME");
    const float top = kPlaces.readouts;
    fc::GameObject* frame = MakePanel(*hud.game, "hp_frame", {kBottomLeft, {280, top}, {220, 14}}, theme::kBarFrame);
    fc::Image* bar = MakeImage(*frame, "hpbar", {kLeft, {0, 0}, {220, 14}}, kHealthBar);
    bar->raycastTarget = false;
    pc.hpbar = &bar->gameObject();
    pc.health1 = Readout(*hud.game, "health1", {kBottomLeft, {280, top - 36}, {240, 30}}, "Health: 100");
    pc.score1 = Readout(*hud.game, "score1", {kBottomLeft, {280, top - 68}, {240, 30}}, "$ 500", theme::kHighlight);
    fc::Image* icon = MakeImage(*hud.game, "weaponimage", {kBottomLeft, {280, top - 112}, {30, 30}}, Color::white(),
                                MakeIcon("weaponimage", Icon::Bullet));
    icon->raycastTarget = false;
    pc.weaponimage = icon;
    pc.weapontxt = Readout(*hud.game, "weapontxt", {kBottomLeft, {318, top - 110}, {200, 30}}, "0/0");
    body.input->nameText = Readout(*hud.game, "weaponname", {kBottomLeft, {318, top - 134}, {220, 24}}, WeaponName(0),
                                   theme::kFireText, 20);
    const std::array<Color, kWeaponSlots> tints{{{0.7f, 0.7f, 0.75f, 1},
                                                 {0.7f, 0.45f, 0.2f, 1},
                                                 {0.55f, 0.4f, 0.25f, 1},
                                                 {0.4f, 0.4f, 0.45f, 1},
                                                 {1.0f, 0.45f, 0.05f, 1},
                                                 {0.75f, 0.75f, 0.8f, 1},
                                                 {0.45f, 0.6f, 0.25f, 1}}};
    for (int slot = 0; slot < kWeaponSlots; ++slot)
        pc.weaponImass.push_back(
            MakeIcon("weapon" + std::to_string(slot), Icon::Bullet, tints[static_cast<size_t>(slot)]));
    pc.Time1 = MakeText(*hud.game, "Time1", {kTop, {0, -160}, {360, 34}}, "", theme::kHudSize, theme::kHighlight);
    pc.Kills1 = MakeText(*hud.game, "Kills1", {kTop, {0, -194}, {360, 34}}, "", theme::kHudSize, theme::kHighlight);
    pc.Destroy1 = MakeText(*hud.game, "Destroy1", {kTop, {0, -228}, {360, 34}}, "", theme::kHudSize, theme::kHighlight);
    fc::Text* cross = MakeText(*hud.game, "crosshair", {kCenter, {0, 0}, {40, 40}}, "+", 34, {1, 1, 1, 0.85f});
    cross->raycastTarget = false;
    hud.keys =
        MakeText(*hud.game, "controls_hint", {kBottom, {0, 98}, {700, 24}}, kKeyLines.combat, 16, {1, 1, 1, 0.8f});
    AddHotkey(*MakeButton(*hud.game, Names::CombatShopButton, {kTopRight, {-16, -88}, {120, 52}}, "SHOP",
                          [g] {
                              if (g) g->StartShop();
                          }),
              Buttons::Shop);

    // The walk stick, bottom left between the water button and the radar, named on its ring.
    fc::GameObject& walk = JoystickHolder(*hud.root, "joy_walk");
    gc.joy1 = &walk;
    fc::Image* base = MakeImage(walk, "walk_base", kPlaces.walkBase, {1, 1, 1, 0.3f}, fc::SpriteShape::Ring);
    base->raycastTarget = false;
    StickLabel(base->gameObject(), "walk_label", "WALK");
    fc::Image* knob =
        MakeImage(walk, Names::WalkKnob, kPlaces.walkKnob, {1, 1, 1, 0.75f}, MakeIcon(Names::WalkKnob, Icon::Joystick));
    auto* stick = knob->gameObject().AddComponent<fc::VirtualJoystick>();
    stick->movementRange = 60.0f;
    stick->horizontalAxisName = Axes::WalkX;
    stick->verticalAxisName = Axes::WalkY;
    hud.walkBase = &base->gameObject();
    hud.walkKnob = &knob->gameObject();

    // Fire, weapon, grenade and reload in a row on the right, over the nozzle's stick, in a group of their own
    // that is shown while there is something to fight.
    fc::GameObject& fire = JoystickHolder(*hud.root, "joy_fire");
    gc.joy2 = &fire;
    hud.fireButtons = MakeGroup(fire, "fire_buttons");
    fc::GameObject& buttons = *hud.fireButtons;
    fc::Ref<WeaponInput> in = body.input;
    fc::GameObject* firePad = MakePad(buttons, Names::FireButton, kPlaces.fire, "FIRE", kFirePad);
    firePad->AddComponent<fc::HoldButton>()->onHold = [in](bool held) {
        if (in) in->SetTouchFire(held);
    };
    hud.fireControls.emplace_back(firePad);
    hud.fireControls.emplace_back(MakeButton(buttons, "grenade_btn", kPlaces.grenade, "GRENADE", [in] {
        if (in) in->ThrowGrenade();
    }));
    hud.fireControls.emplace_back(MakeButton(buttons, "reload_btn", kPlaces.reload, "RELOAD", [in] {
        if (in) in->Reload();
    }));
    hud.fireControls.emplace_back(MakeButton(buttons, "weapon_btn", kPlaces.weapon, "WEAPON", [in] {
        if (in) in->Step(1);
    }));
    return hud;
}

// The tutorial card on the on-foot HUD, at the right so the fire tutorial's pages stay clear.
void BuildTutor(fc::GameObject& parent, GameController& gc, const fc::Ref<GameController>& g) {
    fc::GameObject* card = MakePanel(parent, Names::CombatTutor, {kTopRight, {-16, -150}, {420, 180}}, theme::kPanel);
    gc.tutor = card;
    for (int page = 0; page < 4; ++page) {
        fc::GameObject* p = MakeGroup(*card, "tutor_page" + std::to_string(page));
        MakeText(*p, Names::Title, {kTop, {0, -6}, {380, 30}}, kCombatTutorial[page].title, 24, theme::kTitle);
        MakeText(*p, Names::Label, {kTop, {0, -38}, {396, 80}}, kCombatTutorial[page].text, 19);
        MakeText(*p, "page", {kBottomLeft, {16, 12}, {80, 40}}, std::to_string(page + 1) + "/4", 18, {1, 1, 1, 0.6f},
                 fc::TextAnchor::MiddleLeft);
        p->SetActive(page == 0);
        gc.tutorl.emplace_back(p);
    }
    fc::GameObject* next = MakeButton(
        *card, Names::TutorNextButton, {kBottom, {40, 10}, {150, 44}}, "NEXT",
        [g] {
            if (!g) return;
            // The page on show, then the next; after the last the shop opens.
            int shown = 0;
            for (size_t i = 0; i < g->tutorl.size(); ++i)
                if (g->tutorl[i] && g->tutorl[i]->activeSelf()) shown = static_cast<int>(i);
            g->NextTutor(shown + 1);
            if (shown + 1 >= GameController::kShopPage && g->tutor) g->tutor->SetActive(false);
        },
        theme::kAccent);
    AddHotkey(*next, Buttons::Submit, hotkeys::kSubmitTutorNext);
    fc::Ref<fc::GameObject> self = card;
    MakeButton(*card, Names::TutorCloseButton, {kTopRight, {-8, -8}, {44, 40}}, "X", [self] {
        if (self) self->SetActive(false);
    });
    card->SetActive(false);
}

void BuildShopPanel(fc::GameObject& canvas, Shop& shop, Body& body, GameController& gc,
                    const fc::Ref<GameController>& g) {
    // It holds the game (the shop waits at a level's start): the HUD beneath is dimmed and takes no press,
    // and the panel is near opaque, as its rows cover the HUD's top line.
    const Color back{theme::kPanel.r, theme::kPanel.g, theme::kPanel.b, 0.97f};
    fc::GameObject* panel = MakeModalPanel(canvas, Names::ShopPanel, {kCenter, {0, 0}, {760, 640}}, back);
    gc.SHOP = panel;
    MakeText(*panel, Names::Title, {kTop, {0, -16}, {700, 50}}, "WEAPON SHOP", theme::kTitleSize, theme::kTitle);
    shop.moneyText =
        MakeText(*panel, "shop_money", {kTop, {0, -64}, {700, 34}}, "$ 0", theme::kHudSize, theme::kHighlight);
    // The columns, as the rows below lay them out.
    const Color heading{1, 1, 1, 0.6f};
    Readout(*panel, "col_weapon", {kTopLeft, {42, -100}, {200, 26}}, "weapon", heading, 18);
    Readout(*panel, "col_price", {kTopLeft, {320, -100}, {90, 26}}, "price", heading, 18);
    Readout(*panel, "col_shots", {kTopLeft, {410, -100}, {150, 26}}, "shots / spare", heading, 18);
    Readout(*panel, "col_mags", {kTopLeft, {560, -100}, {100, 26}}, "spare mags", heading, 18);
    Column rows{kTop, {0, -134}, {700, 52}, 8};
    fc::Ref<Shop> s = &shop;
    for (int slot = 0; slot < kWeaponSlots; ++slot) {
        const Place place = rows.Next();
        fc::GameObject* row = MakePanel(*panel, "shop_row" + std::to_string(slot), place, {1, 1, 1, 0.06f});
        shop.btnTxt.emplace_back(Readout(*row, "name", {kLeft, {12, 0}, {270, 40}},
                                         std::to_string(slot + 1) + " " + WeaponName(slot), Color::white(), 21));
        Readout(*row, "price", {kLeft, {290, 0}, {80, 40}}, "$" + std::to_string(MagazinePrice(slot)),
                theme::kHighlight, 22);
        body.character->wtxt[static_cast<size_t>(slot)] =
            Readout(*row, "ammo", {kLeft, {380, 0}, {130, 40}}, "0/0", {1, 1, 1, 0.8f}, 22);
        shop.btnTxt2.emplace_back(Readout(*row, "mags", {kLeft, {560, 0}, {50, 40}}, "0", Color::white(), 22));
        MakeButton(
            *row, "buy" + std::to_string(slot), {kRight, {-10, 0}, {110, 42}}, "BUY",
            [s, slot] {
                if (s) s->Buy(slot);
            },
            theme::kAccent);
        shop.weaponName.emplace_back(std::to_string(slot + 1) + " " + WeaponName(slot));
        shop.price.push_back(MagazinePrice(slot));
    }
    fc::Ref<fc::GameObject> game = gc.GAME;
    fc::GameObject* closeShop = MakeButton(
        *panel, Names::CloseShopButton, {kBottom, {0, 14}, {260, 52}}, "CLOSE AND PLAY",
        [g] {
            if (!g) return;
            g->CloseShop();
            g->SetPause(true);
            // A later close hides GAME; on foot the readouts come straight back.
            if (g->GAME) g->GAME->SetActive(true);
        },
        theme::kAccent);
    AddHotkey(*closeShop, Buttons::Submit, hotkeys::kSubmitCloseShop);
    AddHotkey(*closeShop, Buttons::Pause, hotkeys::kPauseCloseShop);
    AddHotkey(*closeShop, Buttons::Shop, 1, fc::Hotkey::Mode::Block);  // the shop key does not reopen it
    panel->SetActive(false);
}

void BuildEndPanels(fc::GameObject& canvas, GameController& gc, const fc::Ref<GameController>& g) {
    fc::GameObject* win = MakePanel(canvas, "ScreenWin", {kCenter, {0, 0}, {480, 320}}, theme::kPanel);
    MakeText(*win, Names::Title, {kTop, {0, -24}, {460, 60}}, "MISSION COMPLETE", theme::kTitleSize, theme::kSuccess);
    Column winButtons{kTop, {0, -110}, {300, 56}, 12};
    MakeButtons(*win, winButtons,
                {{"play_again_btn", "PLAY AGAIN",
                  [g] {
                      if (g) g->Replay();
                  },
                  theme::kAccent},
                 {"menu_btn", "MAIN MENU", [g] {
                      if (g) g->LoadMenu();
                  }}});
    fc::GameObject* more = MakeButton(*win, "more_games_btn", winButtons.Next(), "MORE GAMES", [g] {
        if (g) g->OpenGameURL();
    });
    more->SetActive(!gc.gameURL.empty());  // the address ships empty: no button that does nothing
    win->SetActive(false);
    gc.ScreenWin = win;

    fc::GameObject* lose = MakePanel(canvas, "ScreenLose", {kCenter, {0, 0}, {480, 200}}, theme::kPanel);
    MakeText(*lose, Names::Title, {kCenter, {0, 20}, {460, 60}}, "YOU DIED", theme::kTitleSize, theme::kDanger);
    MakeText(*lose, Names::Label, {kCenter, {0, -40}, {460, 40}}, "Back to the fire engine...", theme::kTextSize);
    lose->SetActive(false);
    gc.ScreenLose = lose;

    fc::GameObject* wave = MakePanel(canvas, "Nextwave", {kTop, {0, -250}, {420, 70}}, theme::kPanel);
    MakeText(*wave, Names::Label, {kCenter, {0, 0}, {400, 60}}, "WAVE CLEARED", theme::kTitleSize, theme::kSuccess);
    wave->SetActive(false);
    gc.Nextwave = wave;
}

// The mission text hides itself three seconds after it shows.
class MissionTextTimer : public fc::Component {
public:
    fc::Ref<GameController> gc;
    void OnEnable() override {
        if (gc) gc->StartCoroutine(gc->Mission());
    }
};

// Leaving or restarting from the driving side's panels stores the combat money and stock too.
void StoreCombatOnLeaving(GameSceneContext& scene, const fc::Ref<GameController>& g) {
    for (fc::GameObject* panel : {scene.control->pause_menu.get(), scene.control->end_menu.get()}) {
        if (panel == nullptr) continue;
        if (fc::Transform* exit = panel->transform().Find(Names::ExitButton)) {
            if (auto* button = exit->gameObject().GetComponent<fc::Button>())
                button->onClick.AddListener([g] {
                    if (g) g->LoadMenu();
                });
        }
        if (fc::Transform* replay = panel->transform().Find(Names::ReplayButton)) {
            if (auto* button = replay->gameObject().GetComponent<fc::Button>())
                button->onClick.AddListener([g] {
                    if (g) g->Replay();
                });
        }
    }
}

// The water controls while the engine stands at a fire, the combat buttons while there is something
// to fight; the size and side the options give the on-screen controls apply to the combat ones too.
// It rides on the combat controller, which stays active while the on-foot HUD is hidden at the wheel.
void ShowWhatIsAtHand(GameSceneContext& scene, OnFootHud& hud, Control& control, GameController& gc) {
    auto* shown = gc.gameObject().AddComponent<OnFootControls>();
    shown->control = &control;
    shown->gc = &gc;
    shown->engine = &scene.engine.root->transform();
    shown->water = scene.waterControls;
    shown->combat = hud.fireButtons;
    shown->keys = hud.keys;
    shown->keyLines = kKeyLines;

    auto* layout = scene.hud != nullptr ? scene.hud->GetComponent<ControlsLayout>() : nullptr;
    if (layout == nullptr) return;
    layout->controls.emplace_back(hud.walkBase);
    layout->controls.emplace_back(hud.walkKnob);
    layout->together.emplace_back(hud.walkKnob, hud.walkBase);
    for (const fc::Ref<fc::GameObject>& button : hud.fireControls) layout->controls.push_back(button);
}

}  // namespace

void BuildCombatPiece(GameSceneContext& scene) {
    Control& control = *scene.control;
    fc::GameObject* controllerObject = fc::GameObject::Create(Names::GameController);
    auto* gc = controllerObject->AddComponent<GameController>();
    const fc::Ref<GameController> g = gc;
    gc->radius = 30.0f;
    // The game's web address, for MORE GAMES on the win panel: none as shipped, unless the environment names one.
    if (const char* url = std::getenv("FIRECITY_GAME_URL")) gc->gameURL = url;
    gc->MakeBotArroundPlayer = true;

    Body body = BuildBody(scene);
    gc->player = &body.root->transform();
    gc->playerController = body.character;
    gc->playerWeapons = body.holder;

    OnFootHud hud = BuildOnFootHud(body, *gc, g);
    gc->GAME = hud.game;
    BuildTutor(*hud.root, *gc, g);
    fc::Text* miss = MakeText(*hud.root, "miss", {kTop, {0, -262}, {700, 44}}, "", 30, theme::kHighlight);
    miss->gameObject().AddComponent<MissionTextTimer>()->gc = g;
    miss->gameObject().SetActive(false);
    gc->miss = &miss->gameObject();

    fc::GameObject& top = *MakeCanvas("combat_panels", 5);
    fc::GameObject* shopObject = fc::GameObject::Create(Names::Shop);
    auto* shop = shopObject->AddComponent<Shop>();
    shop->character = body.character;
    shop->holder = body.holder;
    BuildShopPanel(top, *shop, body, *gc, g);
    BuildEndPanels(top, *gc, g);

    // The tutorial pages look from the eye, from behind the body, and from the eye again.
    for (fc::GameObject* target : {body.eye, body.shoulder, body.shoulder, body.eye})
        gc->tutortarget.emplace_back(target);

    // On foot the follow camera starts just behind the roof nozzle (View 5), looking along the jet
    // at what it aims at, and C turns it to the firefighter's own eyes (View 6) and back; with no
    // orbit distance and a quick follow the eye view turns as the look does.
    if (control.View.size() >= 7) {
        if (scene.engine.views[6] != nullptr) control.View[5] = scene.engine.views[6];
        control.View[6] = body.eye;
    }
    if (control.my_camera) {
        control.my_camera->distance = 0.0f;
        control.my_camera->haight = 0.0f;
        control.my_camera->smooth = 0.03f;
    }

    fc::GameObject* flare = Shape(fc::PrimitiveType::Sphere, Names::GlobalFire, {1.0f, 0.5f, 0.1f, 1},
                                  controllerObject->transform(), {}, {0.5f, 0.5f, 0.5f});
    flare->transform().SetParent(nullptr, true);
    fc::GameObject* die = fc::GameObject::Create(Names::sndDie);
    auto* dieSound = die->AddComponent<fc::AudioSource>(fc::AudioClip::CreateTone("die", 0.8f, 110.0f, 0.5f));
    dieSound->playOnAwake = false;

    fc::GameObject* seatObject = fc::GameObject::Create("VehicleSeat");
    auto* seat = seatObject->AddComponent<VehicleSeat>();
    seat->control = &control;
    seat->body = body.root;
    seat->look = body.look;
    seat->pitch = &body.eye->transform();
    seat->onFootHud = hud.root;

    StoreCombatOnLeaving(scene, g);
    ShowWhatIsAtHand(scene, hud, control, *gc);
}

}  // namespace firecity::content
