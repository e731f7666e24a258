/*
 * Checks what renderers draw with and where: materials, meshes, bounds and the built-in primitive
 * shapes. Materials and meshes follow one rule: the shared getters return the object several
 * renderers may use, while material(), materials() and mesh() make a private copy on first use and
 * return that same copy afterwards. Primitive meshes are cached and shared through the whole
 * program, so a test that changes one works on a clone. Bounds are compared in world space, after
 * scale, rotation and parents have been applied.
 */
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "tests/support/expect_near.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

using test::ExpectNear;

using RendererTest = test::WorldFixture;

TEST_F(RendererTest, MaterialClonesOnceAndLeavesTheSharedOneAlone) {
    const MaterialPtr red = Material::Create("Red", Color::red());
    // Both cubes start on the same red material, so B shows whether a change made through A leaks
    // into the shared one.
    GameObject* a = CreatePrimitive(PrimitiveType::Cube, "A", red);
    GameObject* b = CreatePrimitive(PrimitiveType::Cube, "B", red);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();

    // The first call makes the copy and puts it in the renderer's slot; from here on
    // sharedMaterial() returns the copy as well.
    const MaterialPtr own = ra->material();
    EXPECT_NE(own, red);
    EXPECT_EQ(ra->material(), own) << "a second call must not copy again";
    EXPECT_EQ(own->name, "Red (Instance)");
    own->color = Color::blue();
    EXPECT_EQ(red->color, Color::red());
    EXPECT_EQ(rb->sharedMaterial(), red);
    EXPECT_EQ(ra->sharedMaterial(), own) << "the renderer now draws its own copy";

    // A new shared material replaces the copy; the next material() copies that one.
    const MaterialPtr green = Material::Create("Green", Color::green());
    ra->setSharedMaterial(green);
    EXPECT_EQ(ra->sharedMaterial(), green);
    const MaterialPtr own2 = ra->material();
    EXPECT_NE(own2, green);
    // Green, not the blue written to the first copy: the new copy is taken from the material now
    // assigned and keeps nothing of the old one.
    EXPECT_EQ(own2->color, Color::green());
}

TEST_F(RendererTest, SetMaterialUsesTheGivenMaterialWithoutCopying) {
    auto* r = MakeWith<SkinnedMeshRenderer>("Ragdoll");
    const MaterialPtr skin = Material::Create("Skin", Color::yellow());
    // The given material counts as the renderer's own at once, so material() hands it back; after
    // setSharedMaterial it would return a copy.
    r->setMaterial(skin);
    EXPECT_EQ(r->material(), skin);
    EXPECT_EQ(r->sharedMaterial(), skin);
    // A renderer with no material at all gets a default copy of its own.
    auto* bare = MakeWith<MeshRenderer>("Bare");
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_EQ(bare->material()->color, Color::white());
}

TEST_F(RendererTest, MaterialsCopiesEverySlotOnce) {
    auto* r = MakeWith<MeshRenderer>();
    const MaterialPtr m1 = Material::Create("1"), m2 = Material::Create("2");
    r->setSharedMaterials({m1, m2});
    const auto own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], m1);
    EXPECT_NE(own[1], m2);
    // Compares the materials by identity, so a second round of copying would fail here even with
    // equal colours.
    EXPECT_EQ(r->materials(), own);
    // The single getter and the list share the copy in slot 0.
    EXPECT_EQ(r->material(), own[0]);
}

TEST_F(RendererTest, TransparentColoursMakeBlendedMaterials) {
    EXPECT_FALSE(Material::Create("Opaque", Color::red())->transparent);
    // An alpha below 1 is enough for Create to mark the material transparent and move it to the
    // transparent queue.
    const MaterialPtr fade = Material::Create("Fade", {0, 0, 0, 0.5f});
    EXPECT_TRUE(fade->transparent);
    EXPECT_EQ(fade->renderQueue, Material::kTransparentQueue);
    // These two names write the color and emission fields; a name without a field of its own is
    // kept as a property and read back by GetColor.
    fade->SetColor("_Color", Color::green());
    fade->SetColor("_EmissionColor", Color::red());
    fade->SetColor("_Custom", Color::blue());
    EXPECT_EQ(fade->color, Color::green());
    EXPECT_EQ(fade->emission, Color::red());
    EXPECT_EQ(fade->GetColor("_Custom"), Color::blue());
    EXPECT_TRUE(fade->HasProperty("_Custom"));
    EXPECT_FALSE(fade->HasProperty("_Missing"));
}

