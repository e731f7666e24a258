#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_mover.h"
#include "tests/engine/physics/physics_fixture.h"

namespace fc {
namespace {

// Records what reaches its object, as "Enter:Other".
class ContactLog : public Component {
public:
    std::vector<std::string> calls;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& c) override { calls.push_back("Enter:" + c.name()); }
    void OnTriggerStay(Collider& c) override {
        if (calls.empty() || calls.back() != "Stay:" + c.name()) calls.push_back("Stay:" + c.name());
        ++stays;
    }
    void OnTriggerExit(Collider& c) override { calls.push_back("Exit:" + c.name()); }
    void OnCollisionEnter(Collision& c) override {
        calls.push_back("Collision:" + c.collider->name());
        collisions.push_back(c);
    }
    int stays = 0;
};

class NavMover : public Component, public PhysicsMover {};

class Triggers : public test::PhysicsFixture {
protected:
    // A trigger zone 4 m wide around x = 0, standing on the ground.
    GameObject* MakeZone(bool onKinematicBody) {
        GameObject* zone = MakeBox("Zone", {0, 2, 0}, {4, 4, 4});
        zone->GetComponent<BoxCollider>()->isTrigger = true;
        if (onKinematicBody) zone->AddComponent<Rigidbody>()->setIsKinematic(true);
        zoneLog = zone->AddComponent<ContactLog>();
        return zone;
    }
    // A body sliding along x through the zone, well above the ground.
    Rigidbody* MakeRunner(float speed = 10.0f) {
        Rigidbody* rb = MakeBody("Runner", {-6, 2, 0});
        rb->useGravity = false;
        rb->setVelocity({speed, 0, 0});
        runnerLog = rb->gameObject().AddComponent<ContactLog>();
        return rb;
    }
    ContactLog* zoneLog = nullptr;
    ContactLog* runnerLog = nullptr;
};

class TriggerOnBody : public Triggers, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerOnBody, PassingThroughGivesEnterStayExitOnceEachOnBothSides) {
    MakeZone(GetParam());
    MakeRunner();
    StepPhysics(150);
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"Enter:Runner", "Stay:Runner", "Exit:Runner"}));
    EXPECT_EQ(runnerLog->calls, (std::vector<std::string>{"Enter:Zone", "Stay:Zone", "Exit:Zone"}));
    // 5 m of overlap (4 m zone plus the 1 m box) at 10 m/s is about 25 steps.
    EXPECT_GT(zoneLog->stays, 18);
    EXPECT_LT(zoneLog->stays, 30);
}

INSTANTIATE_TEST_SUITE_P(StaticOrKinematic, TriggerOnBody, ::testing::Bool());

TEST_F(Triggers, KinematicTriggerMovedByCodeMeetsStaticColliders) {
    GameObject* zone = MakeZone(true);
    MakeBox("Pillar", {10, 1, 0}, {1, 2, 1});
    for (int i = 0; i < 100; ++i) {
        zone->transform().setPosition({i * 0.2f, 2, 0});
        StepPhysics(1);
    }
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"Enter:Pillar", "Stay:Pillar", "Exit:Pillar"}));
}

TEST_F(Triggers, StaticTriggerAndStaticColliderNeverReport) {
    MakeZone(false);
    GameObject* box = MakeBox("Crate", {0, 1, 0});
    auto* boxLog = box->AddComponent<ContactLog>();
    StepPhysics(20);
    box->transform().setPosition({1, 1, 0});  // moved by code, still static
    StepPhysics(20);
    EXPECT_TRUE(zoneLog->calls.empty());
    EXPECT_TRUE(boxLog->calls.empty());
}

TEST_F(Triggers, MoversAndControllersMeetStaticTriggers) {
    MakeZone(false);
    GameObject* agent = MakeBox("Agent", {-6, 1, 0}, {0.5f, 1.8f, 0.5f});
    agent->AddComponent<NavMover>();
    GameObject* walker = Make("Walker");
    walker->transform().setPosition({-6, 0.05f, 1.5f});
    auto* cc = walker->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    for (int i = 0; i < 120; ++i) {
        agent->transform().setPosition({-6 + i * 0.1f, 1, 0});
        cc->Move({0.1f, -0.1f, 0});
        StepPhysics(1);
    }
    const auto count = [&](const std::string& s) {
        return std::count(zoneLog->calls.begin(), zoneLog->calls.end(), s);
    };
    EXPECT_EQ(count("Enter:Agent"), 1);
    EXPECT_EQ(count("Exit:Agent"), 1);
    EXPECT_EQ(count("Enter:Walker"), 1);
    EXPECT_EQ(count("Exit:Walker"), 1);
    EXPECT_GT(zoneLog->stays, 40);
}

