/*
 * Drives the three mission markers by calling OnTriggerEnter with a collider, then reads the
 * outcome from the objects they share: the flags and money in pc, the mission flag and wanted
 * level in control, the mission text and the arrow. SetUp only fills the store, so each test calls
 * Build before it touches a marker. Starting a mission is immediate, while removal, the kill goal
 * and the pulsing need frames, which Step and StepSeconds supply.
 */
#include "game/combat/mission_markers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "game/firetruck/arrow.h"
#include "game/firetruck/damage_car.h"
#include "game/firetruck/missioncontroller.h"
#include "game/flow/prefs_keys.h"
#include "tests/game/combat/combat_scene.h"

namespace firecity::test {
namespace {

using fc::Vector3;

// The combat scene with the three markers under one controller, the mission
// text, the arrow and one player vehicle; the markers are entered by handing
// them the body's collider, as the physics would.
class MarkersTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        fc::PlayerPrefs::SetInt(Keys::tutor, 1);  // no combat tutorial
    }

    // Begin comes last, when the markers, text, arrow and car are all in place and wired.
    void Build() {
        BuildScene();
        world().BeginBuild();
        bodyCollider = body->AddComponent<fc::CapsuleCollider>();
        fc::GameObject* parent = Obj("missions");
        markers = parent->AddComponent<missioncontroller>();
        miss = TextObj("miss_text");
        // The text starts hidden and the arrow disabled, so a test that finds either one on knows
        // that a marker did it.
        miss->gameObject().SetActive(false);
        deliver = Marker<MissionDeliver>("deliver", *parent, {10, 0, 0});
        survive = Marker<MissionSurvive>("survive", *parent, {20, 0, 0});
        destroy = Marker<missiondestroy>("destroy", *parent, {30, 0, 0});
        fc::GameObject* arrowObject = Obj("arrow");
        guide = arrowObject->AddComponent<arrow>();
        guide->setEnabled(false);
        car = Obj("Car_player");
        car->transform().setPosition({-40, 0, 5});
        car->AddComponent<Damage_car>();
        world().EndBuild();
        Begin();
    }

    // Makes one marker of type T at a local offset under the parent, with a child named after it,
    // such as "deliver_ring", and gives it the one text that all three markers share. miss must
    // therefore be set before this is called.
    template <class T>
    T* Marker(const std::string& name, fc::GameObject& parent, Vector3 at) {
        fc::GameObject* go = Obj(name);
        go->transform().SetParent(&parent.transform(), false);
        go->transform().setLocalPosition(at);
        Obj(name + "_ring")->transform().SetParent(&go->transform(), false);
        auto* m = go->AddComponent<T>();
        m->miss = miss;
        return m;
    }

    // Reads the object's own active flag, which tells a hidden marker from a shown one. The null
    // test does not cover destroyed markers, because the members are raw pointers; tests that
    // expect a marker to go watch it through an fc::Ref.
    bool Shown(const fc::Component* c) const { return c != nullptr && c->gameObject().activeSelf(); }

    fc::CapsuleCollider* bodyCollider = nullptr;
    missioncontroller* markers = nullptr;
    fc::Text* miss = nullptr;
    MissionDeliver* deliver = nullptr;
    MissionSurvive* survive = nullptr;
    missiondestroy* destroy = nullptr;
    arrow* guide = nullptr;
    fc::GameObject* car = nullptr;
};

