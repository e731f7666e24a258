/*
 * Drives a simulated four-wheeled car through its controller and checks how it moves, brakes,
 * steers and stops. The fixture builds the car on flat ground and lets it settle; a test then sets
 * input axes or controller fields, steps the world, and reads the result from the rigid body, the
 * wheel colliders or the controller. Input stays as set until it is changed or reset, so a
 * throttle set once is still held through later steps. Tests that run several cases on the one car
 * put it back at the start between them.
 */
#include "engine/kits/car_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/kits/steering_wheel.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/transform.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

// Shared, because the test that changes the mass while the controller is off has to put this value
// back before driving on.
constexpr float kMass = 1500.0f;

class CarControllerTest : public test::WorldFixture {
protected:
    // The controller gets its centre of mass, wheels and meshes before the first step runs, so the
    // settling second at the end already has the finished car.
    void SetUp() override {
        WorldFixture::SetUp();
        world().System<PhysicsWorld>();

        GameObject* ground = Make("ground");
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->setSize({1000, 1, 1000});

        car = Make("Car_player");
        car->transform().setPosition({0, 0.75f, 0});
        body = car->AddComponent<Rigidbody>();
        body->setMass(kMass);
        auto* shell = car->AddComponent<BoxCollider>();
        shell->setSize({1.8f, 0.6f, 4.0f});
        shell->setCenter({0, 0.1f, 0});  // round the wheel anchors, as a car's body is
        GameObject* com = Child("COM", {0, -0.1f, 0});

        ctl = car->AddComponent<CarController>();
        ctl->COM = &com->transform();
        ctl->FrontLeftWheelCollider = Wheel("FL", {-0.85f, -0.1f, 1.4f});
        ctl->FrontRightWheelCollider = Wheel("FR", {0.85f, -0.1f, 1.4f});
        ctl->RearLeftWheelCollider = Wheel("RL", {-0.85f, -0.1f, -1.4f});
        ctl->RearRightWheelCollider = Wheel("RR", {0.85f, -0.1f, -1.4f});
        GameObject* tyre = Child("FL_mesh", {-0.85f, -0.3f, 1.4f});
        tyre->transform().setLocalEulerAngles({0, 0, 90});  // a cylinder laid on its side
        ctl->FrontLeftWheelTransform = &tyre->transform();
        ctl->RearRightWheelTransform = &Child("RR_mesh", {0.85f, -0.3f, -1.4f})->transform();
        ctl->maxspeed = 40.0f;

        StepSeconds(1.0f);  // settle on the springs
    }

    // The parent is set first and without keeping the world pose, so the position given is in the
    // car's space.
    GameObject* Child(const std::string& name, Vector3 local) {
        GameObject* go = Make(name);
        go->transform().SetParent(&car->transform(), false);
        go->transform().setLocalPosition(local);
        return go;
    }

    WheelCollider* Wheel(const std::string& name, Vector3 local) {
        auto* w = Child(name, local)->AddComponent<WheelCollider>();
        w->radius = 0.4f;
        w->suspensionDistance = 0.3f;
        return w;
    }

    // Gives the wheels in the order front left, front right, rear left, rear right, read from the
    // controller's own references.
    std::vector<WheelCollider*> Wheels() const {
        return {ctl->FrontLeftWheelCollider.get(), ctl->FrontRightWheelCollider.get(), ctl->RearLeftWheelCollider.get(),
                ctl->RearRightWheelCollider.get()};
    }

    // Back to the start, at rest, with nothing held.
    void Park() {
        // Input is cleared first, otherwise a held throttle would drive the car off during the
        // settling second below. Controller fields such as maxspeed are not restored here, so a
        // case that changes one keeps it.
        Input::Reset();
        body->setPosition({0, 0.75f, 0});
        body->setRotation(Quaternion::identity());
        body->setVelocity({});
        body->setAngularVelocity({});
        StepSeconds(1.0f);
    }

