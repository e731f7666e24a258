// The gearbox drive model on the real physics: who it listens to, how it
// shifts, what a parked vehicle does, and a drive through the gears.
#include "game/firetruck/vehicle_control.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::GameObject;
using fc::Vector3;

// Puts vehicles on flat ground under one shared controller. Several vehicles can stand in the
// world at once, and the controller's name_car decides which of them obeys the pedals.
class VehicleControlTest : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        world().System<fc::PhysicsWorld>();
        GameObject* ground = Make("ground");
        // The box is 1 unit high, so lowering it by half puts its top at y = 0.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<fc::BoxCollider>()->setSize({2000, 1, 2000});
        // The driving controller only holds the pedal values and the identity here.
        control = MakeWith<Control>("Control");
        control->setEnabled(false);
    }

    // A 1200 kg vehicle on four 0.4 m wheels, standing still.
    VehicleControl* Vehicle(const std::string& name, Vector3 at) {
        // The build stays open until the wheels, controller and lamp are connected, so the
        // component does not begin with empty references.
        world().BeginBuild();
        GameObject* car = Make(name);
        car->transform().setPosition(at);
        auto* body = car->AddComponent<fc::Rigidbody>();
        body->setMass(1200);
        body->angularDrag = 0.5f;
        car->AddComponent<fc::BoxCollider>()->setSize({1.8f, 0.6f, 4.0f});
        auto* identity = car->AddComponent<Cameras>();
        auto* v = car->AddComponent<VehicleControl>();
        v->control = control;
        v->cameras = identity;
        v->springs = 30000;
        v->dampers = 3000;
        v->stiffness = 1.0f;
        v->torque = 120;
        v->wheelDrive = JWheelDrive::Back;
        v->wheelFR = Wheel(*car, "FR", {0.85f, -0.2f, 1.4f});
        v->wheelFL = Wheel(*car, "FL", {-0.85f, -0.2f, 1.4f});
        v->wheelBR = Wheel(*car, "BR", {0.85f, -0.2f, -1.4f});
        v->wheelBL = Wheel(*car, "BL", {-0.85f, -0.2f, -1.4f});
        GameObject* lamp = Make("BrakeLight");
        lamp->transform().SetParent(&car->transform(), false);
        v->brakeLights.emplace_back(lamp->AddComponent<fc::Light>());
        // The lamp starts dark, so a later reading of 8 must have come from the vehicle.
        v->brakeLights[0]->intensity = 0;
        world().EndBuild();
        return v;
    }

    // A wheel object with identity rotation; its look is a cylinder on its side.
    fc::Transform* Wheel(GameObject& car, const std::string& name, Vector3 local) {
        GameObject* w = Make(name);
        w->transform().SetParent(&car.transform(), false);
        w->transform().setLocalPosition(local);
        GameObject* tyre = fc::CreatePrimitive(fc::PrimitiveType::Cylinder, name + "_tyre", fc::Color::black());
        tyre->transform().SetParent(&w->transform(), false);
        // Scaling the cylinder to 0.8 across gives the 0.4 m radius that the wheel colliders are
        // expected to measure. Turning it by 90 degrees about z lays its axis along the axle.
        tyre->transform().setLocalScale({0.8f, 0.15f, 0.8f});
        tyre->transform().setLocalEulerAngles({0, 0, 90});
        return &w->transform();
    }

    // A vehicle listens while name_car equals its own identity, so driving another one also
    // releases the first.
    void Drive(VehicleControl& v) { control->name_car = v.cameras->EnsureIdentity(); }
    // The disabled controller does not read the axes by itself, so they are read here by hand. The
    // values then hold until the next call.
    void Pedals(float accel, bool brake = false) {
        fc::Input::SetAxis("Vertical", accel);
        fc::Input::SetAxis("Brake", brake ? 1.0f : 0.0f);
        control->ReadPedals();
    }

    Control* control = nullptr;
};

TEST_F(VehicleControlTest, WheelCollidersAreBuiltFromTheVisibleWheels) {
    VehicleControl* v = Vehicle("Train", {0, 0.8f, 0});
    Step();
    for (const auto& w : v->wheels) {
        ASSERT_TRUE(w.col);
        EXPECT_EQ(w.go->name(), "WheelCollider");
        EXPECT_EQ(w.go->transform().parent(), &v->transform());
        EXPECT_NEAR(w.col->radius, 0.4f, 1e-3f);  // measured from the tyre
        EXPECT_FLOAT_EQ(w.col->suspensionDistance, 0.2f);
        EXPECT_FLOAT_EQ(w.col->sidewaysFriction.asymptoteValue, 7500);
    }
    // Wheel 0 steers and is not driven; wheels 2 and 3 are at the back, where steering is 0 and
    // the chosen rear drive puts the motor.
    EXPECT_FLOAT_EQ(v->wheels[0].maxSteer, 30);
    EXPECT_FLOAT_EQ(v->wheels[2].maxSteer, 0);
    EXPECT_FALSE(v->wheels[0].motor);
    EXPECT_TRUE(v->wheels[3].motor);
    EXPECT_EQ(log().Count("No audio source, add one to the car with looping engine noise (but can be turned off"), 1);

    // This vehicle has no wheels connected. Three frames must still log the message once, not once
    // a frame.
    world().BeginBuild();
    auto* broken = Make("Broken")->AddComponent<VehicleControl>();
    broken->gameObject().AddComponent<fc::Rigidbody>();
    world().EndBuild();
    Step(3);
    EXPECT_EQ(log().Count("wheel not connected to script!"), 1);
}

