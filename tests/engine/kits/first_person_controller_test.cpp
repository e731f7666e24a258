/*
 * Walks a character over flat ground and checks its direction, its speed and when it holds the
 * mouse cursor. The fixture keeps the body and the heading as separate objects, because the
 * controller takes its direction from the heading's transform and moves the body. Input comes
 * through named axes, and a StopController message ends the walking.
 */
#include "engine/kits/first_person_controller.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/cursor.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

class FirstPersonControllerTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        world().System<PhysicsWorld>();
        GameObject* ground = Make("ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->setSize({200, 1, 200});
        body = Make("body");
        body->transform().setPosition({0, 0.1f, 0});
        body->AddComponent<CharacterController>()->center = {0, 1, 0};
        yaw = Make("yaw");
        walker = body->AddComponent<FirstPersonController>();
        walker->heading = &yaw->transform();
        walker->strafeAxis = "Walk X";  // as the game names them
        walker->forwardAxis = "Walk Y";
        // Gives the body, which starts 0.1 above the ground, time to come to rest, so that falling
        // does not show up in the height check.
        Step(10);
    }
    GameObject* body = nullptr;
    GameObject* yaw = nullptr;
    FirstPersonController* walker = nullptr;
};

TEST_F(FirstPersonControllerTest, WalksAlongTheHeadingsYawAndStopsForGoodOnStopController) {
    // Only the yaw of 90 may count, giving +x. If the pitch of 30 were used too, the walk would
    // slow down or head into the ground.
    yaw->transform().setRotation(Quaternion::Euler(30, 90, 0));  // looking down and to the right
    Input::SetAxis("Walk Y", 1, "test");
    const Vector3 from = body->transform().position();
    StepSeconds(1.0f);
    const Vector3 moved = body->transform().position() - from;
    EXPECT_NEAR(moved.x, 4.0f, 0.3f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    EXPECT_NEAR(moved.y, 0.0f, 0.05f);

    Input::SetAxis("Walk Y", 0, "test");
    Input::SetAxis("Walk X", -1, "test");  // strafe left of facing +x is +z
    const Vector3 at = body->transform().position();
    StepSeconds(0.5f);
    // Half a second at about 4 m/s is 2 m.
    EXPECT_NEAR(body->transform().position().z - at.z, 2.0f, 0.3f);

    EXPECT_TRUE(body->SendMessage("StopController"));
    EXPECT_FALSE(walker->isActive);
    // The strafe axis is still held from above, so standing still proves that the stop overrides
    // input.
    const Vector3 stopped = body->transform().position();
    StepSeconds(0.5f);
    EXPECT_NEAR(Vector3::Distance(body->transform().position(), stopped), 0.0f, 0.01f);
}

TEST_F(FirstPersonControllerTest, CapturesTheCursorOnlyWhileWalkingAndTheGameRuns) {
    Step();
    EXPECT_TRUE(Cursor::locked());
    Time::setTimeScale(0);
    // Steps still reach the controller at time scale 0, which is how it notices the pause and
    // frees the cursor.
    Step();
    EXPECT_FALSE(Cursor::locked());
    Time::setTimeScale(1);
    Step();
    EXPECT_TRUE(Cursor::locked());
    body->SetActive(false);
    // Checked without a step: an inactive object gets no further updates, so the cursor has to be
    // freed on deactivation.
    EXPECT_FALSE(Cursor::locked());
    body->SetActive(true);
    Step();
    body->SendMessage("StopController");
    Step();
    EXPECT_FALSE(Cursor::locked());
}

}  // namespace
}  // namespace fc
