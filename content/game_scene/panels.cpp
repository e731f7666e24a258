// The game scene's panels: control settings, pause, game over, mission
// complete, the fire-out message and the tutorial pages.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/game_scene/context.h"
#include "content/menus/options_screen.h"
#include "content/names.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/text.h"
#include "game/firetruck/control.h"

namespace firecity::content {
namespace {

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

// A text that shows what `read` says, every frame while it is shown: a panel tells the state the
// game stopped in (why it ended, the money) however it was opened. Read after the frame's game
// steps, so the frame that opens the panel already shows what it ended on.
class LiveText : public fc::Component {
public:
    std::function<std::string()> read;
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    void Refresh() {
        if (auto* t = GetComponent<fc::Text>(); t != nullptr && read) t->text = read();
    }
};

fc::Text* MakeLiveText(fc::GameObject& parent, const std::string& name, const Place& place,
                       std::function<std::string()> read, int size, fc::Color color = fc::Color::white()) {
    fc::Text* text = MakeText(parent, name, place, read ? read() : std::string(), size, color);
    text->gameObject().AddComponent<LiveText>()->read = std::move(read);
    return text;
}

// The steering panel: a title, the three schemes with the chosen one lit, and it closes itself
// once a scheme is picked or when anything that holds the game opens over it.
class SteeringPanel : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> closeWhenShown;  // the pause, game-over, win and tutorial panels
    fc::Ref<fc::Image> arrows, wheel, tilt;
    void Update() override {
        Light(arrows, !Control::rulecontrol && !Control::girocontrol);
        Light(wheel, Control::rulecontrol);
        Light(tilt, Control::girocontrol);
        for (const auto& panel : closeWhenShown)
            if (panel && panel->activeInHierarchy()) {
                gameObject().SetActive(false);
                return;
            }
    }

private:
    static void Light(const fc::Ref<fc::Image>& button, bool chosen) {
        if (button) button->color = chosen ? theme::kAccent : theme::kButton;
    }
};

std::string SchemeName() {
    if (Control::rulecontrol) return "WHEEL";
    if (Control::girocontrol) return "TILT";
    return "ARROWS";
}

// The Return and pause keys on a panel's buttons.
void PanelKeys(fc::GameObject& panel) {
    for (fc::Transform* t : panel.transform().children()) {
        fc::GameObject& b = t->gameObject();
        if (b.name() == Names::PlayButton) AddHotkey(b, Buttons::Submit, hotkeys::kSubmitPlay);
        if (b.name() == Names::ReplayButton) AddHotkey(b, Buttons::Submit, hotkeys::kSubmitReplay);
    }
}

// The game-over and mission-complete panels: a little below the centre, so the fire-out message
// above them stays clear of their titles.
const Place kEndPanel{kCenter, {0, -20}, {520, 360}};

fc::GameObject* MakePage(fc::GameObject& canvas, int i, Control* control) {
    fc::GameObject* page = MakeModalPanel(canvas, "Tutorial" + std::to_string(i), {kCenter, {0, 40}, {760, 260}},
                                          theme::kPanel, theme::kLightBackdrop);
    MakeText(*page, Names::Label, {kCenter, {0, 40}, {700, 150}}, kTutorial[i], 28);
    fc::Ref<Control> c = control;
    fc::GameObject* ok = MakeButton(
        *page, Names::OkButton, {kBottom, {0, 20}, {180, 60}}, "OK",
        [c, i] {
            if (!c) return;
            c->CloseTutor(i);
            c->ButtonPlay();
        },
        theme::kAccent);
    AddHotkey(*ok, Buttons::Submit, hotkeys::kSubmitTutorialOk);
    page->SetActive(false);
    return page;
}

}  // namespace

