#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "game/city/ai_car.h"
#include "game/city/del.h"
#include "game/city/point_car.h"
#include "game/city/res_car.h"
#include "game/city/traffic_light.h"
#include "game/city/waypoint.h"
#include "tests/game/city/city_fixture.h"

namespace firecity::test {
namespace {

using fc::Vector3;

// Which of the eleven models a car was made from.
class ModelNumber : public fc::Component {
public:
    int n = 0;
};

class Traffic : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        control = MakeWith<HandsOffControl>("Control");
        // Eleven models, each tagged as traffic and named by its number.
        for (int n = 1; n <= Res_Car::kModels; ++n)
            fc::Resources::Register(Res_Car::ModelPath(n), [n](fc::GameObject& root) {
                root.setTag("tagcar");
                root.AddComponent<Ai_Car>();
                root.AddComponent<ModelNumber>()->n = n;
            });
        spawner = MakeWith<Res_Car>("res_car");
        spawner->transform().setPosition({0, 0.5f, 0});  // level with the points
        spawner->maxaicars = 5;
        spawner->lifeDistance = 100.0f;
    }
    // A spawn point at a distance along x, leading to one point further on.
    fc::Collider& Point(float x, bool linked = true) {
        fc::Collider& point = Touching("point_car", {x, 0.5f, 0}, true);
        auto* links = point.gameObject().AddComponent<Point_car>();
        if (linked) {
            fc::GameObject* next = Make("point_car");
            next->transform().setPosition({x, 0.5f, 40.0f});
            links->next.emplace_back(next);
        }
        return point;
    }
    // Enters the point with the one-in-four draw coming out right.
    void Enter(fc::Collider& point) {
        NextIntDrawIs(0, 4, 2);
        spawner->OnTriggerEnter(point);
    }
    std::vector<fc::GameObject*> Cars() const { return fc::GameObject::FindGameObjectsWithTag("tagcar"); }
    fc::GameObject* TrafficCar(Vector3 at) {
        fc::GameObject* car = Make("Car_player1");
        car->setTag("tagcar");
        car->transform().setPosition(at);
        return car;
    }

    HandsOffControl* control = nullptr;
    Res_Car* spawner = nullptr;
};

TEST_F(Traffic, StartMeasuresOutOfSightFromTheMainCameraAndSweepsNothingYet) {
    fc::GameObject* eye = Make("Main Camera");
    eye->setTag("MainCamera");
    eye->AddComponent<fc::Camera>()->farClipPlane = 120.0f;
    Step();
    EXPECT_FLOAT_EQ(spawner->lifeDistance, 132.0f);
    EXPECT_EQ(spawner->timer, 0);
    EXPECT_TRUE(spawner->aicaars.empty());
}

TEST_F(Traffic, APointGetsACarOnlyStrictlyBeyondLifeDistance) {
    Step();
    fc::Collider& atEdge = Point(100.0f);
    Enter(atEdge);
    EXPECT_TRUE(Cars().empty()) << "exactly lifeDistance away";
    fc::Collider& beyond = Point(100.5f);
    Enter(beyond);
    ASSERT_EQ(Cars().size(), 1u);
    fc::GameObject* car = Cars().front();
    EXPECT_EQ(car->name(), "Car_player1");
    const Vector3 p = car->transform().position();
    EXPECT_LE(std::abs(p.x - 100.5f), 0.5f);
    EXPECT_LE(std::abs(p.z), 0.5f);
    EXPECT_EQ(p.y, 0.5f);
    // Sent to the point's one link, and facing it.
    const Vector3 target{100.5f, 0.5f, 40.0f};
    EXPECT_EQ(car->GetComponent<Ai_Car>()->target, target);
    EXPECT_NEAR(Vector3::Dot(car->transform().forward(), (target - p).normalized()), 1.0f, 1e-4f);
}

TEST_F(Traffic, OnlySpawnPointsDrawAndOnlyOneEntryInFourSpawns) {
    Step();
    fc::Collider& stranger = Touching("point_man", {150, 0, 0}, true);
    const fc::Random::State before = fc::Random::state();
    spawner->OnTriggerEnter(stranger);
    const fc::Random::State after = fc::Random::state();
    EXPECT_TRUE(std::equal(std::begin(before.s), std::end(before.s), std::begin(after.s)));
    NextIntDrawIs(0, 4, 1);
    spawner->OnTriggerEnter(Point(150.0f));
    EXPECT_TRUE(Cars().empty());
}

