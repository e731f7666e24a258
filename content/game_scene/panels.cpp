// The game scene's panels: control settings, pause, game over, mission
// complete, the fire-out message and the tutorial pages.
#include <string>

#include "content/game_scene/context.h"
#include "content/names.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/scene/world.h"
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

fc::GameObject* MakePage(fc::GameObject& canvas, int i, Control* control) {
    fc::GameObject* page =
        MakePanel(canvas, "Tutorial" + std::to_string(i), {kCenter, {0, 40}, {760, 260}}, theme::kPanel);
    MakeText(*page, Names::Label, {kCenter, {0, 40}, {700, 150}}, kTutorial[i], 28);
    fc::Ref<Control> c = control;
    MakeButton(
        *page, Names::OkButton, {kBottom, {0, 20}, {180, 60}}, "OK",
        [c, i] {
            if (!c) return;
            c->CloseTutor(i);
            c->ButtonPlay();
        },
        theme::kAccent);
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

    fc::GameObject* settings = MakePanel(canvas, "setting", {kTopRight, {-16, -90}, {260, 230}}, theme::kPanel);
    Column controls{kTop, {0, -16}, {220, 56}, 14};
    MakeButtons(*settings, controls,
                {{"arrows_btn", "ARROWS", act(&Control::ButtonArrowControl)},
                 {"wheel_btn", "WHEEL", act(&Control::ButtonRuleControl)},
                 {"tilt_btn", "TILT", act(&Control::ButtonGiroControl)}});
    settings->SetActive(false);
    control.setting = settings;

    fc::GameObject* pause = MakePanel(canvas, Names::PauseMenu, {kCenter, {0, 0}, {420, 400}}, theme::kPanel);
    MakeText(*pause, Names::Title, {kTop, {0, -20}, {400, 50}}, "PAUSED", theme::kTitleSize);
    control.scoretext3 = MakeText(*pause, "scoretext3", {kTop, {0, -74}, {400, 36}}, "Score: 0", theme::kHudSize);
    Column pauseButtons{kTop, {0, -124}, {300, 56}, 10};
    MakeButtons(*pause, pauseButtons,
                {{Names::PlayButton, "PLAY", act(&Control::ButtonPlay), theme::kAccent},
                 {Names::ReplayButton, "REPLAY", act(&Control::ButtonReplay)},
                 {Names::ShopButton, "WORKSHOP", act(&Control::ButtonShop)},
                 {Names::ExitButton, "EXIT", act(&Control::ButtonExit)}});
    control.pause_menu = pause;

    fc::GameObject* over = MakePanel(canvas, "end_menu", {kCenter, {0, 0}, {460, 300}}, theme::kPanel);
    MakeText(*over, Names::Title, {kTop, {0, -24}, {440, 60}}, "GAME OVER", 46, theme::kDanger);
    Column overButtons{kTop, {0, -110}, {300, 56}, 14};
    MakeButtons(*over, overButtons,
                {{Names::ReplayButton, "REPLAY", act(&Control::ButtonReplay), theme::kAccent},
                 {Names::ExitButton, "EXIT", act(&Control::ButtonExit)}});
    control.end_menu = over;

    fc::GameObject* win = MakePanel(canvas, "WinMenu", {kCenter, {0, 0}, {460, 300}}, theme::kPanel);
    MakeText(*win, Names::Title, {kTop, {0, -24}, {440, 60}}, "MISSION COMPLETE", theme::kTitleSize, theme::kSuccess);
    // The panel closes itself: resuming only hides the pause and game-over panels.
    fc::Ref<fc::GameObject> winPanel = win;
    Column winButtons{kTop, {0, -110}, {300, 56}, 14};
    MakeButtons(*win, winButtons,
                {{Names::PlayButton, "NEXT MISSION",
                  [c, winPanel] {
                      if (winPanel) winPanel->SetActive(false);
                      if (c) c->ButtonPlay();
                  },
                  theme::kAccent},
                 {Names::ShopButton, "WORKSHOP", act(&Control::ButtonShop)}});
    win->SetActive(false);
    control.WinMenu = win;

    fc::Text* mission = MakeText(canvas, "misstext", {kCenter, {0, 182}, {600, 60}}, "The fire is out!",
                                 theme::kTitleSize, theme::kHighlight);
    mission->gameObject().SetActive(false);
    control.misstext = &mission->gameObject();
    scene.missionText = &mission->gameObject();

    control.Tutotial.clear();
    control.Tutotial.emplace_back(nullptr);  // pages are numbered from 1
    for (int i = 1; i <= 7; ++i) control.Tutotial.emplace_back(MakePage(canvas, i, &control));
}

}  // namespace firecity::content