TEST_F(VehicleControlTest, AParkedVehicleIgnoresThePedalsAndShowsItsBrakeLights) {
    VehicleControl* mine = Vehicle("Mine", {0, 0.8f, 0});
    VehicleControl* parked = Vehicle("Parked", {10, 0.8f, 0});
    Step();
    Drive(*mine);
    fc::Input::SetAcceleration({0.3f, 0, 0});
    Pedals(1);
    // Both vehicles share the controller and its full pedal. Only the one whose identity was set
    // may gain speed; the other holds itself with 200 of brake torque on its wheels.
    StepSeconds(2);
    EXPECT_GT(mine->speed, 5);
    EXPECT_LT(parked->speed, 0.5f);
    EXPECT_NEAR(parked->brakeLights[0]->intensity, 8, 0.1f);
    EXPECT_NEAR(mine->brakeLights[0]->intensity, 0, 0.1f);
    for (const auto& w : parked->wheels) {
        EXPECT_FLOAT_EQ(w.col->steerAngle, 0);
        EXPECT_FLOAT_EQ(w.col->brakeTorque, 200);
    }
    EXPECT_NE(mine->wheels[0].col->steerAngle, 0);  // the tilt steers the vehicle being driven

    // The other vehicle's identity: now it drives and the first one stops listening.
    Drive(*parked);
    StepSeconds(1);
    EXPECT_GT(parked->speed, 2);
    for (const auto& w : mine->wheels) EXPECT_FLOAT_EQ(w.col->brakeTorque, 200);
}

TEST_F(VehicleControlTest, GearboxShiftsIntoAndOutOfReverseAndIsRateLimited) {
    VehicleControl* v = Vehicle("Train", {0, 0.8f, 0});
    Step();
    Drive(*v);
    // The waits of more than a second before a shift outlast the pause the gearbox keeps between
    // two shifts.
    StepSeconds(1.2f);
    Pedals(-1);
    Step(2);
    // Gear 0 is reverse and gear 1 the first forward gear.
    EXPECT_EQ(v->currentGear, 0);
    StepSeconds(1.5f);
    // The speed counts as positive when rolling backwards too.
    EXPECT_GT(v->speed, 1);  // backing up
    // The brake takes off the backward speed first, so that the forward pedal can bring in gear 1
    // within 0.3 seconds.
    Pedals(0, true);
    StepSeconds(3);
    Pedals(1);
    StepSeconds(0.3f);
    EXPECT_EQ(v->currentGear, 1);

    Pedals(0);
    // With the automatic off, the gear changes below come from the explicit calls alone.
    v->automatic = false;
    StepSeconds(1.2f);
    const int gear = v->currentGear;
    v->ShiftUp();
    // This second call comes within the pause and is dropped, so the gear rises by one and not by
    // two.
    v->ShiftUp();
    EXPECT_EQ(v->currentGear, gear + 1);
    StepSeconds(1.1f);
    v->ShiftDown();
    EXPECT_EQ(v->currentGear, gear);
}

TEST_F(VehicleControlTest, RevLimiterAndAFiniteGripAtRest) {
    VehicleControl* v = Vehicle("Train", {0, 0.8f, 0});
    Step();
    EXPECT_FLOAT_EQ(v->brackF, 0);
    // The stiffness of the tyres depends on this divisor. At rest brackF is 0, and a divisor of 0
    // as well would make the stiffness infinite or not a number, which would spread into the
    // vehicle's position.
    EXPECT_GT(v->GripDivisor(), 0);
    Step();
    for (const auto& w : v->wheels) EXPECT_TRUE(std::isfinite(w.col->forwardFriction.stiffness));
    v->automatic = false;
    // The value is set above the limit by hand; one frame later the limiter has brought it to
    // exactly 5200.
    v->motorRPM = 6000;
    Step();
    EXPECT_FLOAT_EQ(v->motorRPM, 5200);
    EXPECT_TRUE(std::isfinite(v->transform().position().y));
}

TEST_F(VehicleControlTest, ThePedalsDriveItUpThroughTheGearsAndTheBrakeStopsIt) {
    VehicleControl* v = Vehicle("Train", {0, 0.8f, 0});
    Step();
    Drive(*v);
    Pedals(1);
    int highest = v->currentGear;
    for (int i = 0; i < 15 * 60; ++i) {
        Step();
        // The highest gear is remembered because the gearbox may have shifted down again by the
        // last frame.
        highest = std::max(highest, v->currentGear);
    }
    EXPECT_GE(highest, 3);
    EXPECT_GT(v->speed, 60);
    EXPECT_GT(v->motorRPM, v->idleRPM);
    // Holding back brakes all four wheels to a stop, then backs up in reverse.
    Pedals(-1);
    int frames = 0;
    // The loop ends at speed 4, before reversing could raise the speed again. The cap of 2400
    // frames makes brakes that do not hold fail the test instead of hanging it.
    while (v->speed > 4 && frames < 40 * 60) {
        Step();
        ++frames;
        // By frame 60 the brakes have had time to take hold while the vehicle is still rolling
        // fast.
        if (frames == 60) {
            for (const auto& w : v->wheels) EXPECT_FLOAT_EQ(w.col->brakeTorque, v->brakeTorque);
            EXPECT_NEAR(v->brakeLights[0]->intensity, 8, 0.1f);
        }
    }
    EXPECT_LE(v->speed, 4);
    StepSeconds(0.5f);
    EXPECT_EQ(v->currentGear, 0);
}

}  // namespace
}  // namespace firecity
