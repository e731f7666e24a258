// The on-foot HUD of the shipped game scene: which touch controls show where
// (the water controls at a fire, the combat buttons when there is something
// to fight) and that no two controls on show overlap, on either side, at
// every size the options offer and on screens of every common shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/names.h"
#include "engine/input/input.h"
#include "engine/kits/virtual_joystick.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "game/combat/on_foot_controls.h"
#include "game/firetruck/control.h"
#include "game/firetruck/firebar.h"
#include "game/flow/controls_layout.h"
#include "game/flow/game_options.h"
#include "game/flow/prefs_keys.h"
#include "tests/scenario/game_scene_fixture.h"

namespace firecity {
namespace {

class OnFootHud : public test::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        StepOut();
    }
    void TearDown() override {
        fc::Screen::Reset();
        GameSceneFixture::TearDown();
    }
    void StepOut() {
        control->TUTOR = false;  // the fire tutorial's pages would pause the game
        shown = fc::FindObjectOfType<OnFootControls>();
        ASSERT_NE(shown, nullptr);
        parked = nullptr;
        fc::UiDriver::Click(*control->by_auto_btn);
        Step(3);
    }
    // The scene loaded again on a screen of this size, as a game started in such a window is, and
    // the player out of the engine.
    void ReloadOnScreen(int width, int height) {
        fc::Screen::SetResolution(width, height, false);
        fc::PlayerPrefs::SetInt(Keys::tutor, 2);  // a new player's start: no weapon shop opening by itself
        LoadScene("GameMenu");
        Step(2);
        control = fc::FindObjectOfType<Control>();
        ASSERT_NE(control, nullptr);
        StepOut();
    }
    // A burning site of this mission, and a stand-in for the engine parked this far from it.
    void ParkAt(float metres) {
        firebar* fire = nullptr;
        for (const fc::Ref<firebar>& site : control->missions)
            if (site && site->isActiveAndEnabled() && !site->minus) fire = site.get();
        ASSERT_NE(fire, nullptr);
        if (!parked) parked = Make("parked");
        parked->transform().setPosition(fire->transform().position() + fc::Vector3{metres, 0, 0});
        shown->engine = &parked->transform();
    }
    // On show: active, and drawn.
    static bool Shown(const char* name) {
        fc::GameObject* go = fc::GameObject::Find(name);
        if (go == nullptr || !go->activeInHierarchy()) return false;
        const auto* picture = go->GetComponent<fc::Graphic>();
        return picture == nullptr || picture->enabled();
    }
    std::string KeyLine() const {
        fc::GameObject* line = fc::GameObject::Find("controls_hint");
        return line != nullptr ? std::string(line->GetComponent<fc::Text>()->text) : std::string();
    }

    OnFootControls* shown = nullptr;
    fc::GameObject* parked = nullptr;
};