TEST_F(RendererTest, BoundsFollowTheTransform) {
    GameObject* box = CreatePrimitive(PrimitiveType::Cube, "Box", Color::grey());
    box->transform().setPosition({3, 0, 0});
    box->transform().setLocalScale({2, 1, 1});
    // The quarter turn about y swaps the x and z extents: a cube scaled to 2 x 1 x 1 fills a world
    // box of 1 x 1 x 2.
    box->transform().setEulerAngles({0, 90, 0});
    const Bounds b = box->GetComponent<MeshRenderer>()->bounds();
    ExpectNear(b.center, {3, 0, 0});
    ExpectNear(b.size(), {1, 1, 2});
    // Scaled parent carries through.
    GameObject* parent = Make("Parent");
    parent->transform().setLocalScale({1, 4, 1});
    // With false the child keeps its local values, so its scale stays 2, 1, 1 under the new
    // parent. The parent's y scale of 4 then lifts the centre from 1 to 4 and stretches the height
    // from 1 to 4.
    box->transform().SetParent(&parent->transform(), false);
    box->transform().setLocalEulerAngles({0, 0, 0});
    box->transform().setLocalPosition({0, 1, 0});
    const Bounds c = box->GetComponent<MeshRenderer>()->bounds();
    ExpectNear(c.center, {0, 4, 0});
    ExpectNear(c.size(), {2, 4, 1});
    // Nothing to draw: an empty box at the object.
    auto* bare = MakeWith<MeshRenderer>();
    bare->transform().setPosition({1, 2, 3});
    ExpectNear(bare->bounds().center, {1, 2, 3});
    ExpectNear(bare->bounds().size(), Vector3::zero());
}

TEST_F(RendererTest, VisibleMeansEnabledOnAnActiveObject) {
    // It has no mesh and still counts as visible: the answer depends on the enabled flag and the
    // object being active, not on there being something to draw.
    auto* r = MakeWith<MeshRenderer>();
    EXPECT_TRUE(r->isVisible());
    r->setEnabled(false);
    EXPECT_FALSE(r->isVisible());
    r->setEnabled(true);
    r->gameObject().SetActive(false);
    EXPECT_FALSE(r->isVisible());
}

TEST_F(RendererTest, LineBoundsCoverItsPoints) {
    auto* line = MakeWith<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {4, 2, 0}});
    // Half the width is added on both sides along each axis: 4 + 0.2, 2 + 0.2 and 0 + 0.2.
    line->SetWidth(0.2f, 0.2f);
    ExpectNear(line->bounds().center, {2, 1, 0});
    ExpectNear(line->bounds().size(), {4.2f, 2.2f, 0.2f});
    // The points now count from the object, so the second one, 4, 2, 0, lands at 14, 2, 0.
    line->useWorldSpace = false;
    line->transform().setPosition({10, 0, 0});
    ExpectNear(line->WorldPosition(1), {14, 2, 0});
}

