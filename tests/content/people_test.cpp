// The node walkers "Walker/Walker1".."Walker/Walker6": their limbs swing with
// the stride only where a camera may see them, and take the stride's pose the
// moment they come into view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/scenes.h"
#include "engine/render/camera.h"
#include "engine/scene/prefab.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

class WalkerModels : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content::RegisterScenes();
    }
    void TearDown() override {
        fc::Camera::SetRenderHandler(nullptr);  // back to headless for the tests after
        WorldFixture::TearDown();
    }
    static fc::GameObject* Spawn(fc::Vector3 at) {
        const fc::Prefab prefab = fc::Resources::Load(Assets::Walker + std::to_string(1));
        return prefab ? prefab.Instantiate(at, fc::Quaternion::identity()) : nullptr;
    }
    static float LegSwing(const fc::GameObject& walker) {
        const fc::Transform* leg = walker.transform().Find("leg_l");
        if (leg == nullptr) return -1000.0f;
        const float x = leg->localEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

TEST_F(WalkerModels, LimbsSwingOnlyInViewAndTakeTheStrideAtOnceWhenSeen) {
    fc::GameObject* near = Spawn({0, 1, 0});
    fc::GameObject* aside = Spawn({80, 1, 0});
    ASSERT_NE(near, nullptr);
    ASSERT_NE(aside, nullptr);
    fc::GameObject* eye = Make("camera");
    auto* camera = eye->AddComponent<fc::Camera>();
    camera->farClipPlane = 1000.0f;
    eye->transform().setPosition({0, 1.5f, -20});

    Step(30);  // headless: nothing draws, nothing is posed
    EXPECT_EQ(LegSwing(*near), 0.0f);
    EXPECT_EQ(LegSwing(*aside), 0.0f);

    fc::Camera::SetRenderHandler([](fc::Camera&) {});  // a window draws from now on
    float widest = 0.0f;
    for (int k = 0; k < 30; ++k) {
        Step();
        widest = std::max(widest, std::abs(LegSwing(*near)));
        EXPECT_EQ(LegSwing(*aside), 0.0f) << "out of view at frame " << k;
    }
    EXPECT_GT(widest, 15.0f);

    // Stepped back so both are in view: the one just seen strides as the other does.
    eye->transform().setPosition({40, 1.5f, -300});
    Step();
    EXPECT_NE(LegSwing(*aside), 0.0f);
    EXPECT_NEAR(LegSwing(*aside), LegSwing(*near), 1e-3f);
}

}  // namespace
}  // namespace firecity
