/*
 * Exercises a pedestrian's whole life: the spawner answers a trigger point by filling a free slot
 * and making a walker, which then walks, dies or strays off and gives the slot back. The fixture
 * registers small models and effects under the resource paths the game code loads, so a test reads
 * the outcome from names, tags and components. Trigger handlers are mostly called by hand, and the
 * world is then stepped so that starts, updates and destruction take effect. The slot table `man`
 * and the score are shared by everything in a test, so looping tests reset what the last case left
 * behind.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/city/ai_man.h"
#include "game/city/death_man.h"
#include "game/city/point.h"
#include "game/city/res_man.h"
#include "game/city/run_for_peoples.h"
#include "game/combat/material_changer.h"
#include "game/combat/player.h"
#include "game/flow/object_names.h"
#include "tests/game/city/city_fixture.h"

namespace firecity::test {
namespace {

using fc::Vector3;

// Which of the sixteen models a pedestrian was made from.
class ModelNumber : public fc::Component {
public:
    // Stays 0 until BuildPedestrian sets it; the models count from 1, so a nonzero value tells
    // which resource path was loaded.
    int n = 0;
};

// A pedestrian as the game builds one, small: the death before the health.
void BuildPedestrian(fc::GameObject& root, int n, bool deathFirst = true) {
    root.AddComponent<ModelNumber>()->n = n;
    auto* cc = root.AddComponent<fc::CharacterController>();
    cc->radius = 0.3f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f, 0};
    // Wider than the controller, 0.6 against 0.3, around the same centre, so it reaches past the
    // body sideways.
    auto* trigger = root.AddComponent<fc::SphereCollider>();
    trigger->isTrigger = true;
    trigger->setRadius(0.6f);
    trigger->setCenter({0, 0.9f, 0});
    auto* animator = root.AddComponent<fc::Animator>();
    animator->AddParameter(Ai_Man::kSpeed, fc::AnimatorControllerParameterType::Float);
    auto* ai = root.AddComponent<Ai_Man>();
    fc::GameObject* body = fc::GameObject::Create("body");
    body->transform().SetParent(&root.transform(), false);
    // The material is named by model number and sits on a child, so code that wants the
    // pedestrian's skin has to search below the root.
    body->AddComponent<fc::SkinnedMeshRenderer>(fc::Material::Create("shirt" + std::to_string(n), {1, 0, 0, 1}));
    Death_man* death = nullptr;
    // The order in which the two are added decides which updates first in a frame, and with it
    // whether a negative health is seen before it is reset.
    if (deathFirst) death = root.AddComponent<Death_man>();
    root.AddComponent<Player>()->isBot = true;
    if (!deathFirst) death = root.AddComponent<Death_man>();
    death->ai_Man = ai;
    death->man = &root;
    // Even models are women and odd ones men, so model 4 leaves a woman's blood and model 7 a
    // man's.
    death->woman = n % 2 == 0;
    death->BotRagDoll = fc::Resources::Load(Assets::ManRagdoll);
}

class Pedestrians : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // The starting score is the baseline for penalties: one costing five shows as 95.
        control = MakeWith<HandsOffControl>("Control");
        control->score = 100;
        // The box is 1 high and centred at -0.5, so its top is at y = 0, the height the walkers
        // stand at. It reaches 200 units each way, well past the 41 that the farthest walker is
        // moved to.
        Touching("ground", {0, -0.5f, 0}).gameObject().GetComponent<fc::BoxCollider>()->setSize({400, 1, 400});
        RegisterMarker(Assets::BloodMan, "blood_man");
        RegisterMarker(Assets::BloodWoman, "blood_woman");
        fc::Resources::Register(Assets::ManRagdoll, [](fc::GameObject& root) {
            root.setTag("ragdoll");
            // Plain white at first, so a ragdoll found wearing the pedestrian's material can only
            // have been given it on death.
            auto* skin = root.AddComponent<fc::SkinnedMeshRenderer>(fc::Material::Create("plain", {1, 1, 1, 1}));
            root.AddComponent<MaterialChanger>()->meshObj = skin;
        });
        // The number is captured by value because the builder runs long after the loop has ended.
        for (int n = 1; n <= Assets::kManModels; ++n)
            fc::Resources::Register(Res_Man::ModelPath(n), [n](fc::GameObject& root) { BuildPedestrian(root, n); });
        spawner = MakeWith<Res_Man>("res_man");
        // Three slots, all free: 0 marks a free slot and 1 a taken one.
        spawner->man.assign(3, 0);
        Step();  // the spawner starts
    }
    fc::Collider& SpawnPoint(Vector3 at) { return Touching(Names::PointMan, at, true); }
    // The pedestrians alive, not those on their way out at the end of the frame.
    static std::vector<fc::GameObject*> All() {
        std::vector<fc::GameObject*> out;
        for (fc::GameObject* go : fc::World::Get().ObjectsNamed(Names::AiMan))
            if (!go->destroyRequested()) out.push_back(go);
        return out;
    }
    std::vector<fc::GameObject*> Tagged(const char* tag) const { return fc::GameObject::FindGameObjectsWithTag(tag); }
    // A pedestrian made by the spawner at a far point, started.
    fc::GameObject* OneWalker(Vector3 at = {20, 0, 0}) {
        // Needs a free slot and a point more than 10 units from the spawner; otherwise nothing new
        // is made, and with no other pedestrian about the result is null. Looping tests remove the
        // previous walker first, so the last one listed is the new one.
        spawner->OnTriggerEnter(SpawnPoint(at));
        Step();
        const auto all = All();
        return all.empty() ? nullptr : all.back();
    }
    // Draws (and throws away) from the pedestrians' sequence until its next
    // float draw in [0, 10] cuts to `want`.
    void NextTenthIs(int want) {
        fc::RandomStream& draws = spawner->Draws();
        for (int guard = 0; guard < 10000; ++guard) {
            // Peeks on a copy, so the real sequence stops just before the wanted draw and the code
            // under test receives it. A draw of 5.7, for instance, cuts to 5 and matches a `want`
            // of 5.
            fc::RandomStream ahead = draws;
            if (static_cast<int>(ahead.Range(0.0f, 10.0f)) == want) return;
            draws.Range(0.0f, 10.0f);
        }
        // FAIL returns from this function only, which is why it has to be void; the calling test
        // is marked failed but runs on.
        FAIL() << "no draw of " << want;
    }

    // Both pointers only borrow components that live in the world, so a test that restarts the
    // world must make its control again.
    HandsOffControl* control = nullptr;
    Res_Man* spawner = nullptr;
};

TEST_F(Pedestrians, APointStrictlyBeyondTenUnitsGetsOnePedestrianNamedAndPlacedNearIt) {
    struct Case {
        const char* name;
        float distance;
        bool spawns;
    };
    const Case cases[] = {
        {"point_man", 10.0f, false},  // exactly the limit: too close
        {"point_man", 4.0f, false},
        {"point_man", 10.05f, true},
        {"point_car", 30.0f, false},  // not a pedestrian point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.distance);
        // Destruction takes effect with the step that follows, and the table is then reset so that
        // each case can expect slot 0.
        for (fc::GameObject* w : All()) fc::World::Get().Destroy(w);
        Step();
        spawner->man.assign(3, 0);
        const Vector3 at{c.distance, 0, 0};
        spawner->OnTriggerEnter(Touching(c.name, at, true));
        // Read before any step, so the position is still the one the spawner chose and not one the
        // walker has moved to.
        const auto made = All();
        ASSERT_EQ(made.size(), c.spawns ? 1u : 0u);
        if (!c.spawns) continue;
        EXPECT_EQ(spawner->man, (std::vector<int>{1, 0, 0}));
        const Vector3 p = made[0]->transform().position();
        // The spawner may shift a walker by up to 1 unit in x and in z but keeps the point's
        // height. For the point at 10.05, x may come out anywhere from 9.05 to 11.05.
        EXPECT_LE(std::abs(p.x - at.x), 1.0f);
        EXPECT_LE(std::abs(p.z - at.z), 1.0f);
        EXPECT_FLOAT_EQ(p.y, at.y);
        // Only the turn about the vertical is left free; a tilt in x or z would have the walker
        // leaning.
        const Vector3 e = made[0]->transform().eulerAngles();
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
        auto* ai = made[0]->GetComponent<Ai_Man>();
        EXPECT_EQ(ai->res_Man.get(), spawner);
        EXPECT_EQ(ai->i, 0);
    }
}

TEST_F(Pedestrians, TheLowestFreeSlotIsTakenAndAFullOrEmptyTableSpawnsNoOne) {
    // The only free slot is the middle one, so a spawner that always took the first, or appended,
    // would be caught.
    spawner->man = {1, 0, 1};
    spawner->OnTriggerEnter(SpawnPoint({20, 0, 0}));
    ASSERT_EQ(All().size(), 1u);
    EXPECT_EQ(All()[0]->GetComponent<Ai_Man>()->i, 1);
    EXPECT_EQ(spawner->man, (std::vector<int>{1, 1, 1}));
    spawner->OnTriggerEnter(SpawnPoint({-20, 0, 0}));  // full
    EXPECT_EQ(All().size(), 1u);

    // With an empty table there is no slot to index, so twenty entries must leave just the one
    // walker from before.
    spawner->man.clear();  // a spawner with no slots at all
    for (int k = 0; k < 20; ++k) spawner->OnTriggerEnter(SpawnPoint({30, 0, static_cast<float>(k)}));
    EXPECT_EQ(All().size(), 1u);
}

TEST_F(Pedestrians, EverySixteenModelsComeUpAndNoOther) {
    spawner->man.assign(1, 0);
    std::set<int> seen;
    // If the sixteen models are equally likely, the chance of missing a given one in 400 draws is
    // (15/16)^400, about 6 in a million million.
    for (int k = 0; k < 400; ++k) {
        spawner->OnTriggerEnter(SpawnPoint({20, 0, 0}));
        for (fc::GameObject* w : All()) {
            seen.insert(w->GetComponent<ModelNumber>()->n);
            w->setName("counted");
            fc::World::Get().Destroy(w);
        }
        // The single slot has to be freed by hand, or the next entry would find the table full.
        spawner->man.assign(1, 0);
        Step();
    }
    EXPECT_EQ(seen.size(), 16u);
    // The set is sorted and holds sixteen distinct numbers, so a first of 1 and a last of 16 leave
    // room for no other values.
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 16);
}

TEST_F(Pedestrians, HealthBelowZeroKillsButZeroDoesNot) {
    struct Case {
        int health;
        bool dies;
    };
    for (const Case c : {Case{0, false}, Case{-1, true}, Case{5, false}, Case{-300, true}}) {
        SCOPED_TRACE(c.health);
        fc::GameObject* walker = OneWalker();
        ASSERT_NE(walker, nullptr);
        // The Ref turns false once the object is destroyed, while the raw pointer would dangle;
        // past the step, `walker` is used only if `alive` holds.
        fc::Ref<fc::GameObject> alive = walker;
        walker->GetComponent<Player>()->health = c.health;
        Step();
        EXPECT_EQ(!alive, c.dies);
        EXPECT_EQ(spawner->Alive(), c.dies ? 0 : 1);
        if (alive) fc::World::Get().Destroy(walker);
        spawner->man.assign(3, 0);
        Step();
    }
}

TEST_F(Pedestrians, TheDeathTestRunsBeforeTheHealthIsResetToZero) {
    // Built as the game builds it, a shot pedestrian dies in the frame after the hit.
    fc::GameObject* walker = OneWalker();
    fc::Ref<fc::GameObject> alive = walker;
    walker->GetComponent<Player>()->health = -20;
    Step();
    EXPECT_FALSE(alive);
    EXPECT_EQ(Tagged("ragdoll").size(), 1u);
    EXPECT_FALSE(log().Contains("added after its Player"));

    // Built the other way round, its Player resets the health first and the death is missed: said in the log.
    fc::Resources::Register(Res_Man::ModelPath(1), [](fc::GameObject& root) { BuildPedestrian(root, 1, false); });
    // Made directly from model 1 rather than by the spawner, whose random choice might pick a
    // model still built in the usual order.
    fc::GameObject* late = fc::Resources::Load(Res_Man::ModelPath(1)).Instantiate({30, 0, 0}, {});
    Step();
    EXPECT_TRUE(log().Contains("added after its Player"));
    late->GetComponent<Player>()->health = -20;
    // In this one frame the Player turns -20 into 0 first, and the death test then sees 0, which
    // does not kill.
    Step();
    EXPECT_FALSE(late->GetComponent<Death_man>()->dead());
    EXPECT_EQ(late->GetComponent<Player>()->health, 0);
}

TEST_F(Pedestrians, WhatTouchesItDecidesTheDeathAndThePenalty) {
    struct Case {
        const char* what;
        const char* name;
        const char* tag;
        bool onBody;  // the collider is on a child of a body named and tagged so
        bool trigger;
        bool dies;
        int score;
    };
    const Case cases[] = {
        {"traffic car", "Car_player1", "tagcar", false, false, true, 100},
        {"traffic car's part", "Car_player1", "tagcar", true, false, true, 100},
        {"gunfire", "bullet", "collider", false, false, true, 100},
        {"the player's vehicle", "Car_player", "car", false, false, true, 95},
        {"the player's vehicle's hull", "Car_player", "car", true, false, true, 95},
        {"a spawner's sphere riding on the player's vehicle", "Car_player", "car", true, true, false, 100},
        {"a spawn point", "point_man", "Untagged", false, true, false, 100},
        {"another pedestrian", "ai_man", "Untagged", false, false, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->score = 100;
        fc::GameObject* walker = OneWalker();
        ASSERT_NE(walker, nullptr);
        fc::Ref<fc::GameObject> alive = walker;
        fc::GameObject* toucher = Make(c.name);
        toucher->setTag(c.tag);
        fc::Collider* collider = toucher->AddComponent<fc::BoxCollider>();
        collider->isTrigger = c.trigger;
        if (c.onBody) {
            // The collider's own object loses its name and tag, which move to a parent with a
            // rigidbody. The toucher can then be recognised only through the body it belongs to.
            toucher->setName("wheel_arch");
            toucher->setTag("Untagged");
            fc::GameObject* root = Make(c.name);
            root->setTag(c.tag);
            root->AddComponent<fc::Rigidbody>()->setIsKinematic(true);
            toucher->transform().SetParent(&root->transform(), false);
        }
        Step();
        auto* death = walker->GetComponent<Death_man>();
        death->OnTriggerEnter(*collider);
        death->OnTriggerEnter(*collider);  // a second contact in the same step changes nothing
        Step();
        EXPECT_EQ(!alive, c.dies);
        // A death by the player's vehicle costs five once: 95 after both contacts, not 90.
        EXPECT_EQ(control->score, c.score);
        EXPECT_EQ(Tagged("ragdoll").size(), c.dies ? 1u : 0u);
        // Ragdolls are counted over the whole world, so one left here would spoil the next case's
        // count.
        for (fc::GameObject* go : Tagged("ragdoll")) fc::World::Get().Destroy(go);
        for (fc::GameObject* go : All()) fc::World::Get().Destroy(go);
        spawner->man.assign(3, 0);
        Step();
    }
}

TEST_F(Pedestrians, DyingLeavesBloodAndARagdollInItsSkinAndFreesTheSlot) {
    // Leaves only slot 1 free, so the walker must take it and the table must read the same again
    // after the death.
    spawner->man = {1, 0, 1};
    fc::GameObject* walker = OneWalker({25, 0, 5});
    ASSERT_NE(walker, nullptr);
    // Position, sex and material are copied now because the walker no longer exists after the step
    // below.
    const Vector3 at = walker->transform().position();
    const bool woman = walker->GetComponent<Death_man>()->woman;
    const fc::MaterialPtr skin = walker->GetComponentInChildren<fc::SkinnedMeshRenderer>()->sharedMaterial();
    walker->GetComponent<Death_man>()->Die();
    // Checked before the step: the slot is free as soon as Die returns, not when the object goes
    // at the end of the frame.
    EXPECT_EQ(spawner->man, (std::vector<int>{1, 0, 1}));
    Step();
    EXPECT_TRUE(All().empty());

    const auto blood = Tagged(woman ? "blood_woman" : "blood_man");
    ASSERT_EQ(blood.size(), 1u);
    EXPECT_TRUE(Tagged(woman ? "blood_man" : "blood_woman").empty());
    EXPECT_NEAR((blood[0]->transform().position() - (at + Vector3{0, 0.8f, 0})).magnitude(), 0.0f, 1e-4f);

    const auto ragdolls = Tagged("ragdoll");
    ASSERT_EQ(ragdolls.size(), 1u);
    EXPECT_NEAR((ragdolls[0]->transform().position() - at).magnitude(), 0.0f, 1e-4f);
    const Vector3 e = ragdolls[0]->transform().eulerAngles();
    // Angles read back from 0 to 360, so a tilt of -5 appears as 355; subtracting 360 brings it
    // back to -5 for the comparison. The limit of 5.01 leaves room for rounding.
    auto signedAngle = [](float a) { return a > 180.0f ? a - 360.0f : a; };
    EXPECT_LE(std::abs(signedAngle(e.x)), 5.01f);
    EXPECT_LE(std::abs(signedAngle(e.z)), 5.01f);
    EXPECT_NEAR(e.y, 180.0f, 0.5f);
    EXPECT_EQ(ragdolls[0]->GetComponent<fc::SkinnedMeshRenderer>()->sharedMaterial(), skin);
}

TEST_F(Pedestrians, AWalkerHeadsForAFarPointOneTimeInTenAndIgnoresOthersOnTheWay) {
    fc::GameObject* walker = OneWalker({20, 0, 0});
    auto* ai = walker->GetComponent<Ai_Man>();
    const Vector3 here = walker->transform().position();

    // Within targetDistance + 1 (3 units): never, whatever the draw.
    fc::Collider& near = SpawnPoint(here + Vector3{3.0f, 0, 0});
    // At one chance in ten, fifty tries would all miss by luck only about once in 200 runs, so a
    // walker still not moving shows that the distance rules it out.
    for (int k = 0; k < 50; ++k) ai->OnTriggerEnter(near);
    EXPECT_FALSE(ai->move);

    // Farther: only when the draw cuts to 5.
    fc::Collider& far = SpawnPoint(here + Vector3{0, 0.5f, 8});
    NextTenthIs(4);
    ai->OnTriggerEnter(far);
    EXPECT_FALSE(ai->move);
    NextTenthIs(5);
    ai->OnTriggerEnter(far);
    ASSERT_TRUE(ai->move);
    EXPECT_NEAR(ai->target.x, here.x, 1e-4f);
    EXPECT_NEAR(ai->target.y, here.y, 1e-4f);  // its own height, not the point's
    EXPECT_NEAR(ai->target.z, here.z + 8, 1e-4f);

    // Heading there, other points do not turn it.
    fc::Collider& other = SpawnPoint(here + Vector3{-9, 0, 0});
    // The draw is made favourable on purpose, so that only already being on the way can keep the
    // target unchanged.
    NextTenthIs(5);
    ai->OnTriggerEnter(other);
    EXPECT_NEAR(ai->target.z, here.z + 8, 1e-4f);
}

TEST_F(Pedestrians, WalksStraightOnOrToItsTargetSlowingNearItAndStoppingThere) {
    fc::GameObject* walker = OneWalker({20, 0, 0});
    auto* ai = walker->GetComponent<Ai_Man>();
    auto* animator = walker->GetComponent<fc::Animator>();
    EXPECT_GE(ai->speedMove, 0.02f);
    EXPECT_LE(ai->speedMove, 0.05f);
    Step(5);  // settles onto the ground

    // Straight on along its facing, speedMove per frame.
    const Vector3 start = walker->transform().position();
    const Vector3 facing = walker->transform().forward();
    Step(30);
    const Vector3 gone = walker->transform().position() - start;
    EXPECT_NEAR(gone.magnitude(), 30 * ai->speedMove, 0.05f);
    EXPECT_GT(fc::Vector3::Dot(gone.normalized(), facing), 0.99f);
    EXPECT_FLOAT_EQ(animator->GetFloat(Ai_Man::kSpeed), 0.2f);

    // To a target 6 units off to one side: it turns, slows within 3, stops within 2.
    const Vector3 here = walker->transform().position();
    // Set directly, which skips the distance check and the one-in-ten draw of a real point.
    ai->target = here + Vector3{6, 0, 0};
    ai->move = true;
    Step(1);
    // A single step is enough to face the target: the turn is immediate, not gradual.
    EXPECT_GT(walker->transform().forward().x, 0.99f);
    bool slowed = false;
    // Even the slowest walker fits in: from 6 to 3 units at 0.02 takes 150 frames, and from 3 to 2
    // at 0.01 another 100. The 600 only keeps a walker that never arrives from hanging the test.
    for (int k = 0; k < 600 && ai->move; ++k) {
        Step(1);
        if (ai->move && fc::Vector3::Distance(walker->transform().position(), ai->target) < 3.0f)
            slowed = slowed || ai->speedMove == 0.01f;
    }
    EXPECT_TRUE(slowed);
    EXPECT_FALSE(ai->move);
    EXPECT_FLOAT_EQ(animator->GetFloat(Ai_Man::kSpeed), 0.0f);
    EXPECT_LT(fc::Vector3::Distance(walker->transform().position(), ai->target), 2.0f);
}

TEST_F(Pedestrians, OutOfSightAndFarAWalkerStepsEveryFourthFrameAsFarAsFourSteps) {
    // The camera at the spawner looks along +x; walkers at 25 m ahead (seen), behind (not
    // seen) and 5 m behind (near): all walk along z, away from nothing in their way.
    fc::GameObject* eye = fc::GameObject::Create("eye");
    eye->setTag("MainCamera");
    eye->AddComponent<fc::Camera>();
    eye->transform().SetPositionAndRotation({0, 1.5f, 0}, fc::Quaternion::LookRotation({1, 0, 0}));
    struct Seat {
        const char* name;
        Vector3 at;
        bool seen;
    };
    const Seat seats[] = {
        {"ahead, in view", {25, 0, 0}, true}, {"behind, far", {-25, 0, 0}, false}, {"behind, near", {-5, 0, 0}, true}};
    for (const Seat& seat : seats) {
        SCOPED_TRACE(seat.name);
        fc::GameObject* walker = OneWalker();
        ASSERT_NE(walker, nullptr);
        auto* ai = walker->GetComponent<Ai_Man>();
        walker->transform().SetPositionAndRotation(seat.at, fc::Quaternion::LookRotation({0, 0, 1}));
        // Switched off so that no kerb check turns the walker away from z, the axis that is
        // measured.
        ai->keepToKerb = false;
        Step(5);  // settles onto the ground
        EXPECT_EQ(ai->InSight(), seat.seen);
        // Set after the walker has started, since starting gives it a speed of its own.
        ai->speedMove = 0.04f;
        std::vector<float> along;
        for (int k = 0; k <= 12; ++k) {
            Step();
            along.push_back(walker->transform().position().z);
        }
        int moves = 0;
        // Thirteen samples give twelve gaps. Any twelve frames in a row hold exactly three fourth
        // frames, so the count does not depend on where in its cycle the walker was.
        for (size_t k = 1; k < along.size(); ++k) moves += along[k] - along[k - 1] > 1e-4f ? 1 : 0;
        // Every frame in sight; else every fourth, as far as the frames' steps together.
        EXPECT_EQ(moves, seat.seen ? 12 : 3);
        // Both ways cover 0.48 units: twelve steps of 0.04, or three of 0.16.
        EXPECT_NEAR(along.back() - along.front(), 12 * 0.04f, 1e-3f);
        // The walker is destroyed by hand rather than by dying or straying, so its slot is given
        // back explicitly.
        ai->FreeSlot();
        fc::Destroy(walker);
        Step();
    }
}

TEST_F(Pedestrians, KeepsToThePavementAndTurnsAlongAWallUnlessToldNotTo) {
    // A pavement 0.15 high, 4 wide and 30 long beside a wall, the road below it.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keeping to the kerb" : "free");
        RestartWorld();
        control = MakeWith<HandsOffControl>("Control");
        Touching("ground", {0, -0.5f, 0}).gameObject().GetComponent<fc::BoxCollider>()->setSize({400, 1, 400});
        // Top at 0.15 and edges at z = -2 and 2. The wall's near face is at z = 2 as well, so the
        // pavement has the wall on one side and the drop to the road on the other.
        Touching("pavement", {0, 0.075f, 0}).gameObject().GetComponent<fc::BoxCollider>()->setSize({30, 0.15f, 4});
        Touching("wall", {0, 2, 2.5f}).gameObject().GetComponent<fc::BoxCollider>()->setSize({30, 4, 1});
        // A yaw of 160 points mostly towards -z and slightly towards +x, so the walker meets the
        // kerb at a slant. At 0.04 a frame it gets there after about 53 frames, well before the
        // turn at frame 100.
        fc::GameObject* walker =
            fc::Resources::Load(Res_Man::ModelPath(1)).Instantiate({0, 0.15f, 0}, fc::Quaternion::Euler(0, 160, 0));
        auto* ai = walker->GetComponent<Ai_Man>();
        ai->keepToKerb = keep;
        Step();
        ai->speedMove = 0.04f;
        float lowest = 1, farthest = 0;
        for (int k = 0; k < 300; ++k) {
            Step();
            const Vector3 p = walker->transform().position();
            lowest = std::min(lowest, p.y);
            farthest = std::max(farthest, std::abs(p.x));
            if (k == 100) walker->transform().setRotation(fc::Quaternion::identity());  // now into the wall
        }
        if (keep) {
            // The limit lies between the pavement's 0.15 and the road's 0, so small settling
            // passes but a step down does not.
            EXPECT_GT(lowest, 0.1f);    // never stepped down into the road
            EXPECT_GT(farthest, 3.0f);  // but walked on, along the pavement
        } else {
            EXPECT_LT(lowest, 0.05f);
        }
    }
}

TEST_F(Pedestrians, OneWhoWandersFortyUnitsOffIsRemovedAndItsSlotFreed) {
    fc::GameObject* walker = OneWalker({20, 0, 0});
    fc::Ref<fc::GameObject> alive = walker;
    EXPECT_EQ(spawner->Alive(), 1);
    // One step adds at most 0.05, so from 39.5 the walker is still short of 40 when it is checked.
    walker->transform().setPosition({39.5f, 0, 0});
    Step();
    EXPECT_TRUE(alive);
    walker->transform().setPosition({41, 0, 0});
    Step(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(spawner->Alive(), 0);
}

TEST_F(Pedestrians, APointHidesItsMarkerAndARunnerKeepsRunning) {
    fc::GameObject* marker = Make(Names::PointMan);
    auto* look = marker->AddComponent<fc::MeshRenderer>();
    marker->AddComponent<Point>();
    // The marker stays visible until the component has started, which takes the step below.
    EXPECT_TRUE(look->enabled());
    Step();
    EXPECT_FALSE(look->enabled());

    fc::GameObject* runner = Make("runner");
    auto* animator = runner->AddComponent<fc::Animator>();
    // A second state is there so that ending up in the running one means something.
    animator->AddState("Idle");
    animator->AddState(RunForPeoples::kRun);
    runner->AddComponent<RunForPeoples>();
    Step(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("MoveMove"));
}

}  // namespace
}  // namespace firecity::test
