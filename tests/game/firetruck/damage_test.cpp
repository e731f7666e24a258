/*
 * Checks how a vehicle loses health by contact and what follows when that health is low or
 * negative, then the shore's splash effect and the hiding of distant blocks and parked cars. A
 * shared fixture builds one vehicle and makes it the player's by copying its identity into the
 * control. The contact tests call the trigger handlers directly and step the world where per-frame
 * work matters; one of them moves real colliders through physics steps instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/prefab.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/city_district.h"
#include "game/firetruck/damage_car.h"
#include "game/firetruck/death_player.h"
#include "game/firetruck/hide_car.h"
#include "tests/game/firetruck/quiet_control.h"

namespace firecity::test {
namespace {

using fc::Vector3;

// The fixture vehicle enters each test at health 500, with the end menu hidden and the life bar at
// its default scale, so a change seen later comes from the test itself.
class Damage : public FiretruckFixture {
protected:
    void SetUp() override {
        FiretruckFixture::SetUp();
        control = MakeControl();
        control->end_menu = Make("end_menu");
        control->end_menu->SetActive(false);
        control->life_bar = Make("life_bar");
        // Each effect's builder uses its path as the tag, which is how Count and FindWithTag
        // recognise the copies that get created.
        for (const char* path : {"fx_fire", "Explosion", "Blood_man"})
            fc::Resources::Register(path, [path](fc::GameObject& root) { root.setTag(path); });
        fc::GameObject* car = Make("Car_player");
        identity = car->AddComponent<Cameras>();
        damage = car->AddComponent<Damage_car>();
        Step();
        // The life bar follows only the vehicle whose identity equals name_car, so the bar checks
        // would fail without this line.
        control->name_car = identity->EnsureIdentity();
    }
    void TearDown() override {
        // The water test leaves the time scale at 0. The scale is global, so the next test would
        // otherwise inherit stopped time.
        fc::Time::setTimeScale(1);
        fc::Resources::Clear();
        FiretruckFixture::TearDown();
    }
    fc::Collider& Other(const std::string& name, bool trigger = false) {
        auto* box = Make(name)->AddComponent<fc::BoxCollider>();
        box->isTrigger = trigger;
        return *box;
    }
    // Touches and lets go, as one contact.
    void Touch(fc::Collider& other) {
        // The exit matters: a second enter without it belongs to the same contact and costs
        // nothing.
        damage->OnTriggerEnter(other);
        damage->OnTriggerExit(other);
    }
    static size_t Count(const char* tag) { return fc::GameObject::FindGameObjectsWithTag(tag).size(); }

    QuietControl* control = nullptr;
    Cameras* identity = nullptr;
    Damage_car* damage = nullptr;
};

TEST_F(Damage, The301stContactSetsTheVehicleOnFireOnce) {
    fc::Collider& wall = Other("building");
    // 500 - 300 leaves 200, which does not burn yet; the next touch makes 199, the first value
    // that does.
    for (int i = 0; i < 300; ++i) Touch(wall);
    Step();
    EXPECT_EQ(damage->health, 200);
    EXPECT_EQ(Count("fx_fire"), 0u);
    Touch(wall);
    Step();
    EXPECT_EQ(damage->health, 199);
    ASSERT_EQ(Count("fx_fire"), 1u);
    EXPECT_EQ(fc::GameObject::FindWithTag("fx_fire")->transform().parent(), &damage->transform());
    // Twenty more touches take 199 to 179 without lighting a second fire, and the bar then shows
    // 179 / 500 = 0.358.
    for (int i = 0; i < 20; ++i) Touch(wall);
    Step(3);
    EXPECT_EQ(Count("fx_fire"), 1u);
    EXPECT_NEAR(control->life_bar->transform().localScale().x, 179.0f / 500.0f, 1e-6f);
}

// Being a trigger is not what spares these objects, since the FireSite trigger in the next test
// costs a point.
TEST_F(Damage, GroundSpawnPointsSpawnersAndPedestriansCostNothing) {
    for (const char* name :
         {"road", "Terrain_land", "point_man", "point_car", "res_man", "res_car", "Car_detected", "ai_man"})
        Touch(Other(name, true));
    EXPECT_EQ(damage->health, 500);
    Touch(Other("Car_player1"));
    EXPECT_EQ(damage->health, 499);
}

// Contacts are counted per object, and only the step from none to one costs health. Here the count
// runs 1, 2 (499), 1, 2 (still 499), 1, 0, and then 1 again, which gives 498.
TEST_F(Damage, OneObjectTouchingTwoOfTheVehiclesCollidersIsOneContact) {
    fc::Collider& zone = Other("FireSite", true);
    damage->OnTriggerEnter(zone);  // the hull
    damage->OnTriggerEnter(zone);  // the vehicle's trigger
    EXPECT_EQ(damage->health, 499);
    damage->OnTriggerExit(zone);
    damage->OnTriggerEnter(zone);  // still inside the other
    EXPECT_EQ(damage->health, 499);
    damage->OnTriggerExit(zone);
    damage->OnTriggerExit(zone);
    damage->OnTriggerEnter(zone);
    EXPECT_EQ(damage->health, 498);
}

TEST_F(Damage, DrivingIntoTheWaterWrecksTheVehicleAndEndsTheGame) {
    Touch(Other("Water", true));
    // These results are checked before any step, so the contact itself must wreck the vehicle
    // rather than leave it to the next frame.
    EXPECT_EQ(damage->health, -1);
    EXPECT_EQ(Count("Explosion"), 1u);
    EXPECT_TRUE(control->Pause);
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);
    EXPECT_TRUE(control->end_menu->activeSelf());
    Step(3);
    // The game-over panel stays up: no second explosion, no replay.
    EXPECT_EQ(Count("Explosion"), 1u);
    EXPECT_FALSE(control->Replay);
}

TEST_F(Damage, OnlyThePlayersVehicleShowsItsHealthAndIsPlayedAgainWhenWrecked) {
    control->name_car = "someone else";
    damage->health = -3;
    Step();
    // With another identity in name_car, even a health of -3 leaves the bar at its default scale
    // and causes no explosion.
    EXPECT_EQ(control->life_bar->transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(Count("Explosion"), 0u);
    control->name_car = identity->name_car;
    Step();
    // The scale is not clamped: -3 / 500 gives -0.006.
    EXPECT_NEAR(control->life_bar->transform().localScale().x, -3.0f / 500.0f, 1e-6f);
    EXPECT_EQ(Count("Explosion"), 1u);
    EXPECT_TRUE(control->Replay);
    EXPECT_EQ(fc::Time::timeScale(), 1.0f);
}

TEST_F(Damage, AVehicleTriggerOnTheBodyMeetsBuildingsAndCountsEachOnce) {
    // A kinematic vehicle with its hull and a trigger a little wider, driven through a row of pillars.
    fc::GameObject* car = Make("Truck");
    car->transform().setPosition({0, 1, -10});
    auto* body = car->AddComponent<fc::Rigidbody>();
    body->setIsKinematic(true);
    car->AddComponent<fc::BoxCollider>()->setSize({2, 1.5f, 4});
    auto* skin = car->AddComponent<fc::BoxCollider>();
    skin->isTrigger = true;
    // The trigger reaches 1.2 to each side and the hull 1.0, so the two can enter and leave the
    // same object at different steps.
    skin->setSize({2.4f, 1.9f, 4.4f});
    car->AddComponent<Cameras>();
    auto* truck = car->AddComponent<Damage_car>();
    fc::GameObject* pillar = Make("building");
    pillar->transform().setPosition({1.1f, 1, 0});
    pillar->AddComponent<fc::BoxCollider>();
    fc::GameObject* zone = Make("FireSite");
    zone->transform().setPosition({0, 1, 5});
    zone->AddComponent<fc::BoxCollider>()->isTrigger = true;
    PhysicsStep();
    // The vehicle goes from z = -10 to 9.5, past the pillar at 0 and the fire site at 5. Steps of
    // 0.5 are far shorter than the 4.4 long trigger, so neither is jumped over.
    for (int i = 0; i < 40; ++i) {
        car->transform().setPosition({0, 1, -10.0f + static_cast<float>(i) * 0.5f});
        PhysicsStep();
    }
    EXPECT_EQ(truck->health, 498) << "the pillar beside the hull and the fire site, once each";
}

TEST_F(Damage, TheShoreSplashesForWaterAndTrafficOnly) {
    auto* shore = MakeWith<Death_player>("shore");
    shore->transform().setPosition({3, 0, 4});
    shore->OnTriggerEnter(Other("Car_player"));
    EXPECT_EQ(Count("Blood_man"), 0u);
    shore->OnTriggerEnter(Other("Car_player1"));
    shore->OnTriggerEnter(Other("Water", true));
    ASSERT_EQ(Count("Blood_man"), 2u);
    // The splash appears 0.8 above the shore's own position, wherever the touching object is.
    EXPECT_EQ(fc::GameObject::FindWithTag("Blood_man")->transform().position(), (Vector3{3, 0.8f, 4}));
}

TEST_F(Damage, CullingShowsWhatIsNearerThan100AndHidesTheRest) {
    auto* district = MakeWith<City_district>("district");
    auto* parking = MakeWith<Hide_car>("parking");
    struct Case {
        float at;
        bool shown;
    };
    // The limit is strict: 99.9 is shown, exactly 100 is hidden.
    const std::vector<Case> cases = {{0.0f, true}, {99.9f, true}, {100.0f, false}, {250.0f, false}};
    std::vector<fc::GameObject*> blocks, cars;
    for (const Case& c : cases) {
        fc::GameObject* block = Make("block");
        block->transform().setPosition({c.at, 0, 0});
        block->SetActive(!c.shown);  // each starts in the other state
        district->district.emplace_back(block);
        blocks.push_back(block);
        fc::GameObject* parked = Make("parked_car");
        parked->transform().setPosition({0, 0, c.at});
        parking->car.emplace_back(parked);
        cars.push_back(parked);
    }
    // An empty entry must be skipped without disturbing the blocks listed before it.
    district->district.emplace_back(nullptr);  // a block removed meanwhile
    Step();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(blocks[i]->activeSelf(), cases[i].shown) << "block at " << cases[i].at;
        EXPECT_EQ(cars[i]->activeSelf(), cases[i].shown) << "car at " << cases[i].at;
    }
    // Following the player: the far block comes into view as the point moves.
    district->transform().setPosition({200, 0, 0});
    // From x = 200 the block at 250 is only 50 away, while the one at 0 is now 200 away.
    Step();
    EXPECT_TRUE(blocks[3]->activeSelf());
    EXPECT_FALSE(blocks[0]->activeSelf());
}

}  // namespace
}  // namespace firecity::test