TEST_F(Traffic, TheCountLimitAndAnOccupiedPointKeepTheCarAway) {
    struct Case {
        int maxaicars;
        float otherCarAt;  // distance of a standing traffic car from the point (along z)
        bool spawns;
    };
    for (const Case c : {Case{0, 50.0f, false}, Case{1, 50.0f, false}, Case{2, 50.0f, true}, Case{5, 9.9f, false},
                         Case{5, 10.0f, true}}) {
        // A fresh world and spawner for each case.
        TearDown();
        SetUp();
        spawner->maxaicars = c.maxaicars;
        Step();
        TrafficCar({150.0f, 0.5f, c.otherCarAt});
        Enter(Point(150.0f));
        EXPECT_EQ(Cars().size(), c.spawns ? 2u : 1u) << "max " << c.maxaicars << ", other car " << c.otherCarAt;
    }
}

TEST_F(Traffic, ADrawOfTwelveOrThirteenLoadsModelEleven) {
    const std::vector<std::pair<int, int>> draws = {{1, 1}, {5, 5}, {10, 10}, {11, 11}, {12, 11}, {13, 11}};
    for (const auto& [draw, model] : draws) EXPECT_EQ(Res_Car::ModelFor(draw), model) << draw;
    EXPECT_EQ(Res_Car::ModelPath(11), "Car/Car_Ai11");
    // Spawns whose model draw is 12 or 13 (after the one-in-four) load the eleventh model.
    Step();
    for (int want : {12, 13, 4}) {
        for (int guard = 0; guard < 100000; ++guard) {
            const fc::Random::State s = fc::Random::state();
            const bool hit = fc::Random::Range(0, 4) == 2 && fc::Random::Range(1, 14) == want;
            fc::Random::setState(s);
            if (hit) break;
            fc::Random::NextU32();
        }
        for (fc::GameObject* car : Cars()) fc::Destroy(car);
        Step();
        spawner->OnTriggerEnter(Point(150.0f + static_cast<float>(want)));
        ASSERT_EQ(Cars().size(), 1u) << want;
        EXPECT_EQ(Cars().front()->GetComponent<ModelNumber>()->n, Res_Car::ModelFor(want)) << want;
    }
}

