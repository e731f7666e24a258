// The traffic car models as the game ships them, in a world with real physics:
// what a car's trigger meets as it stands on the road among other cars.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/names.h"
#include "content/scenes.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/prefab.h"
#include "game/city/ai_car.h"
#include "game/city/res_car.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

// Counts what enters the trigger of the car it rides on, by the name of what entered.
class Heard : public fc::Component {
public:
    std::map<std::string, int> names;
    void OnTriggerEnter(fc::Collider& other) override { ++names[other.gameObject().name()]; }
};

class TrafficCars : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content::RegisterScenes();
        // A carriageway as the town builds it, its top level with the ground, and a kerb beside it.
        Box(Names::Road, {0, -0.1f, 0}, {12, 0.2f, 60});
        Box(Names::Road, {7.5f, 0.075f, 0}, {3, 0.15f, 60});
    }
    fc::GameObject* Box(const std::string& name, fc::Vector3 at, fc::Vector3 size) {
        fc::GameObject* go = Make(name);
        go->transform().setPosition(at);
        go->AddComponent<fc::BoxCollider>()->setSize(size);
        return go;
    }
    static fc::GameObject* Car(int model, fc::Vector3 at) {
        const fc::Prefab prefab = fc::Resources::Load(Res_Car::ModelPath(model));
        if (!prefab) return nullptr;
        fc::GameObject* car = prefab.Instantiate(at, fc::Quaternion::identity());
        car->setName(Names::TrafficCar);
        car->GetComponent<Ai_Car>()->target = at + fc::Vector3(0, 0, 30);
        return car;
    }
};

// It hears the spawn points it drives through, the cars beside it and the
// player's hull; not its own body, the bodies of the cars around it, the road
// and kerb it stands on or the pedestrians' spawn points, which nothing on a
// car listens for.
TEST_F(TrafficCars, ATriggerMeetsWhatACarListensForAndNotTheGroundOrAnyCarBody) {
    for (int model = 1; model <= Res_Car::kModels; ++model) {
        SCOPED_TRACE(model);
        fc::test::WorldFixture::TearDown();
        SetUp();
        fc::GameObject* car = Car(model, {5.2f, 0, 0});  // its kerbside wheels at the kerb
        ASSERT_NE(car, nullptr);
        auto* heard = car->AddComponent<Heard>();
        // Another car half a length ahead, nose to tail.
        fc::GameObject* ahead = Car(1, {5.2f, 0, 4.0f});
        ASSERT_NE(ahead, nullptr);
        fc::GameObject* point = Make(Names::PointCar);
        point->transform().setPosition({5.2f, 0.5f, 0});
        point->setLayer(MarkerLayers::CarPoints);
        auto* marker = point->AddComponent<fc::SphereCollider>();
        marker->isTrigger = true;
        marker->setRadius(1.0f);
        fc::GameObject* walkers = Make(Names::PointMan);  // a pedestrians' spawn point on the kerb
        walkers->transform().setPosition({6.0f, 0.5f, -1.0f});
        walkers->setLayer(MarkerLayers::ManPoints);
        auto* spot = walkers->AddComponent<fc::SphereCollider>();
        spot->isTrigger = true;
        spot->setRadius(0.5f);
        // The player's vehicle alongside, touching the car's side.
        fc::GameObject* player = Box(Names::CarPlayer, {3.4f, 1.0f, 0}, {2.4f, 1.4f, 7.0f});
        player->AddComponent<fc::Rigidbody>()->useGravity = false;
        Step(3);
        EXPECT_EQ(heard->names[Names::PointCar], 1);
        EXPECT_EQ(heard->names[Names::TrafficCar], 1);  // the trigger of the car ahead
        EXPECT_EQ(heard->names[Names::CarPlayer], 1);
        EXPECT_EQ(heard->names["car_body"], 0);
        EXPECT_EQ(heard->names[Names::Road], 0);
        EXPECT_EQ(heard->names[Names::PointMan], 0);
    }
}

}  // namespace
}  // namespace firecity
