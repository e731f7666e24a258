/*
 * Tests the helicopter's flight, its gun and its rotor, each on small scenes of their own. Flight
 * is checked by stepping the physics and comparing velocity and heading between frames. Waypoint
 * choice and shooting are driven by calling OnTriggerEnter directly, so no body has to fly into a
 * trigger. The gun's cool-down is counted in frames, so those tests step by frame count and not by
 * seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/combat/helicfire.h"
#include "game/combat/helicmove.h"
#include "game/combat/rotate_helic.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {
namespace {

class HelicopterTest : public fc::test::WorldFixture {
protected:
    // A waypoint as the town has them: a trigger sphere tagged "WP".
    fc::GameObject* Waypoint(fc::Vector3 at) {
        fc::GameObject* go = Make("wp");
        go->setTag(Tags::WP);
        go->transform().setPosition(at);
        auto* sphere = go->AddComponent<fc::SphereCollider>();
        // As a trigger the sphere reports the helicopter's entry without blocking its flight.
        sphere->isTrigger = true;
        sphere->setRadius(3.0f);
        return go;
    }
    // A weightless helicopter body of mass 2 with no drag, so every push shows in its velocity.
    helicmove* Helicopter(fc::Vector3 at) {
        fc::GameObject* go = Make("helicopter");
        go->transform().setPosition(at);
        go->AddComponent<fc::BoxCollider>()->setSize({2, 2, 6});
        auto* body = go->AddComponent<fc::Rigidbody>();
        body->setMass(2.0f);
        body->useGravity = false;
        body->angularDrag = 0.0f;
        // Physics may not turn the body, so any change of heading seen in a test comes from the
        // movement script.
        body->constraints = fc::RigidbodyConstraints::FreezeRotation;
        auto* move = go->AddComponent<helicmove>();
        move->isActive = true;
        return move;
    }
    // The player's body as the helicopter's gun sees it: a collider tagged "Player".
    fc::Collider* PlayerBody(fc::Vector3 at) {
        fc::GameObject* go = Make("FPSController");
        go->setTag(Tags::Player);
        go->transform().setPosition(at);
        return go->AddComponent<fc::SphereCollider>();
    }
    static fc::Prefab Bullet() {
        return fc::Prefab("bullet", [](fc::GameObject& root) {
            root.setTag("bullet");
            root.AddComponent<fc::SphereCollider>()->setRadius(0.2f);
            auto* body = root.AddComponent<fc::Rigidbody>();
            // Without gravity a bullet keeps the velocity it was thrown with, which the gun test
            // reads back.
            body->useGravity = false;
        });
    }
};

TEST_F(HelicopterTest, TurnsTowardItsWaypointAtItsTurnRateAndPushesOnlyOnEveryFifthFrame) {
    fc::GameObject* wp = Waypoint({0, 30, 200});
    helicmove* heli = Helicopter({0, 30, 0});
    // Face away from the waypoint once started, to watch the turn.
    Step(1, 0.02f);
    ASSERT_EQ(heli->currWP.get(), wp);
    EXPECT_EQ(heli->WP.size(), 1u);
    EXPECT_EQ(heli->speedLerp, 1.0f);
    EXPECT_GT(fc::Vector3::Dot(heli->transform().forward(), {0, 0, 1}), 0.999f) << "turned to it at start";
    // Facing along x puts the waypoint, which lies along z, 90 degrees to the side.
    heli->transform().setRotation(fc::Quaternion::LookRotation({1, 0, 0}));

    auto* body = heli->GetComponent<fc::Rigidbody>();
    std::set<float> pushes;
    fc::Vector3 before = body->velocity();
    float heading = 90.0f;  // degrees off the waypoint
    for (int n = 0; n < 100; ++n) {
        // The count is taken before the step, so the remainder tested below refers to this earlier
        // value.
        const int frame = fc::Time::frameCount();
        Step(1, 0.02f);  // one physics step a frame
        const fc::Vector3 v = body->velocity();
        const float push = (v - before).magnitude();
        // On four frames of five the velocity must not change. The fifth frame's change is rounded
        // to two decimals, so equal pushes fall on one entry of the set despite float noise.
        if (frame % 5 != 1)
            EXPECT_LT(push, 1e-4f) << "frame " << frame;
        else
            pushes.insert(std::round(push * 100.0f) / 100.0f);
        before = v;
        const float now =
            fc::Vector3::Angle(heli->transform().forward(), wp->transform().position() - heli->transform().position());
        // At most 1 radian a second, 0.02 s a step.
        EXPECT_GE(now, heading - 0.02f * fc::Mathf::Rad2Deg - 0.05f) << "frame " << frame;
        // One step may turn 0.02 radian, about 1.15 degrees. At that rate 90 degrees take about 79
        // steps, so the 100 steps of the loop are enough to face the waypoint.
        heading = now;
    }
    EXPECT_LT(heading, 1.0f) << "faces the waypoint after two seconds";
    // An impulse of 1 or nothing on a body of mass 2.
    EXPECT_EQ(pushes, (std::set<float>{0.0f, 0.5f}));
    EXPECT_GT(body->velocity().z, 0.5f) << "flies toward the waypoint";
}

TEST_F(HelicopterTest, PicksItsNextWaypointOnlyWhenItEntersOne) {
    std::vector<fc::GameObject*> wps;
    for (int n = 0; n < 4; ++n) wps.push_back(Waypoint({60.0f * static_cast<float>(n), 30, 100}));
    fc::GameObject* unrelated = Make("sign");
    auto* sign = unrelated->AddComponent<fc::BoxCollider>();
    helicmove* heli = Helicopter({0, 30, 0});
    Step();
    fc::GameObject* first = heli->currWP.get();
    ASSERT_NE(first, nullptr);

    // The sign has no waypoint tag, so entering it must change neither the current nor the
    // previous waypoint.
    heli->OnTriggerEnter(*sign);
    EXPECT_EQ(heli->currWP.get(), first);
    EXPECT_EQ(heli->prevWP.get(), first);

    // Any waypoint but the one it is inside: drawing that one would hold it there, since only a new
    // entry moves it on.
    std::set<fc::GameObject*> chosen;
    // The same entry is repeated to sample the random choice. If the three others are equally
    // likely, 40 draws miss one of them less than once in a million runs.
    for (int n = 0; n < 40; ++n) {
        fc::GameObject* was = heli->currWP.get();
        heli->OnTriggerEnter(*wps[0]->GetComponent<fc::Collider>());
        EXPECT_EQ(heli->prevWP.get(), was);
        chosen.insert(heli->currWP.get());
    }
    EXPECT_EQ(chosen, (std::set<fc::GameObject*>{wps[1], wps[2], wps[3]}));

    // The only waypoint there is: it stays the target.
    for (size_t k = 1; k < wps.size(); ++k) fc::Destroy(*wps[k]);
    // A step lets the requested destruction take effect before the next choice. The target is then
    // set by hand, because the one drawn last may have been among those destroyed.
    Step();
    heli->currWP = wps[0];
    heli->OnTriggerEnter(*wps[0]->GetComponent<fc::Collider>());
    EXPECT_EQ(heli->currWP.get(), wps[0]);
}

TEST_F(HelicopterTest, StandsStillWhenInactiveAndWithoutWaypoints) {
    helicmove* idle = Helicopter({0, 30, 0});
    idle->isActive = false;
    helicmove* lost = Helicopter({50, 30, 0});
    Step(60, 0.02f);
    EXPECT_EQ(lost->currWP.get(), nullptr);
    for (helicmove* h : {idle, lost}) EXPECT_LT(h->GetComponent<fc::Rigidbody>()->velocity().magnitude(), 1e-4f);

    // A waypoint alone must not set the idle helicopter moving; its isActive flag is still false.
    Waypoint({0, 30, 100});
    Step(60, 0.02f);
    EXPECT_LT(idle->GetComponent<fc::Rigidbody>()->velocity().magnitude(), 1e-4f);
}

TEST_F(HelicopterTest, TheGunFiresOnEntryAndNeedsANewEntryFortyFramesLater) {
    fc::GameObject* gunObject = Make("gun");
    gunObject->transform().setPosition({0, 30, 0});
    fc::GameObject* muzzle = Make("firepoint");
    muzzle->transform().SetParent(&gunObject->transform(), false);
    muzzle->transform().setLocalRotation(fc::Quaternion::Euler(-90, 0, 0));  // forward up: bullets leave below
    auto* gun = gunObject->AddComponent<helicfire>();
    gun->firepoint = &muzzle->transform();
    gun->bulletPrefab = Bullet();
    fc::Collider* player = PlayerBody({5, 0, 0});
    Step();
    EXPECT_TRUE(gun->canFire);
    EXPECT_TRUE(gun->isActive);

    auto bullets = [] { return fc::GameObject::FindGameObjectsWithTag("bullet").size(); };
    // The first entry fires at once, since the gun starts ready.
    gun->OnTriggerEnter(*player);
    ASSERT_EQ(bullets(), 1u);
    EXPECT_EQ(log().Count(helicfire::kFireLog), 1);
    EXPECT_FALSE(gun->canFire);
    EXPECT_EQ(gun->i, helicfire::kCoolDownFrames);
    fc::GameObject* bullet = fc::GameObject::FindGameObjectsWithTag("bullet")[0];
    // The muzzle is at height 30 with its forward pointing up, and the bullet starts 10 units
    // against that direction, at height 20.
    EXPECT_NEAR(fc::Vector3::Distance(bullet->transform().position(), {0, 20, 0}), 0.0f, 1e-3f);
    // The throw is aimed from the gun, not from where the bullet starts. That is (5, -30, 0)
    // against (5, -20, 0), whose directions have a dot product of about 0.997, so the 0.999 limit
    // tells them apart.
    const fc::Vector3 throwDir = (player->transform().position() - gunObject->transform().position()).normalized();
    const fc::Vector3 v = bullet->GetComponent<fc::Rigidbody>()->velocity();
    EXPECT_GT(fc::Vector3::Dot(v.normalized(), throwDir), 0.999f);
    // The speed varies from shot to shot, so only its range of 10 to 49 is checked, with a little
    // slack for rounding.
    EXPECT_GE(v.magnitude(), 10.0f - 1e-3f);
    EXPECT_LE(v.magnitude(), 49.0f + 1e-3f);

    // Something else coming in is not shot at.
    fc::GameObject* cop = Make("cop");
    cop->setTag(Tags::bot);
    // Fifty frames outlast the cool-down, so the gun is ready again and only the tag can be the
    // reason for not firing.
    Step(50);
    gun->OnTriggerEnter(*cop->AddComponent<fc::SphereCollider>());
    EXPECT_EQ(bullets(), 1u);

    // Frames since the last shot against whether a new entry fires.
    struct Case {
        int frames;
        bool fires;
    };
    for (const Case c : {Case{39, false}, Case{40, true}, Case{10, false}, Case{60, true}}) {
        // Whether this entry fires depends on the row before. The next two lines therefore force
        // the state of a gun that has just fired, and bullets are counted only after that.
        gun->OnTriggerEnter(*player);  // make sure a shot has just gone
        gun->canFire = false;
        gun->i = helicfire::kCoolDownFrames;
        const size_t had = bullets();
        // The first two rows mark the edge: after 39 frames an entry does nothing, after 40 it
        // fires.
        Step(c.frames);
        gun->OnTriggerEnter(*player);
        EXPECT_EQ(bullets(), had + (c.fires ? 1 : 0)) << c.frames << " frames";
    }
    // The steps above add up to 200 frames with only a handful of cool-downs, so more than 100
    // entries mean the line is logged frame after frame and not once per reload.
    EXPECT_GT(log().Count(helicfire::kCanFireLog), 100);
}

TEST_F(HelicopterTest, TheGunsCoolDownStandsWhileInactive) {
    auto* gun = MakeWith<helicfire>("gun");
    gun->firepoint = &gun->transform();
    gun->bulletPrefab = Bullet();
    fc::Collider* player = PlayerBody({0, 0, 5});
    Step();
    gun->isActive = false;
    // An inactive gun still reacts to the entry, which starts the cool-down. Only the counting
    // stands still: after 200 frames, five times the usual wait, the counter has its full value.
    gun->OnTriggerEnter(*player);
    Step(200);
    EXPECT_FALSE(gun->canFire);
    EXPECT_EQ(gun->i, helicfire::kCoolDownFrames);
    gun->isActive = true;
    // Counting resumes from the full value, so it takes the whole 40 frames once the gun is active
    // again.
    Step(40);
    EXPECT_TRUE(gun->canFire);
}

TEST_F(HelicopterTest, TheRotorTurnsTwelveDegreesAFrame) {
    auto* rotor = MakeWith<rotateHelic>("rotor");
    Step();
    EXPECT_EQ(rotor->speed, 12.0f);
    const fc::Quaternion start = rotor->transform().localRotation();
    // Five frames at 12 degrees make 60. The count must stay small, since the angle between two
    // rotations is never reported above 180: 16 frames, 192 degrees, would read as 168.
    Step(5);
    EXPECT_NEAR(fc::Quaternion::Angle(start, rotor->transform().localRotation()), 60.0f, 0.01f);
    EXPECT_NEAR(fc::Vector3::Dot(rotor->transform().up(), fc::Vector3::up()), 1.0f, 1e-5f) << "about its own axis";
}

}  // namespace
}  // namespace firecity::test