    // Signed, in metres per second: negative when the car rolls backward, whichever way it faces
    // in the world.
    float ForwardSpeed() const { return Vector3::Dot(body->velocity(), car->transform().forward()); }
    // Unsigned and in three dimensions, so movement on the springs counts too; 10 m/s reads as 36.
    float Kmh() const { return body->velocity().magnitude() * 3.6f; }
    // Along the ground: what "stopped" means, whatever the springs do.
    float GroundKmh() const {
        const Vector3 v = body->velocity();
        return (Vector3{v.x, 0, v.z}).magnitude() * 3.6f;
    }

    // Steps the given seconds, returning the top speed seen (km/h).
    float DriveFor(float seconds) {
        float top = 0.0f;
        // The cast drops a part frame, so a run may be slightly shorter than asked, and a time
        // below one frame steps nothing.
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            Step();
            // Sampled after each step, so the speed the car had on entry is not part of the peak.
            top = Mathf::Max(top, Kmh());
        }
        return top;
    }

    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    CarController* ctl = nullptr;
};

TEST_F(CarControllerTest, SettlesOnItsWheelsAndTakesTheCentreOfMass) {
    for (WheelCollider* w : Wheels()) EXPECT_TRUE(w->isGrounded());
    // The height comes from the COM child placed at -0.1 under the car.
    EXPECT_NEAR(body->centerOfMass().y, -0.1f, 1e-4f);
    EXPECT_LT(GroundKmh(), 0.5f);
}

TEST_F(CarControllerTest, AcceleratesForwardUpToMaxspeed) {
    for (const float maxspeed : {25.0f, 45.0f}) {
        SCOPED_TRACE(maxspeed);
        ctl->maxspeed = maxspeed;
        const Vector3 start = car->transform().position();
        Input::SetAxis("Vertical", 1.0f);
        // The peak over the whole run guards against overshoot, while Kmh() below is the speed at
        // its end. For a maxspeed of 25 the end speed must pass 21.25 and the peak may not pass
        // 25.75.
        const float top = DriveFor(12.0f);
        EXPECT_GT(Vector3::Dot(car->transform().position() - start, Vector3::forward()), 20.0f);
        EXPECT_GT(ForwardSpeed(), 0.0f);
        EXPECT_GT(Kmh(), maxspeed * 0.85f) << "reaches its top speed";
        EXPECT_LE(top, maxspeed * 1.03f) << "and stays there";
        const Vector3 travelled = car->transform().position() - start;
        // Sideways drift is measured against distance covered, so the faster case is allowed more
        // of it in metres.
        EXPECT_LT(std::fabs(travelled.x), 0.1f * travelled.z) << "straight on";
        Park();
    }
}

TEST_F(CarControllerTest, ReverseGearDrivesBackward) {
    ctl->SetReverse();
    EXPECT_TRUE(ctl->isReversing());
    const float z0 = car->transform().position().z;
    // The throttle is pushed forward as usual; the gear alone turns the motor input negative.
    Input::SetAxis("Vertical", 1.0f);
    DriveFor(3.0f);
    EXPECT_LT(ctl->motorInput(), 0.0f);
    EXPECT_LT(ForwardSpeed(), -2.0f);
    EXPECT_LT(car->transform().position().z, z0 - 3.0f);

    ctl->SetDrive();
    // Half a second is short enough that the car still rolls backward with the throttle held,
    // which is when braking has to come before drive.
    DriveFor(0.5f);
    EXPECT_GT(ctl->brakeValue(), 0.0f) << "drive while rolling back brakes first";
    EXPECT_EQ(ctl->motorInput(), 0.0f);
    DriveFor(6.0f);
    EXPECT_GT(ForwardSpeed(), 2.0f) << "then drives forward";
}

TEST_F(CarControllerTest, BackOnTheArrowsBrakesThenReverses) {
    Input::SetAxis("Vertical", 1.0f);
    DriveFor(3.0f);
    ASSERT_GT(ForwardSpeed(), 3.0f);
    Input::SetAxis("Vertical", -1.0f);
    // The car was going faster than 3 m/s, so after 0.2 s it still rolls forward and the back key
    // must act as a full brake with no motor. Once it has stopped, the same held key drives it
    // backward without a call to SetReverse.
    DriveFor(0.2f);
    EXPECT_EQ(ctl->motorInput(), 0.0f);
    EXPECT_EQ(ctl->brakeValue(), 1.0f);
    DriveFor(6.0f);
    EXPECT_LT(ForwardSpeed(), -1.0f);
}