enum class Ending { DestroyRunner, DeactivateRunner, DisableRunnerCollider, DestroyZone, DeactivateZone };

class TriggerEnding : public Triggers, public ::testing::WithParamInterface<Ending> {};

TEST_P(TriggerEnding, RemovedSideEndsTheOverlapWithOneExit) {
    GameObject* zone = MakeZone(false);
    Rigidbody* runner = MakeRunner(2.0f);
    ContactLog* survivor = zoneLog;
    StepPhysics(150);  // well inside now
    ASSERT_EQ(zoneLog->calls, (std::vector<std::string>{"Enter:Runner", "Stay:Runner"}));
    switch (GetParam()) {
        case Ending::DestroyRunner:
            Destroy(&runner->gameObject());
            break;
        case Ending::DeactivateRunner:
            runner->gameObject().SetActive(false);
            break;
        case Ending::DisableRunnerCollider:
            runner->GetComponent<BoxCollider>()->setEnabled(false);
            break;
        case Ending::DestroyZone:
            Destroy(zone);
            survivor = runnerLog;
            break;
        case Ending::DeactivateZone:
            zone->SetActive(false);
            survivor = runnerLog;
            break;
    }
    StepPhysics(30);
    const std::string other = survivor == zoneLog ? "Runner" : "Zone";
    EXPECT_EQ(survivor->calls, (std::vector<std::string>{"Enter:" + other, "Stay:" + other, "Exit:" + other}));
    if (GetParam() == Ending::DisableRunnerCollider) {
        // The rest of the runner's object still hears about it.
        EXPECT_EQ(runnerLog->calls, (std::vector<std::string>{"Enter:Zone", "Stay:Zone", "Exit:Zone"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, TriggerEnding,
                         ::testing::Values(Ending::DestroyRunner, Ending::DeactivateRunner,
                                           Ending::DisableRunnerCollider, Ending::DestroyZone, Ending::DeactivateZone));

TEST_F(Triggers, ReactivatedColliderEntersAgain) {
    GameObject* zone = MakeZone(false);
    MakeRunner(1.0f);
    StepPhysics(300);
    zone->SetActive(false);
    StepPhysics(1);
    zone->SetActive(true);
    StepPhysics(2);
    EXPECT_EQ(runnerLog->calls,
              (std::vector<std::string>{"Enter:Zone", "Stay:Zone", "Exit:Zone", "Enter:Zone", "Stay:Zone"}));
}

TEST_F(Triggers, CollisionEnterReportsTheOtherSideAndTheImpactSpeed) {
    Rigidbody* ball = MakeBody("Ball", {0, 3.0f, 0});
    auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
    auto* groundLog = ground_->AddComponent<ContactLog>();
    StepPhysics(100);
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    const Collision& c = ballLog->collisions[0];
    EXPECT_EQ(c.collider, ground_->GetComponent<BoxCollider>());
    EXPECT_EQ(c.gameObject, ground_);
    EXPECT_EQ(c.rigidbody, nullptr);
    // Fell 2.5 m: about 7 m/s, the ground coming up at the ball.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.4f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.9f);  // pushes the ball up
    const Collision& g = groundLog->collisions[0];
    EXPECT_EQ(g.rigidbody, ball);
    EXPECT_EQ(g.transform, &ball->transform());
    EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
    EXPECT_LT(g.contacts[0].normal.y, -0.9f);
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {

TEST_F(Triggers, TriggerOnAChildOfABodyRidesAlongAndKeepsItsContactsToItself) {
    MakeBox("Pillar", {0, 1, 10}, {1, 2, 1});
    GameObject* car = MakeBox("Car", {0, 1, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* carLog = car->AddComponent<ContactLog>();
    GameObject* sensor = MakeBox("Sensor", {0, 1, 2}, {1, 1, 2});
    sensor->transform().SetParent(&car->transform(), true);
    sensor->GetComponent<BoxCollider>()->isTrigger = true;
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    StepPhysics(5);
    // The sensor never reports its own body.
    EXPECT_TRUE(carLog->calls.empty());
    EXPECT_TRUE(sensorLog->calls.empty());
    EXPECT_EQ(sensor->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    // The sensor's front edge reaches the pillar after 6.5 m, the car's own box after 9 m.
    rb->setVelocity({0, 0, 5});
    StepPhysics(70);
    ASSERT_FALSE(sensorLog->calls.empty());
    EXPECT_EQ(sensorLog->calls.front(), "Enter:Pillar");
    // What the sensor meets is the sensor's business, not the car's.
    EXPECT_TRUE(carLog->calls.empty());
    StepPhysics(30);
    ASSERT_FALSE(carLog->calls.empty());
    EXPECT_EQ(carLog->calls.front(), "Collision:Pillar");
}

TEST_F(Triggers, SolidChildOfABodyAndTheBodysOwnTriggerTellTheBodysObject) {
    GameObject* zone = MakeZone(false);
    zone->transform().setPosition({0, 2, 8});
    GameObject* car = MakeBox("Car", {0, 2, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* carLog = car->AddComponent<ContactLog>();
    // A bumper: a solid part of the body on a child object.
    GameObject* bumper = MakeBox("Bumper", {0, 2, 1}, {1, 0.5f, 0.5f});
    bumper->transform().SetParent(&car->transform(), true);
    // The body's own trigger, on its own object, a little wider than the car.
    auto* skin = car->AddComponent<BoxCollider>();
    skin->isTrigger = true;
    skin->setSize({3, 3, 3});
    rb->setVelocity({0, 0, 5});
    StepPhysics(60);
    // The zone hears the bumper, the car's box and its skin; the car hears each of its colliders' enters.
    const auto enters = std::count(carLog->calls.begin(), carLog->calls.end(), "Enter:Zone");
    EXPECT_GE(enters, 2);
    EXPECT_NE(std::find(zoneLog->calls.begin(), zoneLog->calls.end(), "Enter:Bumper"), zoneLog->calls.end());
}

TEST_F(Triggers, SceneLoadDropsEveryColliderAndBody) {
    World::Get().RegisterScene("PhysicsEmpty", [] {
        GameObject* go = GameObject::Create("Floor");
        go->AddComponent<BoxCollider>();
    });
    MakeZone(true);
    MakeRunner();
    StepPhysics(30);
    ASSERT_EQ(physics().bodyCount(), 2);
    LoadScene("PhysicsEmpty");
    StepPhysics(2);
    EXPECT_EQ(physics().bodyCount(), 0);
    EXPECT_EQ(physics().staticColliderCount(), 1);
    EXPECT_EQ(physics().pairCount(), 0);
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {

// Contacts between sleepers are not walked each step; they must still stand
// when a sleeper wakes on what it rests on, and end when what it rested on is
// taken away while it sleeps.
TEST_F(Triggers, ABodyThatSleepsOnTheGroundTouchesItOnceAcrossSleepAndWaking) {
    Rigidbody* crate = MakeBody("Crate", {0, 0.51f, 0}, 20.0f);
    auto* log = crate->gameObject().AddComponent<ContactLog>();
    StepPhysics(200);  // settles, then sleeps for seconds
    ASSERT_TRUE(crate->IsSleeping());
    EXPECT_EQ(log->calls, std::vector<std::string>{"Collision:Ground"});
    crate->WakeUp();
    StepPhysics(20);
    EXPECT_EQ(log->calls, std::vector<std::string>{"Collision:Ground"});

    // A shelf under a sleeping crate moved away and back: a fresh touch.
    GameObject* shelf = MakeBox("Shelf", {10, 2, 0}, {2, 0.2f, 2});
    Rigidbody* boxOnShelf = MakeBody("OnShelf", {10, 2.61f, 0}, 5.0f);
    auto* shelfLog = boxOnShelf->gameObject().AddComponent<ContactLog>();
    StepPhysics(200);
    ASSERT_TRUE(boxOnShelf->IsSleeping());
    EXPECT_EQ(shelfLog->calls, std::vector<std::string>{"Collision:Shelf"});
    shelf->transform().setPosition({30, 2, 0});
    StepPhysics(30);
    shelf->transform().setPosition({10, 2, 0});
    StepPhysics(5);
    boxOnShelf->WakeUp();
    StepPhysics(200);
    // It hung asleep in the air while the shelf was away, so coming back is a new touch.
    EXPECT_EQ(shelfLog->calls, (std::vector<std::string>{"Collision:Shelf", "Collision:Shelf"}));
}

// Sleepers that stop being looked at must not lose what they touch: one
// resting in a static trigger stays in it, one put to sleep by code keeps its
// ground, one woken by a body landing on it (not by code) keeps its ground.
TEST_F(Triggers, SleepersKeepTheirTriggersAndTouchesHoweverTheySleepOrWake) {
    GameObject* zone = MakeZone(false);
    Rigidbody* inZone = MakeBody("InZone", {0, 0.51f, 0}, 20.0f);
    Rigidbody* slept = MakeBody("Slept", {10, 0.51f, 0}, 20.0f);
    Rigidbody* landedOn = MakeBody("LandedOn", {20, 0.51f, 0}, 20.0f);
    auto* sleptLog = slept->gameObject().AddComponent<ContactLog>();
    auto* landedLog = landedOn->gameObject().AddComponent<ContactLog>();
    StepPhysics(10);
    slept->Sleep();
    StepPhysics(190);
    ASSERT_TRUE(inZone->IsSleeping());
    ASSERT_TRUE(slept->IsSleeping());
    ASSERT_TRUE(landedOn->IsSleeping());

    const int staysBefore = zoneLog->stays;
    StepPhysics(50);
    EXPECT_EQ(zoneLog->stays, staysBefore + 50) << "a sleeper in a trigger stays every step";
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"Enter:InZone", "Stay:InZone"}));

    slept->WakeUp();
    MakeBody("Falling", {20, 3, 0}, 5.0f);
    StepPhysics(100);
    EXPECT_EQ(sleptLog->calls, std::vector<std::string>{"Collision:Ground"});
    EXPECT_EQ(landedLog->calls, (std::vector<std::string>{"Collision:Ground", "Collision:Falling"}));
    EXPECT_EQ(zone->GetComponent<ContactLog>()->calls.back(), "Stay:InZone");
}

// Static balls that code turns about their centres every step, as a pickup
// turns to face the player: what rests on one touches it once, what rests in
// one stays in it every step, and neither ever leaves.
TEST_F(Triggers, BallsTurnedInPlaceKeepWhatRestsOnAndInThem) {
    GameObject* dome = Make("Dome");
    dome->transform().setPosition({0, 0, 0});
    dome->AddComponent<SphereCollider>()->setRadius(1.0f);
    Rigidbody* onDome = MakeBody("OnDome", {0, 1.495f, 0}, 20.0f);
    onDome->constraints = RigidbodyConstraints::FreezeAll;  // balanced on top
    auto* domeLog = onDome->gameObject().AddComponent<ContactLog>();
    GameObject* pickup = Make("Pickup");
    pickup->transform().setPosition({10, 1, 0});
    auto* area = pickup->AddComponent<SphereCollider>();
    area->isTrigger = true;
    area->setRadius(2.0f);
    auto* pickupLog = pickup->AddComponent<ContactLog>();
    MakeBody("InPickup", {10, 0.51f, 0}, 20.0f);
    for (int i = 0; i < 300; ++i) {
        const Quaternion turn = Quaternion::Euler(0, 7.0f * static_cast<float>(i), 30.0f);
        dome->transform().setRotation(turn);
        pickup->transform().setRotation(turn);
        StepPhysics(1);
    }
    EXPECT_EQ(domeLog->calls, std::vector<std::string>{"Collision:Dome"});
    EXPECT_EQ(pickupLog->calls, (std::vector<std::string>{"Enter:InPickup", "Stay:InPickup"}));
    EXPECT_EQ(pickupLog->stays, 299);
}

// A large trigger riding with a body past shapes of every kind: it meets each
// only while their true shapes overlap, however near their boxes come (a ball
// by a box's edge, a box turned across another's corner), and a large sphere
// dragged slowly keeps its overlaps without a gap.
TEST_F(Triggers, TriggerShapesMeetOthersOnlyWhereTheyTrulyOverlap) {
    enum Shape { Sphere, Box, Capsule };
    struct Case {
        const char* name;
        Shape trigger;
        Shape other;
        Vector3 offset;  // of the other from the trigger's centre
        float turn;      // of the other about y, degrees
        bool meets;
    };
    // The trigger is a ball of radius 1, a 2 m cube or an upright capsule 2 m tall, radius 0.5;
    // the other a ball of radius 0.5, a 1 m cube or an upright capsule 2 m tall, radius 0.5.
    const Case cases[] = {
        {"balls apart", Sphere, Sphere, {1.6f, 0, 0}, 0, false},
        {"balls overlapping", Sphere, Sphere, {1.4f, 0, 0}, 0, true},
        {"ball by a cube's edge", Sphere, Box, {1.3f, 0, 1.3f}, 0, false},  // boxes overlap, shapes do not
        {"ball on a cube's edge", Sphere, Box, {1.15f, 0, 1.15f}, 0, true},
        {"ball by a cube's face", Sphere, Box, {1.55f, 0, 0}, 0, false},
        {"ball inside a cube", Box, Sphere, {0.2f, 0.1f, 0}, 0, true},
        {"capsule beside a ball", Sphere, Capsule, {1.55f, 0.5f, 0}, 0, false},
        {"capsule's end in a ball", Sphere, Capsule, {0, 1.9f, 0}, 0, true},
        {"cube turned short of a cube's corner", Box, Box, {1.65f, 0, 1.65f}, 45, false},
        {"cube turned into a cube's corner", Box, Box, {1.2f, 0, 1.2f}, 45, true},
        {"capsule by a cube's corner", Box, Capsule, {1.4f, 0, 1.4f}, 0, false},
        {"capsule touching a cube's side", Box, Capsule, {1.4f, 0, 0}, 0, true},
        {"capsules side by side", Capsule, Capsule, {1.05f, 0, 0}, 0, false},
        {"capsules end to end", Capsule, Capsule, {0, 1.9f, 0}, 0, true},
    };
    const auto addShape = [](GameObject& go, Shape shape, float scale) -> Collider* {
        switch (shape) {
            case Sphere: {
                auto* c = go.AddComponent<SphereCollider>();
                c->setRadius(0.5f * scale);
                return c;
            }
            case Box: {
                auto* c = go.AddComponent<BoxCollider>();
                c->setSize(Vector3{1, 1, 1} * scale);
                return c;
            }
            case Capsule:
                break;
        }
        auto* c = go.AddComponent<CapsuleCollider>();
        c->setRadius(0.5f);
        c->setHeight(2.0f);
        return c;
    };
    std::vector<ContactLog*> logs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Vector3 at{30.0f * static_cast<float>(i), 10, 0};
        GameObject* zone = Make("Zone");
        zone->transform().setPosition(at);
        addShape(*zone, cases[i].trigger, 2.0f)->isTrigger = true;
        zone->AddComponent<Rigidbody>()->setIsKinematic(true);
        logs.push_back(zone->AddComponent<ContactLog>());
        GameObject* other = Make("Other");
        other->transform().setPosition(at + cases[i].offset);
        other->transform().setRotation(Quaternion::Euler(0, cases[i].turn, 0));
        addShape(*other, cases[i].other, 1.0f);
    }
    StepPhysics(3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(!logs[i]->calls.empty() && logs[i]->calls.front() == "Enter:Other", cases[i].meets);
    }

    // A spawner's sphere 100 m round dragged along x, 0.3 m a step: it leaves a marker behind it and
    // meets one ahead on the very steps their true shapes part and meet, and never one inside its box
    // but outside the sphere. A beacon that is a trigger itself, off to the side, is met while the
    // sphere passes it (x from 32.24 to 47.76 m).
    GameObject* spawner = Make("Spawner");
    spawner->transform().setPosition({0, 500, 0});
    auto* sphere = spawner->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->setRadius(100.0f);
    spawner->AddComponent<Rigidbody>()->setIsKinematic(true);
    ContactLog* spawnerLog = spawner->AddComponent<ContactLog>();
    const std::pair<const char*, Vector3> markers[] = {
        {"Behind", {-95, 500, 0}}, {"Ahead", {130, 500, 0}}, {"Corner", {0, 575, 75}}};
    for (const auto& [name, at] : markers) {
        GameObject* marker = Make(name);
        marker->transform().setPosition(at);
        marker->AddComponent<SphereCollider>()->setRadius(0.2f);
    }
    GameObject* beacon = Make("Beacon");
    beacon->transform().setPosition({40, 500, 100.3f});
    auto* beaconBall = beacon->AddComponent<SphereCollider>();
    beaconBall->setRadius(0.6f);
    beaconBall->isTrigger = true;
    std::vector<std::string> changes;  // "step:call" for each enter and exit
    for (int step = 0; step < 200; ++step) {
        spawner->transform().setPosition({0.3f * static_cast<float>(step), 500, 0});
        const size_t before = spawnerLog->calls.size();
        StepPhysics(1);
        for (size_t i = before; i < spawnerLog->calls.size(); ++i)
            if (spawnerLog->calls[i].rfind("Stay:", 0) != 0)
                changes.push_back(std::to_string(step) + ":" + spawnerLog->calls[i]);
    }
    // Behind is met while x < 5.2 m, Ahead from x > 29.8 m.
    EXPECT_EQ(changes, (std::vector<std::string>{"0:Enter:Behind", "18:Exit:Behind", "100:Enter:Ahead",
                                                 "108:Enter:Beacon", "160:Exit:Beacon"}));
    EXPECT_EQ(spawnerLog->calls.back(), "Stay:Ahead");
}

// A trigger that excludes layers meets nothing on them, either way round.
TEST_F(Triggers, ExcludedLayersAreNeverMet) {
    struct Case {
        int runnerLayer;
        int exclude;
        bool meets;
    };
    const Case cases[] = {
        {0, 1 << 0, false},
        {0, 1 << 5, true},
        {5, 1 << 5, false},
        {5, ~(1 << 5), true},
    };
    std::vector<std::pair<ContactLog*, ContactLog*>> logs;  // zone's, runner's
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float z = 20.0f * static_cast<float>(i);
        GameObject* zone = MakeBox("Zone", {0, 2, z}, {4, 4, 4});
        zone->GetComponent<BoxCollider>()->isTrigger = true;
        zone->GetComponent<BoxCollider>()->setExcludeLayers(cases[i].exclude);
        GameObject* runner = Make("Runner");
        runner->setLayer(cases[i].runnerLayer);
        runner->transform().setPosition({-6, 2, z});
        runner->AddComponent<BoxCollider>();
        auto* rb = runner->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->setVelocity({10, 0, 0});
        logs.emplace_back(zone->AddComponent<ContactLog>(), runner->AddComponent<ContactLog>());
    }
    StepPhysics(60);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const auto has = [](const ContactLog* log, const std::string& call) {
            return std::find(log->calls.begin(), log->calls.end(), call) != log->calls.end();
        };
        EXPECT_EQ(has(logs[i].first, "Enter:Runner"), cases[i].meets);
        EXPECT_EQ(has(logs[i].second, "Enter:Zone"), cases[i].meets);
    }
}

// Changing the mask while something is inside ends that overlap with an exit.
TEST_F(Triggers, ExcludingTheLayerOfWhatIsInsideEndsItsOverlap) {
    GameObject* zone = MakeZone(false);
    MakeRunner(2.0f);
    StepPhysics(150);  // the runner is in the middle, slowly crossing
    ASSERT_EQ(zoneLog->calls, (std::vector<std::string>{"Enter:Runner", "Stay:Runner"}));
    zone->GetComponent<BoxCollider>()->setExcludeLayers(1 << 0);
    StepPhysics(10);
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"Enter:Runner", "Stay:Runner", "Exit:Runner"}));
    EXPECT_EQ(runnerLog->calls.back(), "Exit:Zone");
}

}  // namespace
}  // namespace fc
