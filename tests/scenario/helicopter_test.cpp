// The helicopter, the turrets and the props as the game scene ships them, with
// real physics: the helicopter flies between its waypoints at their height
// over open ground, and its gun fires at the player who steps out of the
// fire engine and walks into its reach.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "content/scenes.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_driver.h"
#include "game/combat/fireturrel.h"
#include "game/combat/game_controller.h"
#include "game/combat/helicfire.h"
#include "game/combat/helicmove.h"
#include "game/combat/offrigid.h"
#include "game/combat/player.h"
#include "game/combat/rotate.h"
#include "game/combat/w_granade.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"
#include "tests/scenario/game_scene_fixture.h"

namespace firecity {
namespace {

using fc::Vector3;

class Helicopter : public test::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        heli = fc::FindObjectOfType<helicmove>();
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(heli, nullptr);
        control->TUTOR = false;  // the fire tutorial's pages would pause the game
    }
    static size_t Rockets() { return fc::FindObjectsOfType<WGranade>().size(); }

    helicmove* heli = nullptr;
};

TEST_F(Helicopter, FliesBetweenItsWaypointsAtTheirHeightOverOpenGround) {
    ASSERT_GE(heli->WP.size(), 3u);
    const float height = heli->transform().position().y;
    for (const auto& wp : heli->WP) EXPECT_NEAR(wp->transform().position().y, height, 0.01f);
    std::set<fc::GameObject*> visited{heli->currWP.get()};
    float farthest = 0.0f;
    const Vector3 start = heli->transform().position();
    for (int second = 0; second < 90; ++second) {
        StepSeconds(1.0f);
        const Vector3 at = heli->transform().position();
        EXPECT_NEAR(at.y, height, 0.05f) << "second " << second;
        // Nothing tall below: the ground is the whole height down.
        fc::RaycastHit below;
        ASSERT_TRUE(fc::Physics::Raycast(at + Vector3(0, -2.5f, 0), Vector3::down(), below, 100.0f));
        EXPECT_GT(below.distance, height - 4.0f) << "second " << second << " over " << below.collider->name();
        visited.insert(heli->currWP.get());
        farthest = std::max(farthest, Vector3::Distance(at, start));
    }
    EXPECT_GE(visited.size(), 3u) << "it reaches waypoints and picks new ones";
    EXPECT_GT(farthest, 40.0f);
}

TEST_F(Helicopter, ItsGunFiresAtThePlayerOnFootWhoWalksIntoItsReach) {
    fc::UiDriver::Click(*control->by_auto_btn);
    Step(3);
    fc::GameObject* body = gc->player ? &gc->player->gameObject() : nullptr;
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->activeSelf());
    auto* gun = heli->GetComponentInChildren<helicfire>();
    ASSERT_NE(gun, nullptr);
    Player* health = body->GetComponent<Player>();
    ASSERT_NE(health, nullptr);

    // Only the helicopter shoots here: the turrets' guns are taken away.
    for (fireturrel* t : fc::FindObjectsOfType<fireturrel>()) fc::Destroy(t);
    Step();
    const int before = health->health;
    // Stand well out of reach, then under the helicopter's way, and wait for it to come over.
    int shots = 0;
    for (int tries = 0; tries < 6 && shots == 0; ++tries) {
        body->transform().setPosition({heli->transform().position().x, 1.2f, heli->transform().position().z + 120});
        StepSeconds(0.5f);
        const int fired = log().Count(helicfire::kFireLog);
        const Vector3 under = heli->transform().position();
        body->transform().setPosition({under.x, 1.2f, under.z});
        StepSeconds(0.5f);
        shots = log().Count(helicfire::kFireLog) - fired;
    }
    ASSERT_GE(shots, 1) << "walking in under it draws its fire";
    EXPECT_FALSE(gun->canFire);
    StepSeconds(4.0f);
    EXPECT_LT(health->health, before) << "the rocket's blast hurts the player on foot";
}

TEST_F(Helicopter, TheTownHasTurretsSpinningSignsAndSignsTheFireEngineKnocksDown) {
    EXPECT_GE(fc::FindObjectsOfType<fireturrel>().size(), 2u);
    EXPECT_GE(fc::FindObjectsOfType<rotate>().size(), 1u);
    const auto falling = fc::FindObjectsOfType<offrigid>();
    EXPECT_GE(falling.size(), 2u);
    for (const fireturrel* t : fc::FindObjectsOfType<fireturrel>()) {
        EXPECT_TRUE(t->isActive);
        ASSERT_NE(t->transform().parent(), nullptr);
        const auto* base = t->transform().parent()->gameObject().GetComponent<fc::Rigidbody>();
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->isKinematic());
    }
}

