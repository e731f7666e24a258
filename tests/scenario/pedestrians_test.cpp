// Pedestrians in the town as it ships: the spawner riding with the fire
// engine keeps people on the sidewalks around it, their markers hidden, and
// one the engine runs over dies, leaving blood and a ragdoll in its shirt,
// costs five points and frees its slot.
#include "content/game_scene/pedestrians.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/scenes.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/kits/ragdoll.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/city/ai_man.h"
#include "game/city/death_man.h"
#include "game/city/point.h"
#include "game/city/res_man.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"
#include "tests/scenario/game_scene_fixture.h"

namespace firecity {
namespace {

// The game scene as shipped: people are on unless a run turns them off.
class TownPedestrians : public test::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_TRUE(content::PedestriansOn());
        spawner = fc::FindObjectOfType<Res_Man>();
        ASSERT_NE(spawner, nullptr);
        for (const auto& page : control->Tutotial)
            if (page) page->SetActive(false);
    }
    static std::vector<Ai_Man*> People() { return fc::FindObjectsOfType<Ai_Man>(); }
    Res_Man* spawner = nullptr;
};

TEST_F(TownPedestrians, TheSpawnerKeepsPeopleWalkingTheSidewalksAroundTheEngine) {
    EXPECT_EQ(spawner->man.size(), 16u);
    StepSeconds(1.0f);
    const std::vector<Ai_Man*> people = People();
    EXPECT_GE(people.size(), 8u);
    EXPECT_EQ(static_cast<int>(people.size()), spawner->Alive());
    for (const Ai_Man* p : people) {
        EXPECT_EQ(p->name(), Names::AiMan);
        const float d = fc::Vector3::Distance(p->transform().position(), spawner->transform().position());
        EXPECT_GT(d, spawner->lifeDistance - 1.5f);  // made beyond 10 m, give or take the scatter
        EXPECT_LT(d, p->lifeDistance);
    }
    for (const Point* marker : fc::FindObjectsOfType<Point>())
        EXPECT_FALSE(marker->GetComponent<fc::Renderer>()->enabled());

    // They walk, and keep to the raised pavement rather than stepping into the road.
    std::vector<fc::Ref<Ai_Man>> watched(people.begin(), people.end());
    std::vector<fc::Vector3> before;
    for (const Ai_Man* p : people) before.push_back(p->transform().position());
    StepSeconds(8.0f);
    int walked = 0, onPavement = 0, still = 0;
    for (size_t i = 0; i < watched.size(); ++i) {
        if (!watched[i]) continue;
        ++still;
        const fc::Vector3 now = watched[i]->transform().position();
        walked += fc::Vector3::Distance(now, before[i]) > 3.0f ? 1 : 0;
        onPavement += now.y > 0.1f ? 1 : 0;
    }
    ASSERT_GT(still, 0);
    EXPECT_GT(walked, still / 2);
    EXPECT_EQ(onPavement, still);
}

TEST_F(TownPedestrians, OneRunOverByTheEngineLeavesBloodAndARagdollCostsFivePointsAndFreesItsSlot) {
    StepSeconds(0.5f);
    ASSERT_FALSE(People().empty());
    Ai_Man* victim = People().front();
    const int slot = victim->i;
    ASSERT_EQ(spawner->man[static_cast<size_t>(slot)], 1);
    const fc::MaterialPtr shirt = victim->GetComponentInChildren<fc::SkinnedMeshRenderer>()->sharedMaterial();
    const fc::Ref<fc::GameObject> alive = &victim->gameObject();

    // Standing still in the road ahead of the engine, which drives at it.
    control->TUTOR = false;  // the tutorial's first page would hold the game
    fc::Transform& engine = *control->car_transform;
    fc::Vector3 spot = engine.position() + engine.forward() * 14.0f;
    spot.y = 0.0f;
    victim->speedMove = 0.0f;
    victim->keepToKerb = false;
    victim->transform().setPosition(spot);
    control->score = 100;  // a penalty never takes the score below zero
    const int score = control->score;
    fc::Input::SetAxis("Vertical", 1, "test");
    for (int k = 0; k < 400 && alive; ++k) Step();
    fc::Input::SetAxis("Vertical", 0, "test");
    ASSERT_FALSE(alive) << "not run over";
    EXPECT_EQ(control->score, score - 5);
    EXPECT_TRUE(fc::GameObject::Find(Assets::BloodMan) != nullptr ||
                fc::GameObject::Find(Assets::BloodWoman) != nullptr);
    const std::vector<fc::Ragdoll*> bodies = fc::FindObjectsOfType<fc::Ragdoll>();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->worn(), shirt);
    EXPECT_LT(fc::Vector3::Distance(bodies[0]->transform().position(), spot), 1.0f);
    // The slot was freed (the spawner may have filled it again since from a new point).
    EXPECT_EQ(static_cast<int>(People().size()), spawner->Alive());

    // The body lies in the road a few seconds on, then is cleared away.
    const fc::Ref<fc::GameObject> corpse = &bodies[0]->gameObject();
    fc::Rigidbody* pelvis = bodies[0]->pelvis();
    StepSeconds(4.0f);
    ASSERT_TRUE(corpse);
    EXPECT_LT(pelvis->transform().position().y, 0.6f);
    StepSeconds(25.0f);
    EXPECT_FALSE(corpse);
}

}  // namespace
}  // namespace firecity
