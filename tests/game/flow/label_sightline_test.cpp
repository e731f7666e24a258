// A world label fades behind a building or a vehicle, and only behind something that big; a goal's label keeps a share
// of its colour; a label with a range fades outside it; headless, nothing is touched.
#include "game/flow/label_sightline.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/transform.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

// The camera stands at height 2 and the labels are placed at the same height straight ahead of it,
// so the line of sight is level and a box hides a label according to its place and size alone.
class LabelSightlineTest : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        fc::GameObject* eye = Make("Main Camera");
        eye->setTag("MainCamera");
        eye->AddComponent<fc::Camera>();
        eye->transform().setPosition({0, 2, 0});
        // An empty handler is enough, since its presence is what makes labels react; the headless
        // test takes it away again.
        fc::Camera::SetRenderHandler([](fc::Camera&) {});  // as in a window: the cameras are drawn
    }
    void TearDown() override {
        // The handler is static and would outlive this fixture, so it is cleared before the world
        // is taken down.
        fc::Camera::SetRenderHandler(nullptr);
        WorldFixture::TearDown();
    }
    // A label this far along the camera's view.
    LabelSightline* Label(float metres, float hiddenAlpha = 0.0f) {
        fc::GameObject* go = Make("label");
        go->transform().setPosition({0, 2, metres});
        auto* text = go->AddComponent<fc::TextMesh>();
        text->text = "SURVIVE";
        text->color = {0.2f, 0.7f, 1.0f, 0.8f};
        auto* sight = go->AddComponent<LabelSightline>();
        // A share of the text's own alpha, not an alpha in itself: with 0.35 the label's 0.8 sinks
        // to 0.28.
        sight->hiddenAlpha = hiddenAlpha;
        return sight;
    }
    static float Alpha(const LabelSightline* s) { return s->GetComponent<fc::TextMesh>()->color.a; }
    fc::GameObject* Box(fc::Vector3 at, fc::Vector3 size, bool moving = false) {
        fc::GameObject* go = Make("box");
        go->transform().setPosition(at);
        go->AddComponent<fc::BoxCollider>()->setSize(size);
        // Kinematic, so the vehicle or walker has a body but stays where the test put it instead
        // of falling.
        if (moving) go->AddComponent<fc::Rigidbody>()->setIsKinematic(true);
        return go;
    }
};

TEST_F(LabelSightlineTest, FadesBehindABuildingOrAVehicleOnly) {
    struct Case {
        const char* what;
        fc::Vector3 at, size;
        bool moving;
        bool hides;
    };
    // The post and the bench do cross the line at height 2, the bench spanning 1.5 to 2.5, yet
    // they must not hide the label: touching the line is not enough. The last house spans depths
    // 26 to 34, wholly behind the label at 20.
    const Case cases[] = {
        {"a house between", {0, 5, 10}, {8, 10, 8}, false, true},
        {"a lamp post between", {0, 3, 10}, {0.3f, 6, 0.3f}, false, false},
        {"a bench between", {0, 2, 10}, {2, 1, 0.6f}, false, false},
        {"a lorry between", {0, 2, 10}, {3, 4, 8}, true, true},
        {"a walker between", {0, 1, 10}, {0.5f, 1.8f, 0.5f}, true, false},
        {"a house beyond the label", {0, 5, 30}, {8, 10, 8}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelSightline* label = Label(20);
        fc::GameObject* box = Box(c.at, c.size, c.moving);
        // Long enough for the next look and for the complete fade after it.
        StepSeconds(0.5f);
        EXPECT_EQ(label->hidden(), c.hides);
        EXPECT_FLOAT_EQ(Alpha(label), c.hides ? 0.0f : 0.8f);
        // Gone, the label comes back.
        Destroy(*box);
        StepSeconds(0.5f);
        EXPECT_FALSE(label->hidden());
        EXPECT_FLOAT_EQ(Alpha(label), 0.8f);
        Destroy(label->gameObject());
        // Lets the removal take effect before the next case places its label at the same spot.
        Step();
    }
}

TEST_F(LabelSightlineTest, AGoalKeepsAShareBehindABuildingAndFadesRatherThanBlinks) {
    LabelSightline* goal = Label(20, 0.35f);
    Box({0, 5, 10}, {8, 10, 8});
    // The label looks for obstacles only every lookEvery frames, so this many frames guarantee one
    // look and the beginning of the fade, but not its end at 0.28.
    Step(goal->lookEvery + 1);
    const float early = Alpha(goal);
    EXPECT_LT(early, 0.8f);
    EXPECT_GT(early, 0.8f * 0.35f) << "fading, not yet faded";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Alpha(goal), 0.8f * 0.35f);
}

TEST_F(LabelSightlineTest, ALabelWithARangeShowsWithinItOnly) {
    struct Case {
        float metres;
        bool shown;
    };
    // Against a range of 7 to 35, 3 is too near and 50 too far. No box is placed, so distance
    // alone decides.
    for (const Case& c : {Case{3, false}, Case{10, true}, Case{30, true}, Case{50, false}}) {
        SCOPED_TRACE(c.metres);
        LabelSightline* label = Label(c.metres);
        label->nearest = 7;
        label->farthest = 35;
        StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(Alpha(label), c.shown ? 0.8f : 0.0f);
        Destroy(label->gameObject());
        Step();
    }
}

TEST_F(LabelSightlineTest, HeadlessItLeavesTheLabelAlone) {
    fc::Camera::SetRenderHandler(nullptr);
    LabelSightline* label = Label(20);
    // The same house, at the same place, that hides a label in the first test; only the missing
    // handler differs.
    Box({0, 5, 10}, {8, 10, 8});
    StepSeconds(0.5f);
    EXPECT_FALSE(label->hidden());
    EXPECT_FLOAT_EQ(Alpha(label), 0.8f);
}

}  // namespace
}  // namespace firecity