TEST(Primitives, ShapesSizesAndWinding) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        int detail = 0;  // 0: the primitive; 1, 2: its coarser forms, drawn where it is small
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},       {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Sphere, {1, 1, 1}, 1},  {PrimitiveType::Sphere, {1, 1, 1}, 2},
        {PrimitiveType::Cylinder, {1, 2, 1}},   {PrimitiveType::Capsule, {1, 2, 1}},
        {PrimitiveType::Capsule, {1, 2, 1}, 1}, {PrimitiveType::Capsule, {1, 2, 1}, 2},
        {PrimitiveType::Plane, {10, 0, 10}},    {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        // Type and detail packed into one number for failure messages: the last digit is the
        // detail, the rest the type.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.detail);
        const MeshPtr mesh = c.detail == 0 ? Mesh::Primitive(c.type) : Mesh::PrimitiveCoarse(c.type, c.detail);
        ASSERT_NE(mesh, nullptr);
        if (c.detail == 0) {
            EXPECT_EQ(Mesh::Primitive(c.type), mesh) << "primitives are cached";
        } else {
            EXPECT_EQ(Mesh::PrimitiveCoarse(c.type, c.detail), mesh) << "coarser forms are cached";
            const MeshPtr finer = c.detail == 1 ? Mesh::Primitive(c.type) : Mesh::PrimitiveCoarse(c.type, c.detail - 1);
            // Both sizes count indices, three to a triangle, so their ratio is that of the
            // triangles; each step is measured against the next finer form.
            EXPECT_LE(mesh->triangles.size() * 2, finer->triangles.size()) << "at most half the triangles";
        }
        ExpectNear(mesh->bounds.center, Vector3::zero());
        ExpectNear(mesh->bounds.size(), c.size);
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->triangles.size() % 3, 0u);
        ASSERT_FALSE(mesh->triangles.empty());
        // Every face's winding points out along its vertices' normals.
        for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
            const auto ia = static_cast<size_t>(mesh->triangles[i]), ib = static_cast<size_t>(mesh->triangles[i + 1]),
                       ic = static_cast<size_t>(mesh->triangles[i + 2]);
            // Checked before the indices are used, so a bad one ends the test instead of reading
            // outside the arrays. A negative index becomes huge in the cast and is caught too.
            ASSERT_LT(ia, mesh->vertices.size());
            ASSERT_LT(ib, mesh->vertices.size());
            ASSERT_LT(ic, mesh->vertices.size());
            const Vector3 face =
                Vector3::Cross(mesh->vertices[ib] - mesh->vertices[ia], mesh->vertices[ic] - mesh->vertices[ia]);
            // Their area is zero, so the cross product has no direction and the test below would
            // fail on them.
            if (face.sqrMagnitude() < 1e-12f) continue;  // collapsed triangles at the poles
            // Left as a sum, since only the sign of the dot product matters.
            const Vector3 n = mesh->normals[ia] + mesh->normals[ib] + mesh->normals[ic];
            EXPECT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << i / 3;
        }
    }
    ExpectNear(Mesh::Primitive(PrimitiveType::Quad)->normals[0], Vector3::back());
    ExpectNear(Mesh::Primitive(PrimitiveType::Plane)->normals[0], Vector3::up());
    // These shapes have no coarser form; a null result tells the caller so. For the sphere the
    // forms end at detail 2.
    for (const PrimitiveType flat : {PrimitiveType::Cube, PrimitiveType::Cylinder, PrimitiveType::Plane})
        EXPECT_EQ(Mesh::PrimitiveCoarse(flat, 1), nullptr);
    EXPECT_EQ(Mesh::PrimitiveCoarse(PrimitiveType::Sphere, 3), nullptr);
}

TEST(Primitives, RecalculateNormalsFollowsTheWinding) {
    // A clone, because clearing the normals of the cached mesh would spoil it for its other users.
    MeshPtr quad = Mesh::Primitive(PrimitiveType::Quad)->Clone();
    quad->normals.clear();
    quad->RecalculateNormals();
    for (const Vector3& n : quad->normals) ExpectNear(n, Vector3::back());
    EXPECT_NE(quad, Mesh::Primitive(PrimitiveType::Quad));
}

TEST_F(RendererTest, MeshFilterCopiesOnlyWhenAskedForItsOwnMesh) {
    GameObject* go = CreatePrimitive(PrimitiveType::Sphere, "Ball", Color::red());
    auto* filter = go->GetComponent<MeshFilter>();
    EXPECT_EQ(filter->sharedMesh(), Mesh::Primitive(PrimitiveType::Sphere));
    // The filter now holds this copy and returns it again, leaving the cached sphere untouched.
    const MeshPtr own = filter->mesh();
    EXPECT_NE(own, Mesh::Primitive(PrimitiveType::Sphere));
    EXPECT_EQ(filter->mesh(), own);
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterial()->color, Color::red());
    EXPECT_EQ(go->name(), "Ball");
}

}  // namespace
}  // namespace fc