TEST_F(CarControllerTest, DisabledItStopsDrivingAndHoldsTheCar) {
    Input::SetAxis("Vertical", 1.0f);
    Input::SetAxis("Horizontal", 0.5f);
    DriveFor(3.0f);
    ASSERT_GT(Kmh(), 15.0f);

    // No step runs before the checks below, so disabling must itself clear torque and steering and
    // set the brake. Waiting for a later update would not do, with both axes still held.
    ctl->setEnabled(false);
    for (WheelCollider* w : Wheels()) {
        EXPECT_EQ(w->motorTorque, 0.0f);
        EXPECT_EQ(w->steerAngle, 0.0f);
        EXPECT_EQ(w->brakeTorque, ctl->brakeTorque);
    }
    DriveFor(8.0f);
    EXPECT_LT(GroundKmh(), 0.5f) << "the holding brake stops it with the throttle still held";

    // Parked as the game does it, velocity zeroed: it stays put. The mass is the game's to change.
    body->setVelocity({});
    // This second lets any leftover movement die down before the resting place is noted.
    DriveFor(1.0f);
    const Vector3 parked = car->transform().position();
    DriveFor(3.0f);
    const Vector3 moved = car->transform().position() - parked;
    // Height is left out, since the springs may still move the body up and down.
    EXPECT_LT((Vector3{moved.x, 0, moved.z}).magnitude(), 0.05f);
    body->setMass(5000.0f);
    // The mass is changed while the controller is off, then the controller is switched on and off.
    // A controller that saved the mass and wrote it back would undo the 5000.
    ctl->setEnabled(true);
    ctl->setEnabled(false);
    EXPECT_EQ(body->mass(), 5000.0f);

    body->setMass(kMass);
    ctl->setEnabled(true);
    // The throttle has been held since the start of the test, so only the steering needs clearing
    // for the car to pull away.
    Input::SetAxis("Horizontal", 0.0f);
    DriveFor(3.0f);
    EXPECT_GT(ForwardSpeed(), 3.0f) << "drives again once enabled";
    EXPECT_EQ(body->mass(), kMass);
}

TEST_F(CarControllerTest, SteeringTurnsTowardTheSteerSide) {
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        Park();
        Input::SetAxis("Vertical", 0.6f);
        Input::SetAxis("Horizontal", side);
        DriveFor(3.0f);
        // DeltaAngle makes the heading signed: a left turn that reads 335 degrees becomes -25.
        // Multiplied by a side of -1 that is 25, so one set of limits serves both directions.
        const float heading = Mathf::DeltaAngle(0.0f, car->transform().eulerAngles().y);
        EXPECT_GT(heading * side, 20.0f);
        EXPECT_GT(car->transform().position().x * side, 1.0f);
        EXPECT_GT(ctl->FrontLeftWheelCollider->steerAngle * side, 0.0f);
        EXPECT_EQ(ctl->RearLeftWheelCollider->steerAngle, 0.0f);
    }
}

TEST_F(CarControllerTest, FullLockNarrowsWithSpeed) {
    // Raised from the fixture's 40 so that the car can pass the 50 km/h the fast reading needs.
    ctl->maxspeed = 120.0f;
    Input::SetAxis("Vertical", 1.0f);
    // The first reading is taken almost at rest, where close to the full steerAngle is expected.
    DriveFor(0.1f);
    Input::SetAxis("Horizontal", 1.0f);
    DriveFor(0.05f);
    const float slow = ctl->FrontLeftWheelCollider->steerAngle;
    Input::SetAxis("Horizontal", 0.0f);
    DriveFor(8.0f);
    ASSERT_GT(Kmh(), 50.0f);
    Input::SetAxis("Horizontal", 1.0f);
    // Kept short so that the angle is read before the turn has slowed the car much.
    DriveFor(0.05f);
    const float fast = ctl->FrontLeftWheelCollider->steerAngle;
    EXPECT_GT(slow, ctl->steerAngle * 0.95f);
    EXPECT_LT(fast, slow * 0.8f);
    // The lock narrows with speed but does not go below highspeedsteerAngle.
    EXPECT_GE(fast, ctl->highspeedsteerAngle);
}

