// The sixteen pedestrian models as the game ships them: each whole (walker,
// death before health, controller, trigger, animator, shirt), each its own
// look, some women, and legs that swing only while "Speed_f" says it walks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "content/names.h"
#include "content/scenes.h"
#include "engine/anim/animator.h"
#include "engine/kits/ragdoll.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/prefab.h"
#include "game/city/ai_man.h"
#include "game/city/death_man.h"
#include "game/combat/material_changer.h"
#include "game/combat/player.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

// Makes the prefabs loadable by path through RegisterScenes and gives the walkers a floor to stand
// on.
class PedestrianModels : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content::RegisterScenes();
        fc::GameObject* ground = Make("ground");
        // The box is 1 m thick and centred at -0.5, so its top face lies at y = 0, the height at
        // which most walkers here are spawned.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<fc::BoxCollider>()->setSize({200, 1, 200});
    }
    void TearDown() override {
        fc::Camera::SetRenderHandler(nullptr);  // back to headless for the tests after
        WorldFixture::TearDown();
    }
    // Models are numbered from 1. A number without a prefab gives null rather than a failure, so a
    // test that walks through the numbers has to check the result.
    static fc::GameObject* Spawn(int n, fc::Vector3 at) {
        const fc::Prefab prefab = fc::Resources::Load(Assets::Man + std::to_string(n));
        return prefab ? prefab.Instantiate(at, fc::Quaternion::identity()) : nullptr;
    }
};

TEST_F(PedestrianModels, SixteenWholeFiguresEachItsOwnLook) {
    std::set<std::tuple<float, float, float>> shirts;
    int women = 0;
    for (int n = 1; n <= Assets::kManModels; ++n) {
        SCOPED_TRACE(n);
        // Figures stand 3 m apart so that they don't touch: model 1 at x = 3, model 16 at x = 48,
        // still well inside the ground, which reaches to x = 100.
        fc::GameObject* man = Spawn(n, {static_cast<float>(n) * 3.0f, 0, 0});
        ASSERT_NE(man, nullptr);
        ASSERT_NE(man->GetComponent<Ai_Man>(), nullptr);
        ASSERT_NE(man->GetComponent<fc::CharacterController>(), nullptr);
        const auto* death = man->GetComponent<Death_man>();
        const auto* health = man->GetComponent<Player>();
        ASSERT_NE(death, nullptr);
        ASSERT_NE(health, nullptr);
        // A lower instance id is taken to mean the component that was made earlier, so the order
        // in which the model adds the two matters.
        EXPECT_LT(death->GetInstanceID(), health->GetInstanceID());  // the death test runs first
        EXPECT_TRUE(health->isBot);
        EXPECT_TRUE(death->BotRagDoll);
        EXPECT_EQ(death->man.get(), man);
        bool trigger = false;
        // One trigger among the colliders is enough; the others may be solid.
        for (const fc::Collider* c : man->GetComponents<fc::Collider>()) trigger = trigger || c->isTrigger;
        EXPECT_TRUE(trigger);
        const auto* animator = man->GetComponent<fc::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_FLOAT_EQ(animator->GetFloat(Ai_Man::kSpeed), 0.0f);
        const auto* shirt = man->GetComponentInChildren<fc::SkinnedMeshRenderer>();
        ASSERT_NE(shirt, nullptr);
        const fc::Color c = shirt->sharedMaterial()->color;
        shirts.insert({c.r, c.g, c.b});
        women += death->woman ? 1 : 0;
    }
    // The set keeps equal colours once, so sixteen entries mean that no two models share a shirt
    // colour. Alpha is left out of the comparison.
    EXPECT_EQ(shirts.size(), 16u);
    // Both bounds matter: at most 12 women among 16 models leaves at least 4 men.
    EXPECT_GE(women, 4);
    EXPECT_LE(women, 12);
    for (const char* path : {Assets::BloodMan, Assets::BloodWoman, Assets::ManRagdoll})
        EXPECT_TRUE(fc::Resources::Load(path)) << path;
}

// Runs one walker through three states in turn: nothing drawn, drawn while walking, and drawn
// while standing. The same leg is measured in each.
TEST_F(PedestrianModels, LegsSwingWhileSpeedSaysItWalksAndHangStillOtherwise) {
    fc::GameObject* man = Spawn(5, {0, 0, 0});
    auto* ai = man->GetComponent<Ai_Man>();
    Step();
    const fc::Transform* leg = nullptr;
    for (const fc::Transform* t : man->GetComponentsInChildren<fc::Transform>())
        if (t->gameObject().name() == "leg_l") leg = t;
    ASSERT_NE(leg, nullptr);
    // Euler angles are read as 0 to 360, so a leg swung 20 degrees back shows as 340. Folding the
    // upper half gives 360 - 340 = 20, the same size as a swing forward.
    auto swing = [&] {
        const float x = leg->localEulerAngles().x;
        return x > 180.0f ? 360.0f - x : x;
    };
    float widest = 0;
    for (int k = 0; k < 30; ++k) {
        Step();
        widest = std::max(widest, swing());
    }
    EXPECT_EQ(widest, 0.0f);  // headless: nothing draws, nothing is posed

    // An empty handler is enough to count as drawing. The value of widest carries over, but it was
    // 0 until now, so whatever it reaches below comes from these frames.
    fc::Camera::SetRenderHandler([](fc::Camera&) {});  // a window draws from now on
    for (int k = 0; k < 60; ++k) {
        Step();
        widest = std::max(widest, swing());
    }
    EXPECT_GT(widest, 15.0f);  // walking: "Speed_f" is 0.2

    // The walker is switched off before the parameter is written, so that its own update can't put
    // a walking speed back over the 0.
    ai->setEnabled(false);  // stands; "Speed_f" drops to 0
    man->GetComponent<fc::Animator>()->SetFloat(Ai_Man::kSpeed, 0.0f);
    Step(2);
    EXPECT_LT(swing(), 0.01f);
}

