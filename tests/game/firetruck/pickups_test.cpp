/*
 * Checks the water pickups and refills of the fire engine by placing components in a small world,
 * running a frame so that their starts find what they need, and then firing the trigger or message
 * by hand. The driving controller made in SetUp is the shared state: refills and pickups write to
 * it, and the tests read it back. The road spawner is checked by drawing its random numbers ahead
 * of it. The last test lets the physics engine raise the trigger instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "game/firetruck/coin.h"
#include "game/firetruck/getwater.h"
#include "game/city/point_car.h"
#include "game/firetruck/reswater.h"
#include "tests/game/firetruck/quiet_control.h"

namespace firecity::test {
namespace {

using fc::Vector3;

class PickupsTest : public FiretruckFixture {
protected:
    // The controller exists before a test adds its own components, so a start that looks for it in
    // the next frame finds it.
    void SetUp() override {
        FiretruckFixture::SetUp();
        control = MakeControl();
    }
    fc::Collider& ColliderNamed(const std::string& name, Vector3 at) {
        fc::GameObject* go = Make(name);
        go->transform().setPosition(at);
        return *go->AddComponent<fc::BoxCollider>();
    }
    QuietControl* control = nullptr;
};

TEST_F(PickupsTest, RoadSpawnerDropsAPickupBesideOneSpawnPointInFifty) {
    auto* spawner = MakeWith<reswater>("res_water");
    spawner->prefab = fc::Prefab("Waterball", [](fc::GameObject& root) { root.setTag("Waterball"); });
    fc::Collider& point = ColliderNamed("point_car", {10.0f, 2.0f, -4.0f});
    point.gameObject().AddComponent<Point_car>();  // no links: the spawner does not need them
    Step();

    std::vector<Vector3> expected;
    // With a chance of 1 in 50, 400 entries give about 8 pickups. The prediction must draw in the
    // spawner's order: the chance first, then x, then z, and the two offsets only on a hit.
    for (int i = 0; i < 400; ++i) {
        const fc::Random::State before = fc::Random::state();
        if (fc::Random::Range(0, 50) == 2) {
            const float x = fc::Random::Range(9.5f, 10.5f);
            const float z = fc::Random::Range(-4.5f, -3.5f);
            expected.push_back({x, 2.0f, z});
        }
        // Rewinding hands the spawner the very numbers just drawn. It then leaves the generator
        // where the next round's prediction has to begin.
        fc::Random::setState(before);
        spawner->OnTriggerEnter(point);
    }
    const auto spawned = fc::GameObject::FindGameObjectsWithTag("Waterball");
    ASSERT_EQ(spawned.size(), expected.size());
    ASSERT_FALSE(expected.empty()) << "400 entries give some pickups";
    for (size_t i = 0; i < expected.size(); ++i) {
        const Vector3 p = spawned[i]->transform().position();
        // Exact equality holds because both sides come from the same draws. It also relies on the
        // tag search returning pickups in the order they were spawned.
        EXPECT_EQ(p, expected[i]) << "pickup " << i;
        EXPECT_LE(std::abs(p.x - 10.0f), 0.5f);
        EXPECT_LE(std::abs(p.z + 4.0f), 0.5f);
    }
}

TEST_F(PickupsTest, RoadSpawnerIgnoresOtherObjectsWithoutDrawing) {
    auto* spawner = MakeWith<reswater>("res_water");
    spawner->prefab = fc::Prefab("Waterball", [](fc::GameObject& root) { root.setTag("Waterball"); });
    fc::Collider& other = ColliderNamed("point_man", {0, 0, 0});
    const fc::Random::State before = fc::Random::state();
    for (int i = 0; i < 200; ++i) spawner->OnTriggerEnter(other);
    const fc::Random::State after = fc::Random::state();
    // Equal state words prove that no number was drawn, which an empty world alone would not: a
    // failed 1 in 50 draw also spawns nothing.
    EXPECT_TRUE(std::equal(std::begin(before.s), std::end(before.s), std::begin(after.s)));
    EXPECT_TRUE(fc::GameObject::FindGameObjectsWithTag("Waterball").empty());
}

TEST_F(PickupsTest, RefillsFillTheTankAndResetTheClock) {
    auto* refill = MakeWith<GETWATER>("GETWATER");
    Step();
    ASSERT_EQ(refill->control.get(), control);
    control->waterbarcurrent = 12.0f;
    control->time = 4.0f;
    refill->GetWater();
    // The two refills are independent: filling the tank leaves the clock at 4, and GetTimer then
    // sets it to 300.
    EXPECT_EQ(control->waterbarcurrent, 100000.0f);
    EXPECT_EQ(control->time, 4.0f);
    refill->GetTimer();
    EXPECT_EQ(control->time, 300.0f);
}

TEST_F(PickupsTest, PickupAddsFiveHundredOnlyForThePlayersVehicle) {
    struct Case {
        const char* toucher;
        float water;
        bool taken;
    };
    // The name must match as a whole, so "Car_player1" gets nothing although it begins with the
    // player's name. For the player, 3000 + 500 = 3500.
    for (const Case& c :
         std::vector<Case>{{"Car_player", 3500.0f, true}, {"Car_player1", 3000.0f, false}, {"road", 3000.0f, false}}) {
        RestartWorld();
        control = MakeControl();
        control->waterbarcurrent = 3000.0f;
        auto* coin = MakeWith<Coin>("COIN");
        fc::Collider& toucher = ColliderNamed(c.toucher, {0, 0, 0});
        Step();
        // The reference reads null once the object is destroyed, which a plain pointer could not
        // show. The Step after the trigger lets the removal finish.
        const fc::Ref<fc::GameObject> pickup = &coin->gameObject();
        coin->OnTriggerEnter(toucher);
        Step();
        EXPECT_EQ(control->waterbarcurrent, c.water) << c.toucher;
        EXPECT_EQ(pickup.get() == nullptr, c.taken) << c.toucher;
    }
}

TEST_F(PickupsTest, PickupFacesThePlayersVehicle) {
    fc::GameObject* car = Make("Car_player");
    car->transform().setPosition({10.0f, 0.0f, 0.0f});
    auto* coin = MakeWith<Coin>("COIN");
    coin->transform().setPosition({0.0f, 3.0f, 0.0f});
    Step();
    EXPECT_EQ(coin->_y, 3.0f);
    EXPECT_EQ(coin->player.get(), car);
    EXPECT_EQ(coin->cc.get(), control);
    const Vector3 f = coin->transform().forward();
    // The direction runs from the pickup down to the car, (10, -3, 0) before scaling, so the
    // pickup tilts as well as turns. The dot product of two unit vectors is 1 when they agree.
    const Vector3 want = (Vector3{10.0f, 0.0f, 0.0f} - Vector3{0.0f, 3.0f, 0.0f}).normalized();
    EXPECT_NEAR(Vector3::Dot(f, want), 1.0f, 1e-4f);
}

TEST_F(PickupsTest, DrivingIntoAPickupTakesItOnce) {
    control->waterbarcurrent = 100.0f;
    auto* coin = MakeWith<Coin>("COIN");
    auto* trigger = coin->gameObject().AddComponent<fc::SphereCollider>();
    trigger->isTrigger = true;
    trigger->setRadius(1.0f);
    fc::GameObject* car = Make("Car_player");
    car->transform().setPosition({20.0f, 0.0f, 0.0f});
    auto* body = car->AddComponent<fc::Rigidbody>();
    body->setIsKinematic(true);
    car->AddComponent<fc::BoxCollider>();
    // A first step with the car 20 units away lets the starts run before there is any contact.
    PhysicsStep();
    const fc::Ref<fc::GameObject> pickup = &coin->gameObject();
    car->transform().setPosition({0.0f, 0.0f, 0.0f});
    // The car stays inside the trigger for ten steps, yet the tank gains 500 once: 100 + 500 =
    // 600.
    PhysicsStep(10);
    EXPECT_EQ(control->waterbarcurrent, 600.0f);
    EXPECT_EQ(pickup.get(), nullptr);
}

}  // namespace
}  // namespace firecity::test
