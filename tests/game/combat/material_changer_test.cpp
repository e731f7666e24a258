/*
 * Checks that MaterialChanger puts the material it is handed on its own renderer, ignores a null
 * one, and leaves another renderer that shares the old material as it was.
 */
#include "game/combat/material_changer.h"

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace firecity::test {
namespace {

using MaterialChangerTest = fc::test::WorldFixture;

TEST_F(MaterialChangerTest, TheBodyWearsTheSkinItIsHandedAndKeepsItsOwnWithoutOne) {
    auto* body = MakeWith<fc::SkinnedMeshRenderer>("Ragdoll");
    const auto plain = fc::Material::Create("plain");
    body->setSharedMaterial(plain);
    auto* changer = body->gameObject().AddComponent<MaterialChanger>();
    changer->meshObj = body;
    Step();

    const auto skin = fc::Material::Create("dead cop");
    changer->ChandeMaterial(skin);
    EXPECT_EQ(body->material(), skin);

    // Null means no new skin: the renderer must still show the one from the call before.
    changer->ChandeMaterial(nullptr);
    EXPECT_EQ(body->material(), skin);

    // Another renderer sharing the old material is left alone.
    auto* other = MakeWith<fc::SkinnedMeshRenderer>("Other");
    other->setSharedMaterial(plain);
    changer->ChandeMaterial(fc::Material::Create("second"));
    EXPECT_EQ(other->sharedMaterial(), plain);

    // The mesh gone, a call does nothing.
    fc::Destroy(body->gameObject());
    // The changer on the body goes with it, so a second one on its own object is pointed at the
    // same mesh. After the Step its meshObj reads null, and the call has to return without using
    // it.
    auto* orphan = MakeWith<MaterialChanger>("Orphan");
    orphan->meshObj = body;
    Step();
    orphan->ChandeMaterial(skin);
    EXPECT_EQ(orphan->meshObj.get(), nullptr);
}

}  // namespace
}  // namespace firecity::test