TEST_F(MarkersTest, EachMarkerStartsItsMissionWithItsWantedLevelOrderAndGoal) {
    struct Case {
        const char* name;
        int marker;  // 0 deliver, 1 survive, 2 destroy
        // Bounds for a random draw, both ends included. Destroy has no spread, so its bounds are 5
        // and 5.
        int wantedMin, wantedMax;
        // Captures this rather than the objects, so it reads the pointers that Build has just set
        // for the current case and not those of an earlier world.
        std::function<void()> check;
    };
    const Case cases[] = {
        {"deliver", 0, 2, 4,
         [this] {
             EXPECT_EQ(miss->text, "Find and stoll one van ");
             EXPECT_TRUE(guide->enabled());
             // One vehicle in the scene: the arrow always points at i
             EXPECT_EQ(guide->target, car->transform().position());
             // Deliver runs without a timer or a kill count; it is completed by bringing the van
             // to the marker.
             EXPECT_FALSE(pc->missionFlag_Timer);
             EXPECT_FALSE(pc->missionFlag_Kills);
         }},
        {"survive", 1, 2, 4,
         [this] {
             ASSERT_TRUE(pc->missionFlag_Timer);
             const float seconds = pc->mission_Timer;
             // The time drawn is a whole number of seconds: 57.0 survives the cast to int and
             // back, 57.5 would not. The text below depends on this, as it prints the int.
             EXPECT_EQ(seconds, static_cast<float>(static_cast<int>(seconds)));
             EXPECT_GE(seconds, 40.0f);
             EXPECT_LE(seconds, 179.0f);
             EXPECT_EQ(miss->text, "Survive in " + std::to_string(static_cast<int>(seconds)));
             EXPECT_TRUE(pc->Time1->enabled());
             EXPECT_FALSE(guide->enabled());
         }},
        {"destroy", 2, 5, 5,
         [this] {
             EXPECT_EQ(miss->text, "Kill cops around and survive");
             EXPECT_TRUE(pc->missionFlag_Kills);
             EXPECT_EQ(pc->missionFlag_KillsNeed, 15);
             EXPECT_TRUE(pc->Kills1->enabled());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A started mission hides the other markers and raises the wanted level, so each case
        // needs a fresh world.
        RestartWorld();
        Build();
        // The casts give the conditional operator one common type, which three different marker
        // pointers do not have.
        MissionMarker* m = c.marker == 0   ? static_cast<MissionMarker*>(deliver)
                           : c.marker == 1 ? static_cast<MissionMarker*>(survive)
                                           : static_cast<MissionMarker*>(destroy);
        m->OnTriggerEnter(*bodyCollider);
        EXPECT_TRUE(control->mission);
        EXPECT_GE(control->status, c.wantedMin);
        EXPECT_LE(control->status, c.wantedMax);
        EXPECT_TRUE(miss->gameObject().activeSelf());
        c.check();
        // The others hide; the marker entered stays until it removes itself.
        int shown = 0;
        for (const MissionMarker* other : {static_cast<MissionMarker*>(deliver), static_cast<MissionMarker*>(survive),
                                           static_cast<MissionMarker*>(destroy)})
            shown += Shown(other) ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(Shown(m));
    }
}

// Uses 400 seeds and keeps the extremes. The wanted level has only three values, so both ends must
// turn up. The timer has 140, from 40 to 179, and 400 even draws would miss a given end about 6%
// of the time, so it only has to come within five seconds of each.
TEST_F(MarkersTest, TheDrawsCoverTheirWholeRangesAndNoMore) {
    Build();
    // The starting values lie outside the ranges, the lows above and the highs below, so the first
    // draw replaces all four.
    int lowTimer = 1000, highTimer = 0, lowWanted = 10, highWanted = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        fc::Random::InitState(seed);
        // The same marker is entered again and again and has to draw anew each time, though a
        // mission is already on. No frame runs in between, so its timed removal does not come due.
        survive->OnTriggerEnter(*bodyCollider);
        lowTimer = std::min(lowTimer, static_cast<int>(pc->mission_Timer));
        highTimer = std::max(highTimer, static_cast<int>(pc->mission_Timer));
        lowWanted = std::min(lowWanted, control->status);
        highWanted = std::max(highWanted, control->status);
    }
    EXPECT_EQ(lowWanted, 2);
    EXPECT_EQ(highWanted, 4);
    EXPECT_GE(lowTimer, 40);
    EXPECT_LE(lowTimer, 45);
    EXPECT_LE(highTimer, 179);
    EXPECT_GE(highTimer, 174);
}

TEST_F(MarkersTest, AMarkerRemovesItselfAndTheOrderThreeSecondsAfterTheStart) {
    Build();
    // The Ref turns false when the object is destroyed, where the raw survive pointer would be
    // left dangling.
    fc::Ref<fc::GameObject> alive = &survive->gameObject();
    survive->OnTriggerEnter(*bodyCollider);
    // 2.8 s is short of the three seconds, and 2.8 + 0.4 = 3.2 s is past them, which leaves room
    // for frame rounding on both sides.
    StepSeconds(2.8f);
    EXPECT_TRUE(alive);
    EXPECT_TRUE(miss->gameObject().activeSelf());
    StepSeconds(0.4f);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(miss->gameObject().activeSelf());
}

TEST_F(MarkersTest, OnlyThePlayerOnFootStartsAMission) {
    Build();
    fc::GameObject* stranger = Obj("ai_man");
    // This collider belongs neither to the body nor to a van, so none of the three markers may
    // react to it.
    auto* collider = stranger->AddComponent<fc::BoxCollider>();
    for (MissionMarker* m : {static_cast<MissionMarker*>(deliver), static_cast<MissionMarker*>(survive),
                             static_cast<MissionMarker*>(destroy)})
        m->OnTriggerEnter(*collider);
    EXPECT_FALSE(control->mission);
    EXPECT_EQ(control->status, 0);
    EXPECT_FALSE(miss->gameObject().activeSelf());
    EXPECT_TRUE(Shown(deliver) && Shown(survive) && Shown(destroy));
}

TEST_F(MarkersTest, TheVanDrivenIntoTheDeliverMarkerDeliversAndBringsTheMarkersBack) {
    Build();
    deliver->OnTriggerEnter(*bodyCollider);
    // Read after the mission has started, so the difference below is the reward alone.
    const int money = pc->money;
    // The van is a bare object with a collider, so its name is what sets it apart from the
    // stranger in the test above.
    fc::GameObject* van = Obj("suv_wh");
    auto* hull = van->AddComponent<fc::BoxCollider>();
    fc::Ref<fc::GameObject> alive = &deliver->gameObject();
    deliver->OnTriggerEnter(*hull);
    // The destruction is complete only after a frame, so alive is read after this Step.
    Step();
    EXPECT_FALSE(alive);
    EXPECT_EQ(pc->money, money + 1000);
    EXPECT_FALSE(control->mission);
    EXPECT_EQ(control->status, 0);
    EXPECT_TRUE(Shown(survive) && Shown(destroy));
}

TEST_F(MarkersTest, DestroyAfterTwentyKillsIsMetOnTheNextFifthFrame) {
    Build();
    MakeTarget("bot", {5, 0, 5}, true);
    MakeTarget("bot", {-5, 0, 5}, true);
    Step();
    // The marker is entered with 20 kills already counted, more than the 15 this mission asks for,
    // so the goal is met without another kill.
    pc->mission_Kills = 20;
    const int money = pc->money;
    destroy->OnTriggerEnter(*bodyCollider);
    ASSERT_TRUE(control->mission);
    // Five frames in a row include one whose number is a multiple of five, whatever frame the test
    // begins on.
    Step(5);
    EXPECT_EQ(pc->money, money + 1000);
    EXPECT_EQ(control->status, 0);
    EXPECT_FALSE(control->mission);
    // One more frame lets the removal of the bots finish before they are counted.
    Step();
    EXPECT_TRUE(fc::FindObjectsOfType<DummyBrain>().empty());
    EXPECT_TRUE(Shown(deliver) && Shown(survive));
}

TEST_F(MarkersTest, AMarkerGrowsInTheFirstHalfOfASecondAndShrinksInTheSecond) {
    Build();
    struct Case {
        float t, dt;
        float factor;  // of the scale over the frame
        float after;   // the timer after it
    };
    // The timer after the step picks the case: 0.25 + 0.25 is exactly 0.5, which belongs to
    // neither half, and 0.875 + 0.25 = 1.125 is past the second, so the timer returns to 0. These
    // fractions are exact in a float, which the half-way row relies on.
    const Case cases[] = {
        {0.0f, 0.25f, 1.001f, 0.25f},  // first half: grows
        {0.25f, 0.25f, 1.0f, 0.5f},    // exactly half: unchanged
        {0.5f, 0.25f, 0.999f, 0.75f},  // second half: shrinks
        {0.875f, 0.25f, 1.0f, 0.0f},   // past the second: starts again from its own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // With the scale put back to 1, the x read after one frame is the factor itself, and no
        // case depends on the one before.
        survive->transform().setLocalScale({1, 1, 1});
        survive->_t = c.t;
        Step(1, c.dt);
        EXPECT_FLOAT_EQ(survive->transform().localScale().x, c.factor);
        EXPECT_FLOAT_EQ(survive->_t, c.after);
    }
}

TEST_F(MarkersTest, MinutesOfPulsingLeaveAMarkerItsOwnSize) {
    Build();
    survive->transform().setLocalScale({1, 1, 1});
    survive->_t = 0;
    float smallest = 1, largest = 1;
    // Runs 7200 frames and looks at the size after each one, because a small mismatch between
    // growing and shrinking would add up over many cycles. At sixty frames a second about 30
    // frames grow, and 1.001 to the power 30 is roughly 1.03, inside the upper limit of 1.04.
    for (int frame = 0; frame < 60 * 120; ++frame) {
        Step();
        smallest = std::min(smallest, survive->transform().localScale().x);
        largest = std::max(largest, survive->transform().localScale().x);
    }
    EXPECT_GT(smallest, 0.99f);
    EXPECT_LT(largest, 1.04f);
}

}  // namespace
}  // namespace firecity::test