TEST_F(OnFootHud, WaterControlsAtAFireCombatButtonsWhenThereIsSomethingToFight) {
    struct Case {
        const char* moment;
        float fromFire;  // metres from the engine to the fire
        int wanted;
        bool water, combat;
    };
    const Case cases[] = {
        {"far from any fire", 300, 0, false, true},
        {"parked at the fire", 8, 0, true, false},
        {"at the edge of the jet's reach", OnFootControls::kFireReach - 1, 0, true, false},
        {"just beyond it", OnFootControls::kFireReach + 1, 0, false, true},
        {"at the fire with the police after you", 8, 2, true, true},
        {"far off with the police after you", 300, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        ParkAt(c.fromFire);
        control->status = c.wanted;
        Step(1);
        EXPECT_EQ(Shown(Names::WaterButton), c.water);
        EXPECT_EQ(Shown(Names::JoystickKnob), c.water);
        EXPECT_EQ(Shown(Names::FireButton), c.combat);
        EXPECT_EQ(Shown("weapon_btn"), c.combat);
        EXPECT_TRUE(Shown(Names::WalkKnob));  // walking is always at hand
        // Hidden, the nozzle's stick takes no touch (a look drag may start there), while its keys still aim.
        EXPECT_EQ(fc::GameObject::Find(Names::JoystickKnob)->GetComponent<fc::VirtualJoystick>()->touchable, c.water);
        const std::string keys = KeyLine();
        EXPECT_EQ(keys.find("Space") != std::string::npos, c.water) << keys;
        EXPECT_EQ(keys.find("reload") != std::string::npos, c.combat) << keys;
    }
}

// The fire's strength meter hangs over the fire on screen, but a fire high on the screen (or above
// it) keeps it under the HUD's top band: it never covers the engine's bar under the clock.
// The line under the clock tells where the nearest mission marker is, but not while the player
// stands at a fire: the fire comes first.
TEST_F(OnFootHud, TheMissionLineWaitsWhileThePlayerIsAtAFire) {
    fc::GameObject* line = fc::GameObject::Find("mission_hint");
    ASSERT_NE(line, nullptr);
    const auto* text = line->GetComponent<fc::Text>();
    ParkAt(300);
    Step(12);
    EXPECT_NE(std::string(text->text).find("walk into the light"), std::string::npos) << std::string(text->text);
    ParkAt(8);
    Step(12);
    EXPECT_EQ(std::string(text->text), "");
}

// Two clocks show in a survival order; the fire mission's stands still then and reads dimmed.
TEST_F(OnFootHud, TheFireClockIsDimmedWhileACombatMissionHoldsIt) {
    ASSERT_TRUE(control->timer);
    // Grey, not see-through: what passes behind the clock must not show through its letters.
    Step(1);
    EXPECT_EQ(control->timer->color, fc::Color::white());
    control->mission = true;
    Step(1);
    EXPECT_LT(control->timer->color.r, 0.6f);
    EXPECT_EQ(control->timer->color.a, 1.0f);
    control->mission = false;
    Step(1);
    EXPECT_EQ(control->timer->color, fc::Color::white());
}

TEST_F(OnFootHud, TheFireMeterStaysUnderTheEnginesBar) {
    firebar* fire = nullptr;
    for (const fc::Ref<firebar>& site : control->missions)
        if (site && site->isActiveAndEnabled() && !site->minus) fire = site.get();
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(fire->firehealth);
    fc::Camera* camera = fc::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The camera held still (its rig off), low in front of the fire and looking at its foot: the
    // point over the fire is near the top of the screen or above it.
    for (const auto& c : camera->gameObject().components())
        if (c.get() != camera) c->setEnabled(false);
    const fc::Transform& site = *fire->transform().parent();
    fc::GameObject* bar = fc::GameObject::Find("life_frame");
    ASSERT_NE(bar, nullptr);
    for (const float lift : {-3.0f, 0.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "looking at a height of " << lift);
        const fc::Vector3 eye = site.TransformPoint({0, 1.0f, 14.0f});
        camera->transform().setPosition(eye);
        camera->transform().setRotation(fc::Quaternion::LookRotation(site.TransformPoint({0, lift, 0}) - eye));
        fire->firehealth->SetActive(true);
        Step(2);
        fc::GameObject* meter = fc::GameObject::Find("fire_meter");
        ASSERT_NE(meter, nullptr);
        const fc::Rect m = fc::RectTransform::Of(*meter).screenRect();
        const fc::Rect b = fc::RectTransform::Of(*bar).screenRect();
        EXPECT_LE(m.yMax(), b.y);  // screen y grows upward: the meter's top under the bar's bottom
    }
}

// The readouts along the top each have a place of their own, whatever shows at once: a score
// change's pop-up beside the five wanted stars, not over them; the clock's plate clear of the
// buttons; the fire-out message under the engine's bar.
TEST_F(OnFootHud, TheTopReadoutsEachHaveTheirOwnPlace) {
    const char* const names[] = {"scoretext",
                                 "scoretext2",
                                 "star0",
                                 "star1",
                                 "star2",
                                 "star3",
                                 "star4",
                                 "water_frame",
                                 Names::FillTankButton,
                                 "clock_plate",
                                 "life_frame",
                                 "misstext",
                                 Names::PauseButton,
                                 Names::CamButton,
                                 "radio_btn",
                                 Names::SettingsButton};
    struct Screen {
        int width, height;
    };
    for (const Screen& screen : {Screen{1280, 720}, Screen{2520, 1080}, Screen{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        if (screen.width != fc::Screen::width() || screen.height != fc::Screen::height())
            ReloadOnScreen(screen.width, screen.height);
        control->scoretext2->text = "-5 penalty";
        control->misstext->SetActive(true);
        Step(1);
        // Every star on show, as at the highest wanted level.
        fc::GameObject* row = fc::GameObject::Find("wanted_stars");
        ASSERT_NE(row, nullptr);
        for (fc::Transform* star : row->transform().children()) star->gameObject().SetActive(true);
        std::vector<std::pair<std::string, fc::Rect>> boxes;
        for (const char* name : names) {
            fc::GameObject* go = fc::GameObject::Find(name);
            ASSERT_NE(go, nullptr) << name;
            boxes.emplace_back(name, fc::RectTransform::Of(*go).screenRect());
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const fc::Rect& a = boxes[i].second;
                const fc::Rect& b = boxes[j].second;
                const bool overlap = a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
                EXPECT_FALSE(overlap) << boxes[i].first << " and " << boxes[j].first;
            }
    }
}

// Every on-foot control and readout on show, by its name.
const char* const kOnFootControls[] = {
    Names::WaterButton, "joystick_base", "walk_base",  Names::FireButton,
    "grenade_btn",      "reload_btn",    "weapon_btn", Names::GetInButton,
};
const char* const kReadouts[] = {"radar", "hp_frame", "health1", "score1", "weapontxt", "weaponname", "controls_hint"};

TEST_F(OnFootHud, NoTwoControlsOnShowOverlapOnEitherSideAtAnySizeAndShape) {
    struct Case {
        float size;
        bool leftHanded;
        bool withReadouts;               // the readouts keep their size; beside grown controls they are not checked
        int width = 1280, height = 720;  // the window the game started in
    };
    const Case cases[] = {{1.0f, false, true},
                          {1.0f, true, true},
                          {GameOptions::kMinControls, false, false},
                          {GameOptions::kMaxControls, false, false},
                          {GameOptions::kMaxControls, true, false},
                          // 21:9, the widest monitors: the nozzle's stick grows with the width
                          {1.0f, false, true, 2520, 1080},
                          {1.0f, true, true, 2520, 1080},
                          {GameOptions::kMaxControls, false, false, 2520, 1080},
                          {GameOptions::kMaxControls, true, false, 2520, 1080},
                          // 4:3 and 16:10, narrower than the reference: the row of combat buttons is long
                          {1.0f, false, true, 1024, 768},
                          {GameOptions::kMaxControls, true, false, 1024, 768},
                          {1.0f, false, true, 1680, 1050},
                          {GameOptions::kMinControls, true, false, 1680, 1050}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size
                                        << (c.leftHanded ? " left-handed" : ""));
        if (c.width != fc::Screen::width() || c.height != fc::Screen::height()) ReloadOnScreen(c.width, c.height);
        // The most on show at once: at a fire with the police about.
        ParkAt(8);
        control->status = 3;
        Step(1);
        ASSERT_TRUE(shown->combatShown());
        ASSERT_TRUE(shown->waterShown());
        auto* layout = fc::FindObjectOfType<ControlsLayout>();
        ASSERT_NE(layout, nullptr);
        layout->Apply(c.size, c.leftHanded);
        std::vector<std::pair<std::string, fc::Rect>> boxes;
        auto add = [&boxes](const char* name) {
            fc::GameObject* go = fc::GameObject::Find(name);
            ASSERT_NE(go, nullptr) << name;
            ASSERT_TRUE(Shown(name)) << name;
            boxes.emplace_back(name, fc::RectTransform::Of(*go).screenRect());
        };
        for (const char* name : kOnFootControls) add(name);
        if (c.withReadouts)
            for (const char* name : kReadouts) add(name);
        const auto w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const fc::Rect& a = boxes[i].second;
            EXPECT_GE(a.x, 0.0f) << boxes[i].first;
            EXPECT_LE(a.xMax(), w) << boxes[i].first;
            EXPECT_GE(a.y, 0.0f) << boxes[i].first;
            EXPECT_LE(a.yMax(), h) << boxes[i].first;
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const fc::Rect& b = boxes[j].second;
                const bool overlap = a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
                EXPECT_FALSE(overlap) << boxes[i].first << " and " << boxes[j].first;
            }
        }
        layout->Apply(1.0f, false);
    }
}

}  // namespace
}  // namespace firecity