void BuildPanelsPiece(GameSceneContext& scene) {
    Control& control = *scene.control;
    fc::GameObject& canvas = *scene.hud;
    fc::Ref<Control> c = &control;
    auto act = [c](void (Control::*op)()) {
        return [c, op] {
            if (c) (c.get()->*op)();
        };
    };

    fc::GameObject* settings = MakePanel(canvas, "setting", {kTopRight, {-16, -90}, {280, 330}}, theme::kPanel);
    MakeText(*settings, Names::Title, {kTop, {0, -10}, {260, 40}}, "STEERING", theme::kHudSize, theme::kTitle);
    MakeLiveText(
        *settings, "chosen", {kTop, {0, -48}, {260, 30}}, [] { return "now: " + SchemeName(); }, theme::kLabelSize);
    fc::Ref<fc::GameObject> settingsPanel = settings;
    auto pick = [c, settingsPanel](void (Control::*op)()) {
        return [c, settingsPanel, op] {
            if (c) (c.get()->*op)();
            if (settingsPanel) settingsPanel->SetActive(false);
        };
    };
    Column controls{kTop, {0, -90}, {240, 60}, 14};
    MakeButtons(*settings, controls,
                {{"arrows_btn", "ARROWS", pick(&Control::ButtonArrowControl)},
                 {"wheel_btn", "WHEEL", pick(&Control::ButtonRuleControl)},
                 {"tilt_btn", "TILT", pick(&Control::ButtonGiroControl)}});
    auto* steering = settings->AddComponent<SteeringPanel>();
    const auto imageOf = [settings](const char* name) -> fc::Image* {
        for (fc::Transform* t : settings->transform().children())
            if (t->gameObject().name() == name) return t->gameObject().GetComponent<fc::Image>();
        return nullptr;
    };
    steering->arrows = imageOf("arrows_btn");
    steering->wheel = imageOf("wheel_btn");
    steering->tilt = imageOf("tilt_btn");
    settings->SetActive(false);
    control.setting = settings;

    // The panels that stop the game stand over every HUD, the on-foot one too (only the combat
    // side's own shop and end panels go over them).
    fc::GameObject& top = *MakeCanvas("HUD_panels", 4);
    fc::GameObject* pause = MakeModalPanel(top, Names::PauseMenu, {kCenter, {0, 0}, {420, 466}}, theme::kPanel);
    fc::Ref<fc::GameObject> options = BuildOptionsScreen(top);
    // The arrows and Return work the panel's buttons; P and Escape play on.
    auto* pauseKeys = pause->AddComponent<fc::MenuNavigation>();
    pauseKeys->cancelButton = Buttons::Pause;
    pauseKeys->onCancel.AddListener([c] {
        if (c) c->ButtonPlay();
    });
    MakeText(*pause, Names::Title, {kTop, {0, -20}, {400, 50}}, "PAUSED", theme::kTitleSize);
    control.scoretext3 = MakeText(*pause, "scoretext3", {kTop, {0, -74}, {400, 36}}, "Score: 0", theme::kHudSize);
    Column pauseButtons{kTop, {0, -124}, {300, 56}, 10};
    MakeButtons(*pause, pauseButtons,
                {{Names::PlayButton, "PLAY", act(&Control::ButtonPlay), theme::kAccent},
                 {Names::ReplayButton, "REPLAY", act(&Control::ButtonReplay)},
                 {Names::ShopButton, "WORKSHOP", act(&Control::ButtonShop)},
                 {Names::OptionsButton, "OPTIONS",
                  [options] {
                      if (options) options->SetActive(true);
                  }},
                 {Names::ExitButton, "EXIT", act(&Control::ButtonExit)}});
    PanelKeys(*pause);
    if (fc::Transform* play = pause->transform().Find(Names::PlayButton))
        AddHotkey(play->gameObject(), Buttons::Pause, hotkeys::kPausePanel);
    control.pause_menu = pause;

    // Game over says why the game ended and what the player has.
    fc::GameObject* over = MakeModalPanel(top, "end_menu", kEndPanel, theme::kPanel);
    MakeText(*over, Names::Title, {kTop, {0, -20}, {500, 60}}, "GAME OVER", 46, theme::kDanger);
    MakeLiveText(
        *over, "reason", {kTop, {0, -84}, {500, 40}},
        [c] {
            if (!c) return std::string();
            return c->time <= 0.0f ? std::string("Time ran out before the fire was out.")
                                   : std::string("Your fire engine was wrecked.");
        },
        theme::kHudSize);
    MakeLiveText(
        *over, "score", {kTop, {0, -128}, {500, 40}},
        [c] { return c ? "Score: " + std::to_string(c->score) : std::string(); }, theme::kHudSize, theme::kHighlight);
    Column overButtons{kTop, {0, -190}, {300, 56}, 14};
    MakeButtons(*over, overButtons,
                {{Names::ReplayButton, "REPLAY", act(&Control::ButtonReplay), theme::kAccent},
                 {Names::ExitButton, "EXIT", act(&Control::ButtonExit)}});
    PanelKeys(*over);
    control.end_menu = over;

    // Mission complete shows what it paid and the money now.
    fc::GameObject* win = MakeModalPanel(top, "WinMenu", kEndPanel, theme::kPanel);
    MakeText(*win, Names::Title, {kTop, {0, -20}, {500, 60}}, "MISSION COMPLETE", theme::kTitleSize, theme::kSuccess);
    MakeLiveText(
        *win, "reward", {kTop, {0, -84}, {500, 40}},
        // The panel shows once the next mission is lit: a mission pays 40 for each fire of the next one.
        [c] { return c ? "Reward: +" + std::to_string(c->lvlcount * 40) : std::string(); }, theme::kHudSize,
        theme::kHighlight);
    MakeLiveText(
        *win, "score", {kTop, {0, -128}, {500, 40}},
        [c] { return c ? "Score: " + std::to_string(c->score) : std::string(); }, theme::kHudSize);
    // The panel closes itself: resuming only hides the pause and game-over panels.
    fc::Ref<fc::GameObject> winPanel = win;
    Column winButtons{kTop, {0, -190}, {300, 56}, 14};
    MakeButtons(*win, winButtons,
                {{Names::PlayButton, "NEXT MISSION",
                  [c, winPanel] {
                      if (winPanel) winPanel->SetActive(false);
                      if (c) c->ButtonPlay();
                  },
                  theme::kAccent},
                 {Names::ShopButton, "WORKSHOP", act(&Control::ButtonShop)}});
    PanelKeys(*win);
    win->SetActive(false);
    control.WinMenu = win;

    // Under the engine's and the fire's bars (which end 146 from the top), never over them.
    fc::Text* mission = MakeText(canvas, "misstext", {kCenter, {0, 130}, {600, 60}}, "The fire is out!",
                                 theme::kTitleSize, theme::kHighlight);
    mission->gameObject().SetActive(false);
    control.misstext = &mission->gameObject();
    scene.missionText = &mission->gameObject();

    control.Tutotial.clear();
    control.Tutotial.emplace_back(nullptr);  // pages are numbered from 1
    for (int i = 1; i <= 7; ++i) control.Tutotial.emplace_back(MakePage(top, i, &control));

    steering->closeWhenShown = {pause, over, win};
    for (const auto& page : control.Tutotial)
        if (page) steering->closeWhenShown.push_back(page);
}

}  // namespace firecity::content
