#include "engine/kits/ragdoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

constexpr Color kShirt{0.8f, 0.1f, 0.1f, 1};

class RagdollTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        world().System<PhysicsWorld>();
        GameObject* ground = Make("ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->setSize({200, 1, 200});
        prefab = Prefab("limp", [](GameObject& root) { BuildRagdoll(root, RagdollShape::Humanoid(), kShirt); });
    }
    Ragdoll* Spawn(Vector3 at, Quaternion facing = Quaternion::identity()) {
        return Instantiate(prefab, at, facing)->GetComponent<Ragdoll>();
    }
    // The largest distance between a joint's anchor as the part carries it and
    // as its parent does: near zero while the body holds together.
    float WorstJointGap(const Ragdoll& r) const {
        float worst = 0;
        for (const Ref<Rigidbody>& part : r.parts) {
            const auto* joint = part->GetComponent<CharacterJoint>();
            if (joint == nullptr) continue;
            const Vector3 here = part->transform().TransformPoint(joint->anchor);
            EXPECT_TRUE(joint->isConnected()) << part->name();
            const Transform& parent = joint->connectedBody->transform();
            worst = std::max(worst, (here - parent.TransformPoint(anchorsOnParent.at(part->name()))).magnitude());
        }
        return worst;
    }
    std::map<std::string, Vector3> anchorsOnParent;
    // Notes each joint's anchor in its parent's space while the body still stands as built.
    void NoteAnchors(const Ragdoll& r) {
        for (const Ref<Rigidbody>& part : r.parts)
            if (const auto* joint = part->GetComponent<CharacterJoint>())
                anchorsOnParent[part->name()] = joint->connectedBody->transform().InverseTransformPoint(
                    part->transform().TransformPoint(joint->anchor));
    }
    Prefab prefab;
};

TEST_F(RagdollTest, FallsInOnePieceSettlesOnTheGroundAndSleeps) {
    Ragdoll* r = Spawn({3, 0.2f, -2}, Quaternion::Euler(4, 180, -3));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->parts.size(), RagdollShape::Humanoid().parts.size());
    NoteAnchors(*r);
    // Built standing at the pose it was spawned with.
    EXPECT_NEAR(r->pelvis()->transform().position().x, 3.0f, 0.1f);
    EXPECT_NEAR(r->pelvis()->transform().position().y, 0.2f + 0.95f, 0.1f);
    r->Push({0, 0, 1.5f});  // knocked over
    Step(30);
    EXPECT_FALSE(r->IsSettled());
    StepSeconds(6);
    EXPECT_TRUE(r->IsSettled());
    EXPECT_LT(WorstJointGap(*r), 0.08f);
    for (const Ref<Rigidbody>& part : r->parts) {
        const Vector3 p = part->transform().position();
        EXPECT_GT(p.y, 0.0f) << part->name();  // on the ground, not through it
        EXPECT_LT(p.y, 0.6f) << part->name();  // lying down
        EXPECT_LT((p - Vector3{3, 0, -2}).magnitude(), 3.0f) << part->name();
    }
}

// How far a part is bent from its parent about the parent's sideways axis, in degrees (the part's
// long axis seen from the side, in the parent's space): positive when the lower end swings back (a
// knee's way), negative when forward (an elbow's way).
float Bend(const Rigidbody& part, const Rigidbody& parent) {
    const Vector3 limb = parent.transform().InverseTransformDirection(part.transform().TransformDirection({0, -1, 0}));
    return std::atan2(-limb.z, -limb.y) * 57.2957795f;
}

