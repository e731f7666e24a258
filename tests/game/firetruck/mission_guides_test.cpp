// The two pieces that guide the combat missions: the markers' controller,
// which hides the other markers while one runs and shows them again, and the
// delivery arrow, which leads to a vehicle and then to the delivery point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "game/firetruck/arrow.h"
#include "game/firetruck/missioncontroller.h"
#include "game/flow/prefs_keys.h"
#include "tests/game/combat/combat_scene.h"

namespace firecity::test {
namespace {

using fc::Vector3;

class MarkerControllerTest : public fc::test::WorldFixture {
protected:
    // A controller with childless markers (and, on request, one with a child of its own).
    void Build(int count, bool childOnFirst = false) {
        world().BeginBuild();
        parent = Make("missions");
        controller = parent->AddComponent<missioncontroller>();
        for (int i = 0; i < count; ++i) {
            fc::GameObject* m = Make("marker" + std::to_string(i + 1));
            m->transform().SetParent(&parent->transform(), false);
            marker.push_back(m);
        }
        if (childOnFirst) {
            ring = Make("ring");
            ring->transform().SetParent(&marker[0]->transform(), false);
        }
        world().EndBuild();
        Step();
    }
    int Shown() const {
        int n = 0;
        for (const auto& m : marker) n += m && m->activeSelf() ? 1 : 0;
        return n;
    }
    fc::GameObject* parent = nullptr;
    missioncontroller* controller = nullptr;
    std::vector<fc::Ref<fc::GameObject>> marker;
    fc::GameObject* ring = nullptr;
};

TEST_F(MarkerControllerTest, HideOtherHidesEveryMarkerButTheOneEnteredAndShowAllBringsThemAllBack) {
    Build(5);
    ASSERT_EQ(controller->missionStart.size(), 6u);  // the controller first
    controller->HideOther(marker[2].get());
    EXPECT_EQ(controller->mission.size(), 6u);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(marker[2]->activeSelf());
    EXPECT_TRUE(parent->activeSelf());
    // The marker played removes itself; every other one comes back, the last included.
    fc::Destroy(marker[2].get());
    Step();
    controller->ShowAll();
    EXPECT_EQ(Shown(), 4);
    EXPECT_TRUE(marker[4]->activeSelf());
}

TEST_F(MarkerControllerTest, TheEnteredMarkersOwnPartsHideWithTheRestAndComeBack) {
    Build(2, true);
    ASSERT_EQ(controller->missionStart.size(), 4u);
    controller->HideOther(marker[0].get());
    EXPECT_TRUE(marker[0]->activeSelf());
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(marker[1]->activeSelf());
    controller->ShowAll();
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(marker[1]->activeSelf());
}

TEST_F(MarkerControllerTest, AMarkerHiddenAtStartIsNeverShownByIt) {
    world().BeginBuild();
    parent = Make("missions");
    controller = parent->AddComponent<missioncontroller>();
    fc::GameObject* later = Make("later");
    later->transform().SetParent(&parent->transform(), false);
    later->SetActive(false);
    world().EndBuild();
    Step();
    controller->HideOther(nullptr);
    controller->ShowAll();
    EXPECT_FALSE(later->activeSelf());
}

// The arrow in the combat scene: the player on foot, a vehicle, the delivery point.
class ArrowTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        fc::PlayerPrefs::SetInt(Keys::tutor, 1);
    }
    void Build() {
        BuildScene();
        world().BeginBuild();
        fc::GameObject* group = Obj("missions");
        group->AddComponent<missioncontroller>();
        other = Obj("other_marker");
        other->transform().SetParent(&group->transform(), false);
        fc::GameObject* go = Obj("arrow");
        guide = go->AddComponent<arrow>();
        guide->setEnabled(false);
        model = Obj("arrow_model", false);
        guide->model = model;
        bay = Obj("deliverend", false);
        bay->transform().setPosition({100, 0, 0});
        guide->deliverend = bay;
        world().EndBuild();
        Begin();
        // A delivery in progress: the others hidden, the wanted level up.
        other->SetActive(false);
        control->mission = true;
        control->status = 3;
        control->aggression = 2;
        guide->carrier = &body->transform();
        guide->target = {30, 0, 0};
        guide->setEnabled(true);
    }
    void StandAt(Vector3 at) {
        body->transform().setPosition(at);
        Step();
    }
    arrow* guide = nullptr;
    fc::GameObject* model = nullptr;
    fc::GameObject* bay = nullptr;
    fc::GameObject* other = nullptr;
};

TEST_F(ArrowTest, FloatsOverThePlayerPointingAtItsTarget) {
    Build();
    StandAt({0, 0, 0});
    EXPECT_TRUE(model->activeSelf());
    const Vector3 at = guide->transform().position();
    EXPECT_NEAR(at.y, guide->floatHeight, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(guide->transform().forward(), guide->target - at), 0.0f, 0.5f);
    EXPECT_FALSE(bay->activeSelf());
}

TEST_F(ArrowTest, NearTheVehicleItSwitchesToTheDeliveryPointWhichOnFootDoesNothing) {
    Build();
    const int money = pc->money;
    StandAt({27, 0, 0});
    ASSERT_TRUE(bay->activeSelf());
    EXPECT_EQ(guide->target, bay->transform().position());
    StandAt({99, 0, 0});  // on foot at the delivery point
    Step(10);
    EXPECT_TRUE(guide->enabled());
    EXPECT_TRUE(bay->activeSelf());
    EXPECT_EQ(pc->money, money);
    EXPECT_TRUE(control->mission);
}

TEST_F(ArrowTest, AtTheWheelAtTheDeliveryPointItPaysEndsTheMissionAndGoes) {
    Build();
    MakeTarget("bot", {60, 0, 5}, true);
    const int money = pc->money;
    StandAt({27, 0, 0});
    ASSERT_TRUE(bay->activeSelf());
    // Far from the point at the wheel nothing happens yet.
    control->by_auto_btn->SetActive(true);
    StandAt({60, 0, 0});
    EXPECT_EQ(pc->money, money);
    fc::Ref<fc::GameObject> alive = &guide->gameObject();
    StandAt({95, 0, 0});
    Step();
    EXPECT_FALSE(alive);
    EXPECT_EQ(pc->money, money + 1000);
    EXPECT_EQ(pc->score1->text, "$ " + std::to_string(money + 1000));
    EXPECT_FALSE(control->mission);
    EXPECT_EQ(control->status, 0);
    EXPECT_EQ(control->aggression, 0);
    EXPECT_FALSE(bay->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    EXPECT_TRUE(fc::FindObjectsOfType<DummyBrain>().empty());
}

}  // namespace
}  // namespace firecity::test