// Counts the spawn points its object meets.
class PointEars : public fc::Component {
public:
    int points = 0;
    // The comparison adds 1 for a spawn point and 0 for everything else, so other colliders the
    // walker touches don't disturb the count.
    void OnTriggerEnter(fc::Collider& other) override { points += other.gameObject().name() == Names::PointMan; }
};

TEST_F(PedestrianModels, AWalkerMeetsASpawnPointOnceOnItsWayPast) {
    // Whether it heads for the point is drawn at each meeting: two meetings would double its chance.
    fc::GameObject* point = Make(Names::PointMan);
    point->setLayer(MarkerLayers::ManPoints);
    point->transform().setPosition({0, 0.5f, 2.0f});
    auto* marker = point->AddComponent<fc::SphereCollider>();
    marker->isTrigger = true;
    // Centred at z = 2, the sphere reaches from z = 1.5 to 2.5, right across the path of a walker
    // that starts at z = 0.
    marker->setRadius(0.5f);
    fc::GameObject* man = Spawn(1, {0, 0, 0});
    auto* ears = man->AddComponent<PointEars>();
    auto* ai = man->GetComponent<Ai_Man>();
    Step();
    ai->speedMove = 0.05f;
    // Ends at z = 4, well past the sphere's far edge, so a second meeting on the way out would be
    // counted too. The limit of 120 steps keeps a walker that stalls from hanging the test.
    for (int k = 0; k < 120 && man->transform().position().z < 4.0f; ++k) Step();
    EXPECT_GT(man->transform().position().z, 3.0f);  // walked on through it
    EXPECT_EQ(ears->points, 1);
}

TEST_F(PedestrianModels, AVehicleWhoseSideIsAboveTheKerbStillKnocksThemDown) {
    // A vehicle's solid side from `bottom` up to 1.5 m drives into a pedestrian on the pavement.
    for (const float bottom : {0.2f, 0.5f, 0.9f}) {
        SCOPED_TRACE("side from " + std::to_string(bottom) + " m");
        // Each height starts in a fresh world, without the car and pedestrian of the round before.
        // The scenes are registered again and a new road is laid in it.
        RestartWorld();
        content::RegisterScenes();
        Make("road")->AddComponent<fc::BoxCollider>()->setSize({200, 0.1f, 200});
        fc::GameObject* pavement = Make("pavement");
        // The road's top is at 0.05. The pavement is 0.15 thick around y = 0.125, so it spans 0.05
        // to 0.2, and the pedestrian is spawned on its top at 0.2.
        pavement->transform().setPosition({0, 0.125f, 0});
        pavement->AddComponent<fc::BoxCollider>()->setSize({4, 0.15f, 4});
        fc::GameObject* man = Spawn(2, {0, 0.2f, 0});
        man->GetComponent<Ai_Man>()->keepToKerb = false;
        Step(3);
        // The reference turns false once the object is destroyed, which the plain pointer can't
        // show.
        fc::Ref<fc::GameObject> alive = man;
        fc::GameObject* car = Make("car");
        car->setTag(Tags::car);
        // The height counts from the road's top at 0.05. For bottom = 0.9 the side spans 0.95 to
        // 1.55, so it starts 0.75 m above the pavement; even for 0.2 it starts at 0.25, just above
        // the kerb.
        car->transform().setPosition({-6, 0.05f + bottom, 0});
        auto* side = car->AddComponent<fc::BoxCollider>();
        side->setSize({2, 1.5f - bottom, 4});
        side->setCenter({0, (1.5f - bottom) * 0.5f, 0});
        auto* body = car->AddComponent<fc::Rigidbody>();
        body->setIsKinematic(true);
        // The car's front starts at x = -5 and gains 0.2 m a step, so it reaches the pedestrian's
        // centre after about 25 steps. All 60 steps would carry the car 12 m, right past.
        for (int k = 0; k < 60 && alive; ++k) {
            body->MovePosition(car->transform().position() + fc::Vector3{0.2f, 0, 0});
            Step();
        }
        EXPECT_FALSE(alive);
    }
}

TEST_F(PedestrianModels, ARagdollTakesTheShirtOfTheOneWhoDied) {
    fc::GameObject* man = Spawn(3, {0, 0, 0});
    Step();
    // Taken before Die(), while the walker and its renderer are still there to ask.
    const fc::MaterialPtr shirt = man->GetComponentInChildren<fc::SkinnedMeshRenderer>()->sharedMaterial();
    man->GetComponent<Death_man>()->Die();
    Step(2);
    const auto bodies = fc::FindObjectsOfType<fc::Ragdoll>();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->worn(), shirt);
    // Compares the material pointers, so each part must share the very same material, not one that
    // merely has the same colour.
    for (const fc::Ref<fc::Renderer>& part : bodies[0]->skinParts) EXPECT_EQ(part->sharedMaterial(), shirt);
    EXPECT_NE(fc::GameObject::Find(Assets::BloodWoman), nullptr);  // model 3 is a woman
}

}  // namespace
}  // namespace firecity
