#include "engine/kits/car_camera.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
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

}  // namespace
}  // namespace fc
