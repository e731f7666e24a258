// The game scene as it ships, with real physics: a fire mission from the first
// frame to the win panel, leaving and entering the engine, running out of time.
#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/kits/car_camera.h"
#include "engine/kits/car_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/control.h"
#include "game/firetruck/firebar.h"
#include "game/firetruck/move_player.h"
#include "game/flow/prefs_keys.h"
#include "tests/scenario/game_scene_fixture.h"

namespace firecity {
namespace {

class FireMission : public test::GameSceneFixture {
protected:
    std::string TextOf(const fc::Ref<fc::Text>& t) const { return t ? t->text : std::string("<none>"); }

    // Holds the first lit fire's firebar under the water jet until it goes out, or the time is up.
    firebar* LitFire() const {
        for (const auto& f : control->fires)
            if (f && f->activeInHierarchy()) return f->GetComponent<firebar>();
        return nullptr;
    }

    void AimNozzleAt(const fc::GameObject& fire) {
        Move_player* jet = control->move_Player.get();
        ASSERT_NE(jet, nullptr);
        const fc::Vector3 target = fire.transform().position() + fc::Vector3(0, 1.5f, 0);
        fc::Vector3 to = target - jet->transform().position();
        const float yaw = std::atan2(to.x, to.z) * fc::Mathf::Rad2Deg;
        const fc::Quaternion aim = fc::Quaternion::Euler(20, yaw, 0);
        jet->transform().setRotation(aim);
        if (jet->view) jet->view->transform().setRotation(aim);
    }

