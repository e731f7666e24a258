// The combat missions in the game scene as it ships, with real physics: the
// markers across the street from the fire engine, each mission started by
// walking into its marker and won (the time and kill goals through the
// player character, the delivery by driving the van into its bay).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/names.h"
#include "content/scenes.h"
#include "engine/input/input.h"
#include "engine/kits/car_controller.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "game/combat/game_controller.h"
#include "game/combat/mission_markers.h"
#include "game/combat/player_controller.h"
#include "game/firetruck/arrow.h"
#include "game/firetruck/control.h"
#include "game/firetruck/missioncontroller.h"
#include "game/firetruck/radar.h"
#include "tests/scenario/game_scene_fixture.h"

namespace firecity {
namespace {

using fc::Vector3;

// The tests begin on foot: SetUp steps the player out of the fire engine and keeps the markers,
// the player controller and the walking body for the test to use. A mission test walks the body
// into one marker, brings about the winning condition, then checks the payment of 1000, the
// cleared mission flag and the wanted level back at 0. The small readers below look up HUD objects
// by name at each call, because these come and go while a mission runs.
class Missions : public test::GameSceneFixture {
protected:
    // A failed ASSERT in the base SetUp returns only from that function, so HasFatalFailure has to
    // stop this one before it uses control and gc.
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        markers = fc::FindObjectOfType<missioncontroller>();
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(markers, nullptr);
        control->TUTOR = false;  // the fire tutorial's pages would pause the game
        body = &gc->player->gameObject();
        pc = gc->playerController.get();
        fc::UiDriver::Click(*control->by_auto_btn);
        Step(3);
        ASSERT_TRUE(body->activeSelf());
    }
    // An axis keeps its value until it is set again, so a test that an ASSERT ends in mid-drive
    // would otherwise leave its throttle or steering held.
    void TearDown() override {
        for (const char* axis : {"Walk Y", "Vertical", "Horizontal", "Brake"}) fc::Input::SetAxis(axis, 0, "test");
        WorldFixture::TearDown();
    }

    template <class T>
    T* Marker() const {
        return fc::FindObjectOfType<T>();
    }
    // Walks the body into a marker from a few steps away, as a player would.
    void WalkInto(const fc::Component& marker) {
        const Vector3 at = marker.transform().position();
        // Four units back along x and facing +x, so that walking forward leads straight through
        // the marker.
        body->transform().SetPositionAndRotation(at + Vector3{-4.0f, 0.2f, 0}, fc::Quaternion::LookRotation({1, 0, 0}));
        Step(2);
        fc::Input::SetAxis("Walk Y", 1.0f, "test");
        // Gives up after 180 frames without failing, so the caller has to check that the mission
        // began. A mission won in the very step that starts it may never be seen here as running.
        for (int frame = 0; frame < 180 && !control->mission; ++frame) Step();
        fc::Input::SetAxis("Walk Y", 0.0f, "test");
    }
    const fc::Transform* RadarCentre() const {
        const Radar* radar = fc::FindObjectOfType<Radar>();
        return radar != nullptr ? radar->pltr.get() : nullptr;
    }
    // Gives -1 when the row itself is missing, so that a lost row cannot pass for a wanted level
    // of 0.
    int ShownStars() const {
        fc::GameObject* row = fc::GameObject::Find("wanted_stars");
        if (row == nullptr) return -1;
        int shown = 0;
        for (int i = 0; i < row->transform().childCount(); ++i)
            if (row->transform().GetChild(i)->gameObject().activeSelf()) ++shown;
        return shown;
    }
    std::string LifeLabel() const {
        fc::GameObject* word = fc::GameObject::Find(Names::LifeLabel);
        return word != nullptr ? word->GetComponent<fc::Text>()->text : std::string();
    }
    // Hidden markers are not found by the search, so this counts the ones on show.
    int ShownMarkers() const { return static_cast<int>(fc::FindObjectsOfType<MissionMarker>().size()); }
    std::string Order() const {
        fc::GameObject* miss = fc::GameObject::Find("miss");
        return miss != nullptr ? miss->GetComponent<fc::Text>()->text : std::string();
    }