TEST_F(RagdollTest, KneesAndElbowsBendOneWayOnly) {
    // A body knocked over forward, back or sideways, or run over, folds its knees and elbows the
    // natural way only; a lower leg flung back folds the knee far.
    struct Joint {
        const char* part;
        float natural;  // the sign of a natural bend: knees +1, elbows -1
    };
    const Joint joints[] = {{"shin_l", 1}, {"shin_r", 1}, {"lower_arm_l", -1}, {"lower_arm_r", -1}};
    struct Case {
        const char* name;
        Vector3 push;       // given to every part: knocked over
        const char* flung;  // a part given a blow of its own toward the back, or none
    };
    const Case cases[] = {
        {"forward", {0, 0, 2.5f}, nullptr}, {"back", {0, 0, -2.5f}, nullptr}, {"sideways", {2.5f, 0, 0}, nullptr},
        {"run over", {0, 0, -6}, nullptr},  {"knee kicked", {}, "shin_l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ragdoll* r = Spawn({0, 0.05f, 0});
        Step(1);
        r->Push(c.push);
        std::map<std::string, Rigidbody*> parts;
        for (const Ref<Rigidbody>& rb : r->parts) parts[rb->name()] = rb.get();
        if (c.flung != nullptr) parts.at(c.flung)->AddForce({0, 0, -3}, ForceMode::VelocityChange);
        std::map<std::string, float> most, wrong;  // the largest bend the natural way and the other way
        for (int frame = 0; frame < 240; ++frame) {
            Step(1);
            for (const Joint& j : joints) {
                const Rigidbody& part = *parts.at(j.part);
                const float bend = Bend(part, *part.GetComponent<CharacterJoint>()->connectedBody) * j.natural;
                most[j.part] = std::max(most[j.part], bend);
                wrong[j.part] = std::max(wrong[j.part], -bend);
            }
        }
        // The limit is soft: a hard fall presses a little past it (limbs without the limit go 35 to 80).
        for (const Joint& j : joints) EXPECT_LT(wrong[j.part], 30.0f) << j.part;
        if (c.flung != nullptr) {
            EXPECT_GT(most[c.flung], 45.0f);
        }
        Destroy(&r->gameObject());
        Step(1);
    }
}

TEST_F(RagdollTest, WearsTheSkinItIsGivenOnItsSkinPartsOnly) {
    Ragdoll* r = Spawn({0, 0, 0});
    ASSERT_TRUE(r->skin);
    EXPECT_NE(dynamic_cast<SkinnedMeshRenderer*>(r->skin.get()), nullptr);
    // The chest and the arms wear it; the head and legs keep their own colours.
    EXPECT_EQ(r->skinParts.size(), 5u);
    const MaterialPtr head = r->GetComponentsInChildren<Renderer>()[2]->sharedMaterial();

    const MaterialPtr coat = Material::Create("coat", {0.1f, 0.3f, 0.9f, 1});
    r->Wear(coat);
    for (const Ref<Renderer>& part : r->skinParts) EXPECT_EQ(part->sharedMaterial(), coat);

    // A skin copier sets the material on the skin renderer alone; the rest follow within a frame.
    const MaterialPtr jacket = Material::Create("jacket", {0.2f, 0.6f, 0.2f, 1});
    r->skin->setMaterial(jacket);
    Step(1);
    for (const Ref<Renderer>& part : r->skinParts) EXPECT_EQ(part->sharedMaterial(), jacket);
    EXPECT_EQ(r->worn(), jacket);
    EXPECT_EQ(r->GetComponentsInChildren<Renderer>()[2]->sharedMaterial(), head);
    EXPECT_NE(head, jacket);
}

TEST_F(RagdollTest, RemovesItselfWhenItsLifetimeIsOver) {
    Ragdoll* brief = Spawn({0, 0, 0});
    brief->lifetime = 2.0f;
    Ref<GameObject> briefObject = &brief->gameObject();
    Ragdoll* kept = Spawn({5, 0, 0});
    kept->lifetime = 0.0f;
    Ref<GameObject> keptObject = &kept->gameObject();
    StepSeconds(1.5f);
    EXPECT_TRUE(briefObject);
    StepSeconds(1.0f);
    EXPECT_FALSE(briefObject);
    StepSeconds(30.0f);
    EXPECT_TRUE(keptObject);
}

TEST_F(RagdollTest, TheHumanoidScalesWithHeightAndBuild) {
    const RagdollShape tall = RagdollShape::Humanoid(2.0f, 1.0f);
    const RagdollShape broad = RagdollShape::Humanoid(1.8f, 1.3f);
    const RagdollShape usual = RagdollShape::Humanoid();
    const int head = usual.IndexOf("head");
    const int arm = usual.IndexOf("upper_arm_l");
    ASSERT_GE(head, 0);
    ASSERT_GE(arm, 0);
    EXPECT_NEAR(tall.parts[head].center.y / usual.parts[head].center.y, 2.0f / 1.8f, 1e-4f);
    EXPECT_LT(broad.parts[arm].center.x, usual.parts[arm].center.x);  // the left arm sits further out
    for (const RagdollPart& p : usual.parts)
        if (p.parent >= 0) {
            EXPECT_LT(p.parent, &p - usual.parts.data()) << p.name;  // parents come first
        }
}

}  // namespace
}  // namespace fc