// The fire engine sent at a prop along the street (or onto the grass), at a steady 8 m/s.
void DriveAt(fc::Transform& car, Vector3 from, Vector3 to, float seconds, fc::test::WorldFixture& f,
             const std::function<void()>& step) {
    auto* body = car.gameObject().GetComponent<fc::Rigidbody>();
    const Vector3 way = Vector3(to.x - from.x, 0, to.z - from.z).normalized();
    car.setPosition(from);
    car.setRotation(fc::Quaternion::LookRotation(way));
    body->setVelocity(way * 8.0f);
    body->setAngularVelocity({});
    (void)f;
    for (int n = 0; n < static_cast<int>(seconds * 60.0f); ++n) {
        body->setVelocity(Vector3(way.x * 8.0f, body->velocity().y, way.z * 8.0f));
        step();
    }
}

TEST_F(Helicopter, TheFireEngineKnocksDownAHangingSignAndATurret) {
    fc::Transform& car = *control->car_transform;
    const auto step = [this] { Step(); };

    // A hanging sign over the near lane: the engine drives under it along the street.
    offrigid* sign = nullptr;
    for (offrigid* o : fc::FindObjectsOfType<offrigid>())
        if (o->gameObject().name() == "hanging_sign") sign = o;
    ASSERT_NE(sign, nullptr);
    const Vector3 s = sign->transform().position();
    DriveAt(car, {s.x - 20.0f, 0.6f, s.z}, {s.x + 10.0f, 0.6f, s.z}, 3.5f, *this, step);
    EXPECT_TRUE(sign->fallen());
    EXPECT_FALSE(sign->GetComponent<fc::Rigidbody>()->isKinematic());
    const fc::Ref<fc::GameObject> fallen = &sign->gameObject();
    StepSeconds(2.0f);
    ASSERT_TRUE(fallen);
    EXPECT_LT(fallen->transform().position().y, s.y - 1.0f) << "it dropped";
    StepSeconds(9.0f);
    EXPECT_FALSE(fallen) << "gone ten seconds after it fell";

    // A turret on the grass: the engine leaves the road and rams its base loose; the gun stops.
    fireturrel* turret = fc::FindObjectsOfType<fireturrel>().front();
    const Vector3 t = turret->transform().position();
    DriveAt(car, {t.x, 0.6f, t.z + 18.0f}, {t.x, 0.6f, t.z}, 3.0f, *this, step);
    EXPECT_TRUE(turret->knockedLoose());
    EXPECT_FALSE(turret->canFire);
}

TEST_F(Helicopter, ATurretFiresAShellAtThePlayerOnFootWhoWalksIntoItsReach) {
    fc::UiDriver::Click(*control->by_auto_btn);
    Step(3);
    fc::GameObject* body = &gc->player->gameObject();
    fireturrel* turret = fc::FindObjectsOfType<fireturrel>().front();
    // The helicopter is sent away, so the shot is the turret's.
    heli->isActive = false;
    heli->transform().setPosition({-500, 20, -500});
    Step();
    const Vector3 t = turret->transform().position();
    body->transform().setPosition({t.x, 1.2f, t.z - 60.0f});
    StepSeconds(0.5f);
    ASSERT_TRUE(turret->canFire);
    const int before = body->GetComponent<Player>()->health;
    body->transform().setPosition({t.x, 1.2f, t.z - 10.0f});
    StepSeconds(0.2f);
    EXPECT_FALSE(turret->canFire) << "it fired";
    StepSeconds(1.0f);
    EXPECT_LT(body->GetComponent<Player>()->health, before) << "the shell's blast hurts";
    // Its gun turned to the player.
    const Vector3 to = body->transform().position() - turret->transform().position();
    EXPECT_LT(Vector3::Angle(Vector3(turret->transform().forward().x, 0, turret->transform().forward().z),
                             Vector3(to.x, 0, to.z)),
              20.0f);
}

}  // namespace
}  // namespace firecity