    missioncontroller* markers = nullptr;
    PlayerController* pc = nullptr;
    fc::GameObject* body = nullptr;
};

TEST_F(Missions, TheMarkersStandNearWhereThePlayerStepsOutWithTheVanAndAHiddenBay) {
    EXPECT_EQ(ShownMarkers(), 3);
    const Vector3 door = body->transform().position();
    for (const MissionMarker* m : fc::FindObjectsOfType<MissionMarker>())
        EXPECT_LT(Vector3::Distance(m->transform().position(), door), 45.0f) << m->gameObject().name();
    fc::GameObject* van = fc::GameObject::Find(Names::Van);
    ASSERT_NE(van, nullptr);
    EXPECT_LT(Vector3::Distance(van->transform().position(), door), 30.0f);
    EXPECT_NEAR(van->transform().position().y, 0.0f, 0.5f);  // settled on its wheels
    EXPECT_EQ(fc::GameObject::Find("deliverend"), nullptr);
    ASSERT_NE(fc::GameObject::Find(Names::Arrow), nullptr);
    EXPECT_FALSE(fc::GameObject::Find(Names::Arrow)->GetComponent<arrow>()->enabled());
}

TEST_F(Missions, SurviveStartsATimerThenPaysAndBringsTheOtherMarkersBack) {
    auto* marker = Marker<MissionSurvive>();
    ASSERT_NE(marker, nullptr);
    // The reference turns false once the marker is destroyed, where a plain pointer would dangle.
    fc::Ref<fc::GameObject> alive = &marker->gameObject();
    const int money = pc->money;
    WalkInto(*marker);
    ASSERT_TRUE(control->mission);
    EXPECT_GE(control->status, 2);
    EXPECT_LE(control->status, 4);
    ASSERT_TRUE(pc->missionFlag_Timer);
    // Rounded to the nearest second, because the clock may already have run for a few frames: 38.9
    // left still counts as 39.
    const int seconds = static_cast<int>(pc->mission_Timer + 0.5f);
    EXPECT_GE(seconds, 39);
    EXPECT_LE(seconds, 179);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(Order().rfind("Survive in ", 0), 0u);
    EXPECT_EQ(Order().find('.'), std::string::npos);
    EXPECT_EQ(ShownMarkers(), 1);  // the others hide while it runs

    StepSeconds(3.2f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(fc::GameObject::Find("miss"), nullptr);
    EXPECT_EQ(ShownStars(), control->status) << "a star under the score for each wanted level";

    pc->mission_Timer = 0.05f;  // the time runs out
    Step(10);
    EXPECT_EQ(pc->money, money + 1000);
    EXPECT_FALSE(control->mission);
    EXPECT_EQ(control->status, 0);
    // Three markers less the survival one, which was used up.
    EXPECT_EQ(ShownMarkers(), 2);
    StepSeconds(0.6f);
    EXPECT_EQ(ShownStars(), 0);
}

// The kill count is set before the marker is touched, so the goal is already reached when the
// mission starts.
TEST_F(Missions, DestroyAfterEnoughKillsIsMetAtOnce) {
    auto* marker = Marker<missiondestroy>();
    ASSERT_NE(marker, nullptr);
    pc->mission_Kills = 20;
    const int money = pc->money;
    WalkInto(*marker);
    // Starting and winning may fall within the same few frames, so either a running mission or the
    // payment proves that the marker worked.
    ASSERT_TRUE(control->mission || pc->money > money);
    Step(6);
    EXPECT_EQ(pc->money, money + 1000);
    EXPECT_FALSE(pc->missionFlag_Kills);
    EXPECT_FALSE(control->mission);
    EXPECT_EQ(control->status, 0);
    EXPECT_EQ(Order(), "Kill cops around and survive");
}

TEST_F(Missions, TheVanIsDrivenToTheBayAndDeliversAtTheWheel) {
    auto* marker = Marker<MissionDeliver>();
    ASSERT_NE(marker, nullptr);
    fc::GameObject* van = fc::GameObject::Find(Names::Van);
    ASSERT_NE(van, nullptr);
    const int money = pc->money;
    WalkInto(*marker);
    ASSERT_TRUE(control->mission);
    EXPECT_EQ(Order(), "Find and stoll one van ");
    fc::GameObject* arrowObject = fc::GameObject::Find(Names::Arrow);
    ASSERT_NE(arrowObject, nullptr);
    auto* guide = arrowObject->GetComponent<arrow>();
    ASSERT_TRUE(guide->enabled());
    // It points at one of the player's two vehicles; this test takes the van.
    const Vector3 vanAt = van->transform().position();
    const Vector3 engineAt = control->car_transform->position();
    EXPECT_TRUE(Vector3::Distance(guide->target, vanAt) < 0.5f || Vector3::Distance(guide->target, engineAt) < 0.5f);
    guide->target = vanAt;
    fc::Ref<fc::GameObject> arrowAlive = arrowObject;

    // To the van's door and in: GET IN takes the van when it is at hand.
    body->transform().SetPositionAndRotation(van->transform().TransformPoint({-2.2f, 0.2f, 0}),
                                             van->transform().rotation());
    Step(5);
    fc::GameObject* bay = fc::GameObject::Find("deliverend");
    ASSERT_NE(bay, nullptr) << "near the van the bay shows";
    EXPECT_EQ(Vector3::Distance(guide->target, bay->transform().position()), 0.0f);
    fc::UiDriver::Click(*control->move_btn);
    Step(3);
    ASSERT_TRUE(control->caronot);
    // car_transform stands for whichever vehicle the player has, so it must have moved from the
    // fire engine to the van.
    EXPECT_EQ(&control->car_transform->gameObject(), van);
    EXPECT_EQ(LifeLabel(), "VAN") << "the health bar under the clock is the van's";
    EXPECT_EQ(RadarCentre(), &van->transform()) << "the radar turns with the van";
    ASSERT_NE(control->carcontroll, nullptr);
    EXPECT_TRUE(control->carcontroll->enabled());
    EXPECT_NE(fc::GameObject::Find("speed"), nullptr);
    // The arrow floats over the van now, turned toward the bay.
    Step(2);
    const Vector3 over = arrowObject->transform().position() - van->transform().position();
    EXPECT_LT(std::hypot(over.x, over.z), 0.5f);
    EXPECT_GT(over.y, 3.0f);

    // Drive at it: throttle, steering toward the bay, braking in it.
    const Vector3 target = bay->transform().position();
    // Ends when the arrow is destroyed on delivery, or after 2400 frames, in which case the check
    // after the loop fails.
    for (int frame = 0; frame < 60 * 40 && arrowAlive; ++frame) {
        const fc::Transform& v = van->transform();
        Vector3 to = target - v.position();
        // Height is dropped so that the angle and the distance are measured along the ground.
        to.y = 0;
        const float angle = Vector3::SignedAngle(v.forward(), to, Vector3::up());
        // Steering grows with the angle to the bay: 10 degrees off gives half lock, 20 or more
        // gives full lock.
        fc::Input::SetAxis("Horizontal", fc::Mathf::Clamp(angle / 20.0f, -1.0f, 1.0f), "test");
        // Throttle and brake switch over at the same 12 units, so they are never applied together.
        fc::Input::SetAxis("Vertical", to.magnitude() > 12.0f ? 0.8f : 0.0f, "test");
        fc::Input::SetAxis("Brake", to.magnitude() > 12.0f ? 0.0f : 1.0f, "test");
        Step();
    }
    EXPECT_FALSE(arrowAlive) << "the arrow goes once the van is delivered";
    EXPECT_EQ(pc->money, money + 1000);
    EXPECT_FALSE(control->mission);
    EXPECT_EQ(control->status, 0);
    EXPECT_EQ(fc::GameObject::Find("deliverend"), nullptr);

    // E gets out beside the van, and out of its reach GET IN takes the fire engine again.
    for (const char* axis : {"Vertical", "Horizontal", "Brake"}) fc::Input::SetAxis(axis, 0, "test");
    StepSeconds(1.0f);
    fc::UiDriver::Click(*control->by_auto_btn);
    Step(3);
    ASSERT_TRUE(body->activeSelf());
    EXPECT_LT(Vector3::Distance(body->transform().position(), van->transform().position()), 4.0f);
    // Moved 12 units off, beyond the van's reach; the vehicle at hand must change back within
    // three frames, with no button pressed.
    body->transform().setPosition(van->transform().position() + Vector3{0, 0.3f, -12.0f});
    Step(3);
    EXPECT_EQ(control->car_transform->gameObject().name(), Names::CarPlayer);
    EXPECT_EQ(LifeLabel(), "ENGINE");
    EXPECT_EQ(RadarCentre(), control->car_transform.get());
}

}  // namespace
}  // namespace firecity
