// The town as it ships, with real physics and navigation: traffic made out of
// sight that drives the lanes and is swept when left behind, walkers going
// from node to node, and the lake ending the game.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/city/ai.h"
#include "game/city/res_car.h"
#include "game/firetruck/control.h"
#include "game/firetruck/damage_car.h"
#include "game/flow/object_names.h"
#include "tests/scenario/game_scene_fixture.h"

namespace firecity {
namespace {

class Town : public test::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        spawner = fc::FindObjectOfType<Res_Car>();
        ASSERT_NE(spawner, nullptr);
        // Tutorial pages would hold the game.
        for (const auto& page : control->Tutotial)
            if (page) page->SetActive(false);
    }
    void Teleport(fc::Vector3 to) {
        auto* body = control->car_transform->GetComponent<fc::Rigidbody>();
        control->car_transform->setPosition(to);
        body->setPosition(to);
        body->setVelocity({});
    }
    Res_Car* spawner = nullptr;
};

TEST_F(Town, TrafficIsMadeOutOfSightDrivesTheLanesAndIsSweptWhenLeftBehind) {
    EXPECT_FLOAT_EQ(spawner->lifeDistance, 1.1f * fc::Camera::main()->farClipPlane);
    spawner->maxaicars = 12;
    // Driven along the town's streets: spawn points come into the sphere.
    const fc::Vector3 start = control->car_transform->position();
    int seen = 0;
    for (int k = 0; k < 40 && seen == 0; ++k) {
        Teleport(start + fc::Vector3(0, 0, static_cast<float>(k % 8) * 30.0f));
        Step(10);
        for (fc::GameObject* car : fc::GameObject::FindGameObjectsWithTag(Tags::tagcar)) {
            ++seen;
            EXPECT_EQ(car->name(), Names::TrafficCar);
            EXPECT_GT(fc::Vector3::Distance(car->transform().position(), spawner->transform().position()),
                      fc::Camera::main()->farClipPlane)
                << "made in sight";
        }
    }
    ASSERT_GT(seen, 0) << "no traffic";
    // They drive, on the carriageway.
    fc::GameObject* car = fc::GameObject::FindGameObjectsWithTag(Tags::tagcar).front();
    const fc::Ref<fc::GameObject> watched = car;
    const fc::Vector3 before = car->transform().position();
    StepSeconds(2.0f);
    if (watched) {
        EXPECT_GT(fc::Vector3::Distance(watched->transform().position(), before), 2.0f);
        fc::NavMeshHit hit;
        EXPECT_TRUE(fc::NavMesh::SamplePosition(watched->transform().position(), hit, 1.0f,
                                                fc::AreaMask(fc::NavArea::Road), "Car"));
    }
    // Left far behind, they are gone within a sweep.
    spawner->maxaicars = 0;
    Teleport({-400, 1, -400});
    StepSeconds(3.0f);
    for (fc::GameObject* c : fc::GameObject::FindGameObjectsWithTag(Tags::tagcar))
        EXPECT_LE(fc::Vector3::Distance(c->transform().position(), spawner->transform().position()),
                  Res_Car::kSweepRange + 5.0f);
}

TEST_F(Town, WalkersGoFromNodeToNode) {
    const auto walkers = fc::FindObjectsOfType<AI>();
    ASSERT_FALSE(walkers.empty());
    std::vector<fc::Vector3> before;
    for (const AI* w : walkers) before.push_back(w->transform().position());
    StepSeconds(10.0f);
    int moved = 0;
    for (size_t i = 0; i < walkers.size(); ++i)
        moved += fc::Vector3::Distance(walkers[i]->transform().position(), before[i]) > 3.0f ? 1 : 0;
    EXPECT_GT(moved, static_cast<int>(walkers.size()) / 2);
}

TEST_F(Town, DrivingIntoTheLakeEndsTheGame) {
    fc::GameObject* water = fc::GameObject::Find(Names::Water);
    ASSERT_NE(water, nullptr);
    const auto* surface = water->GetComponent<fc::BoxCollider>();
    ASSERT_NE(surface, nullptr);
    // On the land 20 m short of the lake's near edge, facing it, the throttle down: the engine drives in.
    const float edge = water->transform().position().x - surface->size().x * 0.5f;
    const fc::Vector3 start{edge - 20.0f, 0.3f, water->transform().position().z};
    Teleport(start);
    auto* body = control->car_transform->GetComponent<fc::Rigidbody>();
    body->setRotation(fc::Quaternion::Euler(0, 90, 0));
    control->car_transform->setRotation(fc::Quaternion::Euler(0, 90, 0));
    control->TUTOR = false;  // the first tutorial page would pause the game at the first move
    Step();
    fc::Input::SetAxis("Vertical", 1, "test");
    for (int frame = 0; frame < 60 * 20 && !control->end_menu->activeSelf(); ++frame) Step();
    fc::Input::SetAxis("Vertical", 0, "test");
    EXPECT_TRUE(control->end_menu->activeSelf());
    EXPECT_TRUE(control->Pause);
    EXPECT_LT(control->car_transform->GetComponent<Damage_car>()->health, 0);
    EXPECT_GT(control->car_transform->position().x, edge - 4.0f) << "it drove there";
}

}  // namespace
}  // namespace firecity