    // Parks the engine 8 m in front of the fire, facing it.
    void ParkInFrontOf(const fc::GameObject& fire) {
        const fc::Transform* site = fire.transform().parent();
        const fc::Vector3 facing = site->forward();
        const fc::Vector3 spot = site->position() + facing * 8.0f + fc::Vector3(0, 0.6f, 0);
        auto* body = control->car_transform->GetComponent<fc::Rigidbody>();
        const fc::Quaternion heading = fc::Quaternion::LookRotation(-facing);
        control->car_transform->SetPositionAndRotation(spot, heading);
        body->setPosition(spot);
        body->setRotation(heading);
        body->setVelocity({});
        body->setAngularVelocity({});
    }
};

TEST_F(FireMission, AFreshStoreStartsMissionOneWithOneFireAndTheHud) {
    EXPECT_EQ(control->lvlcount, 1);
    ASSERT_EQ(control->fires.size(), 1u);
    EXPECT_TRUE(control->fires[0]->activeInHierarchy());
    int lit = 0;
    for (const auto& site : control->missions) lit += site && site->gameObject().activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(TextOf(control->lvltext), "Mission: 1");
    EXPECT_EQ(TextOf(control->firetext), "Fire: 0/1");
    EXPECT_EQ(TextOf(control->scoretext), "Score: 0");
    EXPECT_FLOAT_EQ(control->power, 7.2f);
    EXPECT_FLOAT_EQ(control->waterbarcurrent, 3200.0f);
    EXPECT_FLOAT_EQ(control->carcontroll->maxspeed, 37.0f);
    // Mission 1 allows distance / 3 + 30 seconds, and the clock shows it.
    EXPECT_GT(control->time, 30.0f);
    EXPECT_EQ(TextOf(control->timer), Control::FormatTime(control->time));
    EXPECT_TRUE(control->by_auto_btn->activeSelf());
    EXPECT_FALSE(control->joy1->GetComponent<fc::Canvas>()->enabled());
    EXPECT_EQ(log().Count("Нажали"), 1);
}

TEST_F(FireMission, LeavingAndEnteringTheEngineSwitchMassCamerasAndControls) {
    control->TUTOR = false;  // the tutorial's first page would open on the first press and hold the game
    auto* body = control->car_transform->GetComponent<fc::Rigidbody>();
    const fc::Ref<fc::GameObject> gas = fc::GameObject::Find("gas_pedal");
    ASSERT_TRUE(gas);
    fc::Input::SetAxis("Vertical", 1, "test");
    StepSeconds(2);
    fc::Input::SetAxis("Vertical", 0, "test");
    EXPECT_GT(body->velocity().magnitude(), 0.5f);

    fc::UiDriver::Click(*control->by_auto_btn);  // GET OUT, pressed like a player
    Step(3);
    EXPECT_FLOAT_EQ(body->mass(), 5000.0f);
    EXPECT_FALSE(control->by_auto_btn->activeSelf());
    EXPECT_TRUE(control->move_btn->activeSelf());
    EXPECT_TRUE(control->joy1->GetComponent<fc::Canvas>()->enabled());
    EXPECT_FALSE(control->carcontroll->enabled());
    EXPECT_FALSE(control->CarCamera->enabled());
    EXPECT_TRUE(control->my_camera->enabled());
    EXPECT_FALSE(gas->activeInHierarchy());  // the driving controls go with the driver
    EXPECT_EQ(control->my_camera->target.get(), &control->View[5]->transform());
    EXPECT_EQ(control->cam, 5);
    StepSeconds(1);
    EXPECT_LT(body->velocity().magnitude(), 0.3f);  // parked: it stays where it stopped

    fc::UiDriver::Click(*control->move_btn);  // GET IN
    Step(3);
    EXPECT_FLOAT_EQ(body->mass(), 1500.0f);
    EXPECT_TRUE(control->by_auto_btn->activeSelf());
    EXPECT_FALSE(control->move_btn->activeSelf());
    EXPECT_FALSE(control->joy1->GetComponent<fc::Canvas>()->enabled());
    EXPECT_TRUE(control->carcontroll->enabled());
    EXPECT_TRUE(control->CarCamera->enabled());
    EXPECT_FALSE(control->my_camera->enabled());
    EXPECT_TRUE(gas->activeInHierarchy());
    EXPECT_EQ(control->CarCamera->playerCar.get(), control->car_transform.get());
}

// What a player hears: the engine hums while driven and rises with speed, stops
// when parked; the jet hisses while it sprays; RADIO plays a station.
TEST_F(FireMission, TheEngineHumsTheJetHissesAndTheRadioPlays) {
    control->TUTOR = false;  // the tutorial's first page would open on the first press and hold the game
    auto* hum = control->car_transform->GetComponent<fc::AudioSource>();
    ASSERT_NE(hum, nullptr);
    Step(2);
    EXPECT_TRUE(hum->isPlaying());
    const float idle = hum->pitch;
    fc::Input::SetAxis("Vertical", 1, "test");
    StepSeconds(3);
    fc::Input::SetAxis("Vertical", 0, "test");
    EXPECT_GT(hum->pitch, idle + 0.2f);

    ASSERT_FALSE(control->radio.empty());
    EXPECT_GT(control->radio[0]->length(), 1.0f);
    fc::UiDriver::Click(*fc::GameObject::Find("radio_btn"));
    Step(2);
    ASSERT_TRUE(control->radio_source);
    EXPECT_TRUE(control->radio_source->isPlaying());

    fc::UiDriver::Click(*control->by_auto_btn);
    Step(3);
    EXPECT_FALSE(hum->isPlaying());
    control->move_Player->WaterButton(true);
    Step(3);
    auto* hiss = control->move_Player->fx_water->GetComponent<fc::AudioSource>();
    ASSERT_NE(hiss, nullptr);
    EXPECT_TRUE(hiss->isPlaying());
    control->move_Player->WaterButton(false);
    Step(3);
    EXPECT_FALSE(control->move_Player->fx_water->activeInHierarchy());
}

// At a desk the arrow keys aim the nozzle on foot, through the joystick knob.
TEST_F(FireMission, OnFootTheArrowKeysTurnTheNozzle) {
    fc::Input::MapAxisKeys("Nozzle X", fc::KeyCode::LeftArrow, fc::KeyCode::RightArrow);  // as the window maps them
    fc::UiDriver::Click(*control->by_auto_btn);
    Step(3);
    const fc::Transform& nozzle = control->move_Player->transform();
    const float before = nozzle.eulerAngles().y;
    fc::Input::SetKey(fc::KeyCode::RightArrow, true);
    StepSeconds(1.0f);
    fc::Input::SetKey(fc::KeyCode::RightArrow, false);
    const float turned = fc::Mathf::DeltaAngle(before, nozzle.eulerAngles().y);
    EXPECT_GT(turned, 20.0f);  // about 40 degrees a second at full travel
    EXPECT_LT(turned, 60.0f);
}

TEST_F(FireMission, SprayingPutsTheFireOutAndTheLastFireWinsTheMission) {
    control->TUTOR = false;  // the first-run tutorial would pause on its page about the fire going out
    firebar* fire = LitFire();
    ASSERT_NE(fire, nullptr);
    ParkInFrontOf(fire->gameObject());
    Step(30);
    fc::UiDriver::Click(*control->by_auto_btn);
    Step(3);
    AimNozzleAt(fire->gameObject());
    const float strength = fire->health;
    // Reductions of power 7.2 once a second; the first may come at once.
    const int reductions = static_cast<int>(std::floor(strength / 7.2f)) + 1;
    control->move_Player->WaterButton(true);
    int frames = 0;
    while (control->lvlprogress > 0 && frames < 60 * (reductions + 3)) {
        Step();
        ++frames;
    }
    EXPECT_EQ(control->lvlprogress, 0);
    EXPECT_GE(frames, 60 * (reductions - 1) - 5);
    EXPECT_LE(frames, 60 * reductions + 5);
    EXPECT_TRUE(fire->minus);
    EXPECT_FALSE(fire->gameObject().activeInHierarchy());
    EXPECT_EQ(log().Count("!!!!!!!!!!!!!cc.lvlprogress--"), 1);

    // Won in the controller's next step: the next mission lit, scored with its number, paused under the win panel.
    Step();
    EXPECT_EQ(control->lvlprogress, 2);
    EXPECT_EQ(control->lvlcount, 2);
    EXPECT_EQ(control->score, 80);
    EXPECT_EQ(TextOf(control->scoretext), "Score: 80");
    EXPECT_EQ(fc::PlayerPrefs::GetInt(Keys::score), 80);
    EXPECT_EQ(fc::PlayerPrefs::GetInt(Keys::LevelEnded(0)), 1);
    EXPECT_TRUE(control->WinMenu->activeSelf());
    EXPECT_TRUE(control->Pause);
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);
    EXPECT_TRUE(control->by_auto_btn->activeSelf());  // back at the wheel
    EXPECT_EQ(control->fires.size(), 2u);

    fc::UiDriver::Click(control->WinMenu->transform().Find("play_btn")->gameObject());
    Step(3);
    EXPECT_FALSE(control->Pause);
    EXPECT_EQ(fc::Time::timeScale(), 1.0f);
    EXPECT_FALSE(control->WinMenu->activeSelf());
}

TEST_F(FireMission, RunningOutOfTimeShowsTheGameOverPanelPaused) {
    control->time = 0.5f;
    StepSeconds(1.0f);
    EXPECT_TRUE(control->end_menu->activeSelf());
    EXPECT_TRUE(control->Pause);
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);
    EXPECT_FALSE(control->carcontroll->enabled());
    const float frozen = control->time;
    Step(60);
    EXPECT_EQ(control->time, frozen);  // nothing runs while paused
}

}  // namespace
}  // namespace firecity
