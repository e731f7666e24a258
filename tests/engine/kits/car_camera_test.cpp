#include "engine/kits/car_camera.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

// Drives its object along its own forward axis.
class Cruise : public Component {
public:
    float speed = 15.0f;
    void Update() override { transform().Translate(Vector3::forward() * speed * Time::deltaTime()); }
};

class CarCameraTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        car = MakeWith<Cruise>("Car_player");
        cam = MakeWith<CarCamera>("Main Camera");
        cam->playerCar = &car->transform();
        cam->transform().setPosition({30, 20, -5});
    }

    // Where the chase camera should settle: behind along the car's heading, up by height.
    void ExpectBehindAndLooking(float headingDegrees) {
        const Transform& c = cam->transform();
        const Vector3 carPos = car->transform().position();
        const Vector3 back = Quaternion::Euler(0, headingDegrees, 0) * Vector3::back();
        const Vector3 offset = c.position() - carPos;
        const Vector3 flat{offset.x, 0, offset.z};
        EXPECT_NEAR(flat.magnitude(), cam->distance, 1e-2f);
        EXPECT_GT(Vector3::Dot(flat.normalized(), back), 0.99f) << "behind the car";
        EXPECT_NEAR(offset.y, cam->height, 0.05f) << "above the car";
        const Vector3 look = (carPos + Vector3::up() * cam->heightOffset - c.position()).normalized();
        EXPECT_GT(Vector3::Dot(c.forward(), look), 0.999f) << "looking at the car";
    }

    Cruise* car = nullptr;
    CarCamera* cam = nullptr;
};

TEST_F(CarCameraTest, SettlesBehindAndAboveAMovingCar) {
    StepSeconds(6);
    ExpectBehindAndLooking(0);
}

TEST_F(CarCameraTest, SwingsRoundWhenTheCarTurns) {
    StepSeconds(3);
    car->transform().setEulerAngles({0, 90, 0});
    Step();
    // Damped: one frame later it has not yet swung round.
    const Vector3 offset = cam->transform().position() - car->transform().position();
    EXPECT_LT(Vector3::Dot(Vector3{offset.x, 0, offset.z}.normalized(), Vector3::left()), 0.5f);
    StepSeconds(6);
    ExpectBehindAndLooking(90);
}

TEST_F(CarCameraTest, DisabledOrWithoutACarLeavesTheCameraWhereItIs) {
    Step(10);
    cam->setEnabled(false);
    const Vector3 parked = cam->transform().position();
    const Quaternion facing = cam->transform().rotation();
    StepSeconds(2);
    EXPECT_EQ(cam->transform().position(), parked);
    EXPECT_EQ(cam->transform().rotation(), facing);

    cam->playerCar = nullptr;
    cam->setEnabled(true);
    StepSeconds(1);
    EXPECT_EQ(cam->transform().position(), parked);
}

// Switched on (back at the wheel, or while the game is paused under a panel), the
// camera is behind the car at once, not wherever the other camera left it.
TEST_F(CarCameraTest, SwitchedOnItStartsBehindTheCarAtOnce) {
    cam->setEnabled(false);
    car->transform().setEulerAngles({0, 90, 0});
    Time::setTimeScale(0.0f);  // paused: nothing would ease
    cam->setEnabled(true);
    ExpectBehindAndLooking(90);
    Step();
    ExpectBehindAndLooking(90);
    Time::setTimeScale(1.0f);
}

// Something standing between the car and its camera: a wall draws the camera in in front of it, a
// moving body crossing the view does not, one the camera would stand inside does; once the obstacle
// goes the camera eases back out.
TEST_F(CarCameraTest, ComesInFrontOfAWallAndEasesOutWhenItGoes) {
    car->speed = 0.0f;
    StepSeconds(6);
    ExpectBehindAndLooking(0);
    const float full = Vector3::Distance(cam->transform().position(), car->transform().position() + Vector3::up());
    const Vector3 settled = cam->transform().position();
    struct Case {
        const char* what;
        bool moving;
        Vector3 at, size;
        bool drawsIn;
    };
    const Case cases[] = {
        // six metres behind the car, across the view
        {"a car driving past", true, {0, 2, -6}, {8, 6, 1}, false},
        {"a wall", false, {0, 2, -6}, {8, 6, 1}, true},
        // a lorry shoved back under the camera, or a body thrown up there: the camera would be inside it
        {"a lorry round the camera", true, settled, {3, 3, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepSeconds(4);  // back out after the one before
        GameObject* block = Make(c.what);
        block->transform().setPosition(c.at);
        block->AddComponent<BoxCollider>()->setSize(c.size);
        if (c.moving) block->AddComponent<Rigidbody>()->setIsKinematic(true);
        Step(2);
        const Vector3 at = cam->transform().position();
        const float reach = Vector3::Distance(at, car->transform().position() + Vector3::up());
        if (c.drawsIn) {
            EXPECT_GT(at.z, c.at.z + c.size.z / 2 + 0.3f) << "on the car's side of it";
            EXPECT_LT(reach, full - 3.0f);
            const Vector3 look = (car->transform().position() + Vector3::up() - at).normalized();
            EXPECT_GT(Vector3::Dot(cam->transform().forward(), look), 0.999f) << "still looking at the car";
        } else {
            EXPECT_NEAR(reach, full, 1e-3f);
        }
        Destroy(*block);
        Step();
    }
    Step();
    const float justAfter = Vector3::Distance(cam->transform().position(), car->transform().position() + Vector3::up());
    EXPECT_LT(justAfter, full - 2.0f) << "eases out rather than jumping";
    StepSeconds(4);
    ExpectBehindAndLooking(0);
}

// A view blocker is no collider, but the camera keeps out of it as out of a wall; one round the
// car itself (the camera can come no nearer) and one off to the side leave the view alone.
TEST_F(CarCameraTest, KeepsOutOfViewBlockers) {
    car->speed = 0.0f;
    StepSeconds(6);
    const Vector3 look = car->transform().position() + Vector3::up();
    const float full = Vector3::Distance(cam->transform().position(), look);
    struct Case {
        const char* what;
        Vector3 at;
        float radius;
        bool drawsIn;
    };
    for (const Case& c : {Case{"behind, across the view", {0, 3.5f, -7}, 1.5f, true},
                          Case{"round the car", {0, 1, 0}, 3.0f, false}, Case{"to the side", {6, 3, -8}, 1.5f, false},
                          Case{"a big one beside the view, reaching across it", {3, 3.5f, -7}, 3.5f, true},
                          Case{"beyond the camera, on its line", {0, 6.5f, -15}, 1.0f, false}}) {
        SCOPED_TRACE(c.what);
        GameObject* ball = Make(c.what);
        ball->transform().setPosition(c.at);
        ball->AddComponent<ViewBlocker>()->radius = c.radius;
        Step();
        const Vector3 at = cam->transform().position();
        if (c.drawsIn)
            EXPECT_GT(Vector3::Distance(at, c.at), c.radius + 0.3f) << "outside the ball";
        else
            EXPECT_NEAR(Vector3::Distance(at, look), full, 1e-3f);
        Destroy(*ball);
        StepSeconds(4);  // back out before the next
    }
    EXPECT_TRUE(ViewBlocker::All().empty()) << "a removed blocker leaves the list";
}

}  // namespace
}  // namespace fc