TEST_F(Traffic, APointLeadingNowhereOrAMissingModelSpawnsNothing) {
    Step();
    Enter(Point(150.0f, false));
    EXPECT_TRUE(Cars().empty()) << "no next point";
    fc::Resources::Clear();
    Enter(Point(160.0f));
    EXPECT_TRUE(Cars().empty()) << "no model";
    bool warned = false;
    for (const auto& e : log().entries()) warned |= e.text.find("Car/Car_Ai") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(Traffic, TheSweepOnThe52ndStepRemovesCarsBeyond140) {
    Step();
    const fc::Ref<fc::GameObject> onEdge = TrafficCar({140.0f, 0.5f, 0});
    const fc::Ref<fc::GameObject> beyond = TrafficCar({0, 0.5f, 140.5f});
    const fc::Ref<fc::GameObject> near = TrafficCar({30.0f, 0, 0});
    spawner->timer = 0;
    PhysicsStep(51);
    EXPECT_TRUE(spawner->aicaars.empty()) << "no sweep or spawn attempt yet";
    EXPECT_TRUE(beyond);
    PhysicsStep();  // the first sweep refreshes the list
    EXPECT_EQ(spawner->aicaars.size(), 3u);
    EXPECT_EQ(spawner->timer, 0);
    PhysicsStep(52);  // the second sweep acts on it
    EXPECT_TRUE(onEdge) << "exactly 140 away stays";
    EXPECT_TRUE(near);
    EXPECT_FALSE(beyond);
    EXPECT_EQ(spawner->aicaars.size(), 2u);
}

class TrafficCar : public Traffic {
protected:
    Ai_Car* Car() {
        fc::GameObject* go = Make("Car_player1");
        go->setTag("tagcar");
        auto* car = go->AddComponent<Ai_Car>();
        car->target = {0, 0, 30};
        return car;
    }
};

TEST_F(TrafficCar, StartsWithFullHealthAndASpeedOfItsOwn) {
    Ai_Car* car = Car();
    Step();
    EXPECT_EQ(car->health, 150);
    EXPECT_GE(car->speedMove, 0.2f);
    EXPECT_LE(car->speedMove, 0.4f);
    EXPECT_EQ(car->cc.get(), control);
    EXPECT_NEAR(Vector3::Dot(car->transform().forward(), {0, 0, 1}), 1.0f, 1e-4f);
}

TEST_F(TrafficCar, EachPassThroughAPointDrawsItsNextPointAfresh) {
    Ai_Car* car = Car();
    Step();
    fc::Collider& point = Touching("point_car", {0, 0, 30}, true);
    auto* links = point.gameObject().AddComponent<Point_car>();
    std::vector<Vector3> ends = {{-40, 0, 30}, {40, 0, 30}, {0, 0, 70}};
    for (Vector3 e : ends) {
        fc::GameObject* next = Make("point_car");
        next->transform().setPosition(e);
        links->next.emplace_back(next);
    }
    std::vector<int> seen(3, 0);
    for (int pass = 0; pass < 40; ++pass) {
        car->OnTriggerEnter(point);
        for (size_t k = 0; k < ends.size(); ++k) seen[k] += car->target == ends[k] ? 1 : 0;
    }
    for (size_t k = 0; k < ends.size(); ++k) EXPECT_GT(seen[k], 0) << "next point " << k;
}

// Two points under the car at once: sent on from the one it met last to the other, which it stands
// in already and so never enters, it drives on from there on reaching it, rather than stand for ever.
TEST_F(TrafficCar, SentToAPointItStandsInAlreadyItDrivesOnFromThereOnReachingIt) {
    for (const bool stillInside : {true, false}) {
        SCOPED_TRACE(stillInside ? "still inside the point" : "out of the point again");
        RestartWorld();
        control = MakeWith<HandsOffControl>("Control");
        Ai_Car* car = Car();
        car->gameObject().AddComponent<fc::NavMeshAgent>();
        Step();
        fc::Collider& behind = Touching("point_car", {0, 0, 26}, true);
        fc::Collider& under = Touching("point_car", {0, 0, 30}, true);
        fc::GameObject* beyond = Make("point_car");
        beyond->transform().setPosition({0, 0, 70});
        behind.gameObject().AddComponent<Point_car>()->next.emplace_back(&under.gameObject());
        under.gameObject().AddComponent<Point_car>()->next.emplace_back(beyond);
        car->OnTriggerEnter(under);   // on to the point beyond
        car->OnTriggerEnter(behind);  // and back to the one under it
        if (!stillInside) car->OnTriggerExit(under);
        EXPECT_EQ(car->target, under.transform().position());
        Step(Ai_Car::kLookEvery);
        EXPECT_EQ(car->target, stillInside ? beyond->transform().position() : under.transform().position());
    }
}

TEST_F(TrafficCar, BulletsWearItDownThePlayersHullCostsFiveAndNoHealthExplodes) {
    fc::Resources::Register("Explosion", [](fc::GameObject& root) { root.setTag("blast"); });
    control->score = 20;
    Ai_Car* car = Car();
    Step();
    car->OnTriggerEnter(Touching("collider"));
    EXPECT_EQ(car->health, 147);
    car->OnTriggerEnter(Touching("Car_player"));
    EXPECT_EQ(control->score, 15);
    // The player's sensors are not its hull.
    car->OnTriggerEnter(Touching("Car_player", {}, true));
    EXPECT_EQ(control->score, 15);
    const fc::Ref<fc::GameObject> go = &car->gameObject();
    car->health = 1;
    Step();
    EXPECT_TRUE(go);
    car->health = 0;
    Step();
    EXPECT_FALSE(go);
    EXPECT_EQ(fc::GameObject::FindGameObjectsWithTag("blast").size(), 1u);
}

TEST_F(TrafficCar, WaitsAtARedStopLineAndGoesOnAtGreen) {
    Ai_Car* car = Car();
    auto* agent = car->gameObject().AddComponent<fc::NavMeshAgent>();
    fc::GameObject* lamp = Make("traffic_light");
    auto* light = lamp->AddComponent<TrafficLight>();
    fc::Collider& stop = Touching("point_car", {0, 0, 30}, true);
    stop.gameObject().AddComponent<Point_car>();
    auto* node = stop.gameObject().AddComponent<Waypoint>();
    node->trafficNode = true;
    node->manual = true;
    node->trafficLight = lamp;
    StepSeconds(1.5f);
    ASSERT_TRUE(node->redLight);
    car->OnTriggerEnter(stop);
    Step();
    EXPECT_TRUE(agent->isStopped());
    StepSeconds(6.0f);  // green at 7 s, copied by the node at 11 s
    EXPECT_FALSE(light->redLight);
    EXPECT_TRUE(agent->isStopped()) << "the node still shows red";
    StepSeconds(4.0f);
    EXPECT_FALSE(agent->isStopped());
    // Entering at green never stops it.
    car->OnTriggerEnter(stop);
    Step();
    EXPECT_FALSE(agent->isStopped());
}

// What stands ahead of a car driving +z from the origin, and how long it waits for it.
TEST_F(TrafficCar, WaitsForWhatStandsAheadAndNeverShovesThePlayersVehicle) {
    struct Case {
        const char* what;
        const char* name;
        Vector3 at;
        float yaw;
        bool heldAtFirst;  // a second after it comes up
        float later;       // seconds after that
        bool heldLater;
        bool slipsPast;  // its solid body off, passing through
    };
    const Case cases[] = {
        {"the player across its way", "Car_player", {0, 0, 6}, 90, true, 7, false, true},
        {"the player nose to nose", "Car_player", {0.5f, 0, 8}, 180, true, 7, false, true},
        {"the player going its way, tail close", "Car_player", {0, 0, 8}, 0, true, 7, true, false},
        {"the player parked in its lane for long", "Car_player", {0, 0, 8}, 0, true, 15, false, true},
        {"the player beside it, in the next lane", "Car_player", {4.5f, 0, 3}, 0, false, 7, false, false},
        {"the player behind it", "Car_player", {0, 0, -7}, 0, false, 7, false, false},
        // Another car: after a few seconds it drives on past for a while, solid.
        {"a car that does not move", "Car_player1", {0, 0, 6}, 0, true, 3.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartWorld();
        control = MakeWith<HandsOffControl>("Control");
        Ai_Car* car = Car();
        auto* agent = car->gameObject().AddComponent<fc::NavMeshAgent>();
        fc::GameObject* body = Make("car_body");
        body->transform().SetParent(&car->transform(), false);
        auto* solid = body->AddComponent<fc::BoxCollider>();
        fc::GameObject* other = Make(c.name);
        if (std::string(c.name) == "Car_player1") other->setTag("tagcar");
        other->transform().setPosition(c.at);
        other->transform().setRotation(fc::Quaternion::Euler(0, c.yaw, 0));
        StepSeconds(1.0f);
        EXPECT_EQ(agent->isStopped(), c.heldAtFirst);
        StepSeconds(c.later);
        EXPECT_EQ(agent->isStopped(), c.heldLater);
        EXPECT_EQ(car->ghost(), c.slipsPast);
        EXPECT_EQ(solid->enabled(), !c.slipsPast);
        // Touching the player while slipping past costs nothing; the car, once clear, is solid again.
        if (c.slipsPast) {
            control->score = 20;
            car->OnTriggerEnter(Touching("Car_player", {0, 0, -80}));
            EXPECT_EQ(control->score, 20);
            other->transform().setPosition({0, 0, -40});
            StepSeconds(0.5f);
            EXPECT_FALSE(car->ghost());
            EXPECT_TRUE(solid->enabled());
        }
    }
}

// A car free to drive that goes nowhere (here: no lanes under it) is taken off the street after a
// while, but not before the player's eyes.
TEST_F(TrafficCar, OneStandingStillFreeToDriveIsTakenOffTheStreetOutOfThePlayersWay) {
    for (const float playerAt : {100.0f, 20.0f}) {
        SCOPED_TRACE("the player " + std::to_string(playerAt) + " m away");
        RestartWorld();
        control = MakeWith<HandsOffControl>("Control");
        Ai_Car* car = Car();
        car->gameObject().AddComponent<fc::NavMeshAgent>();
        Make("Car_player")->transform().setPosition({playerAt, 0, 0});
        const fc::Ref<fc::GameObject> go = &car->gameObject();
        StepSeconds(Ai_Car::kStuckFor - 1.0f);
        EXPECT_TRUE(go);
        StepSeconds(2.0f);
        EXPECT_EQ(static_cast<bool>(go), playerAt < Ai_Car::kStuckSweepDistance);
    }
}

TEST_F(Traffic, DelRemovesItsObjectOnThe101stPhysicsStep) {
    auto* del = MakeWith<Del>("splash");
    const fc::Ref<fc::GameObject> go = &del->gameObject();
    Step(1, 0.001f);  // started, no physics step yet
    PhysicsStep(100);
    EXPECT_EQ(del->t, 100);
    EXPECT_TRUE(go);
    PhysicsStep();
    EXPECT_FALSE(go);
}

}  // namespace
}  // namespace firecity::test