TEST_F(CarControllerTest, SchemeSwitchesPickTheSteeringSource) {
    GameObject* hud = Make("wheel");
    auto* wheel = hud->AddComponent<SteeringWheel>();
    wheel->releaseSpeed = 0.0f;  // held where the case puts it
    wheel->angle = -0.8f * wheel->maxAngle;
    // The sources give different results on purpose: the arrows 0.3, the tilt 0.5 and the wheel
    // -0.8, so the steering value shows which one was picked.
    Input::SetAxis("Horizontal", 0.3f);

    // Worked tilt rows: 0.3 less the 0.05 dead zone is 0.25, doubled to 0.5; -0.04 lies inside the
    // zone and gives 0; -0.9 would come to -1.7 and is held at -1.
    struct Case {
        const char* name;
        bool wheelSwitch, tiltSwitch, wheelSet, canControl;
        float tiltX;
        float steer;
    };
    // Tilt: 0.05 g dead zone, then 2 per g.
    const std::vector<Case> cases = {
        {"arrows", false, false, true, true, 0.3f, 0.3f},
        {"tilt", false, true, true, true, 0.3f, 0.5f},
        {"tilt inside its dead zone", false, true, true, true, -0.04f, 0.0f},
        {"tilt hard left", false, true, true, true, -0.9f, -1.0f},
        {"steering wheel", true, false, true, true, 0.3f, -0.8f},
        {"wheel switch, no wheel: arrows", true, false, false, true, 0.3f, 0.3f},
        {"both switches: the wheel", true, true, true, true, 0.3f, -0.8f},
        {"both switches, no wheel: tilt", true, true, false, true, 0.3f, 0.5f},
        {"no control", false, false, true, false, 0.3f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctl->steeringWheelControl = c.wheelSwitch;
        ctl->useAccelerometerForSteering = c.tiltSwitch;
        ctl->steeringWheel = c.wheelSet ? wheel : nullptr;
        ctl->canControl = c.canControl;
        Input::SetAcceleration({c.tiltX, 0, -1});
        DriveFor(0.05f);
        EXPECT_NEAR(ctl->steering(), c.steer, 1e-4f);
        // No throttle is given, so the car stays near rest, where the lock is still close to
        // steerAngle. The wide tolerance leaves room for the little narrowing there is.
        EXPECT_NEAR(ctl->FrontRightWheelCollider->steerAngle, c.steer * ctl->steerAngle, 0.2f);
    }
}

TEST_F(CarControllerTest, PedalsDriveAndBrake) {
    ctl->gasInput = 1.0f;
    DriveFor(3.0f);
    EXPECT_GT(ForwardSpeed(), 3.0f) << "gas pedal";
    // Released so that the drive in the next part comes from the axis alone.
    ctl->gasInput = 0.0f;

    Input::SetAxis("Vertical", 1.0f);
    Input::SetAxis("Brake", 1.0f);
    DriveFor(0.1f);
    EXPECT_EQ(ctl->motorInput(), 0.0f) << "the brake pedal cuts the drive";
    for (WheelCollider* w : Wheels()) EXPECT_EQ(w->brakeTorque, ctl->brakeTorque);
    // The throttle axis is still at 1, so the car stops only if the brake keeps winning over it.
    DriveFor(5.0f);
    EXPECT_LT(GroundKmh(), 1.0f);

    // With the axis at zero, the 0.5 read below can only come from brakeInput. Even a partial
    // brake cuts the motor completely.
    Input::SetAxis("Brake", 0.0f);
    ctl->brakeInput = 0.5f;
    DriveFor(0.1f);
    EXPECT_EQ(ctl->brakeValue(), 0.5f);
    EXPECT_EQ(ctl->motorInput(), 0.0f);
}

TEST_F(CarControllerTest, WheelMeshesFollowTheWheels) {
    Input::SetAxis("Vertical", 1.0f);
    Input::SetAxis("Horizontal", 1.0f);
    DriveFor(1.0f);
    Vector3 pos;
    Quaternion rot;
    ctl->FrontLeftWheelCollider->GetWorldPose(pos, rot);
    EXPECT_LT(Vector3::Distance(ctl->FrontLeftWheelTransform->position(), pos), 1e-3f);
    // The mesh started out rolled 90 degrees about z. Its starting rotation stands on the right of
    // the product, so it is applied in the wheel's own space and survives both spin and steering;
    // on the left it would be a turn about the world's z.
    EXPECT_LT(Quaternion::Angle(ctl->FrontLeftWheelTransform->rotation(), rot * Quaternion::Euler(0, 0, 90)), 0.1f)
        << "turned and steered with the wheel, still on its side";
    ctl->RearRightWheelCollider->GetWorldPose(pos, rot);
    EXPECT_LT(Vector3::Distance(ctl->RearRightWheelTransform->position(), pos), 1e-3f);
}

TEST_F(CarControllerTest, OffTheThrottleItSlowsToAStopByItself) {
    Input::SetAxis("Vertical", 1.0f);
    DriveFor(8.0f);
    // Makes sure the coasting starts from above 36 km/h, about 10 m/s; otherwise a slow car would
    // pass the stopping checks for nothing.
    ASSERT_GT(Kmh(), ctl->maxspeed * 0.9f);
    Input::SetAxis("Vertical", 0.0f);
    const Vector3 from = car->transform().position();
    DriveFor(8.0f);
    EXPECT_LT(GroundKmh(), 1.0f) << "engine braking and rolling resistance stop it";
    EXPECT_LT(Vector3::Distance(from, car->transform().position()), 40.0f) << "within a few car lengths";

    // Without them it rolls on, as it did before.
    Park();
    ctl->engineBraking = 0.0f;
    Input::SetAxis("Vertical", 1.0f);
    DriveFor(8.0f);
    Input::SetAxis("Vertical", 0.0f);
    DriveFor(8.0f);
    EXPECT_GT(GroundKmh(), 10.0f);
}

// Nose against a wall with full throttle and the wheel turned: it backs off and
// turns away to the steered side, then drives on.
TEST_F(CarControllerTest, PressedAgainstAWallItSteersOutOfTheContact) {
    GameObject* wall = Make("wall");
    // The wall is 1 thick, so its near face is at z = 11.5. The car's nose starts near z = 2,
    // which leaves about 9.5 m of run-up.
    wall->transform().setPosition({0, 2, 12});
    wall->AddComponent<BoxCollider>()->setSize({60, 4, 1});
    struct Case {
        const char* name;
        float steer;
        float yawSign;  // which way the heading turns
    };
    for (const Case c : {Case{"right", 1.0f, 1.0f}, Case{"left", -1.0f, -1.0f}, Case{"straight", 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.name);
        // The wall stays between cases, so the car is put back facing it with a yaw of zero and no
        // steering held.
        Park();
        Input::SetAxis("Vertical", 1.0f);
        DriveFor(4.0f);  // into the wall
        ASSERT_LT(GroundKmh(), 2.0f) << "stopped by the wall";
        // The steering is added only after contact, with the throttle still held, so the turn has
        // to begin from standstill against the wall.
        Input::SetAxis("Horizontal", c.steer);
        DriveFor(3.0f);
        const float yaw = Mathf::DeltaAngle(0.0f, car->transform().eulerAngles().y);
        if (c.yawSign == 0.0f) {
            EXPECT_LT(std::fabs(yaw), 5.0f) << "straight on it stays: backing off is the driver's choice";
            EXPECT_FALSE(ctl->freeing());
        } else {
            EXPECT_GT(yaw * c.yawSign, 30.0f) << "turned away from the wall";
        }
    }
}

}  // namespace
}  // namespace fc
