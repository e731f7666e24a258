/*
 * Builds small four-wheeled vehicles in a stepped physics world and checks how their wheel
 * colliders carry load, drive, brake, steer and report contact. A vehicle test places a car or
 * truck, usually lets it settle, sets torques or steering through Car, steps again and then
 * compares wheel hits, rpm and body motion with bounds worked out from mass, radius and spring
 * travel. Torques and angles stay on the wheels until set again, so coasting needs an explicit
 * zero. Fifty steps make one second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/physics/wheel_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace fc {
namespace {

// Holds plain pointers to objects in the scene, so a copy drives the same vehicle. The wheel order
// matters: Motor drives indices 2 and 3, Steer turns 0 and 1, and both builders list their wheel
// places in that order.
struct Car {
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

    // Signed speed along the nose: reversing gives a negative value, and sideways sliding adds
    // nothing.
    float speed() const { return Vector3::Dot(body->velocity(), body->transform().forward()); }
    float heading() const { return body->transform().eulerAngles().y; }
    void Motor(float torque) {
        wheels[2]->motorTorque = torque;
        wheels[3]->motorTorque = torque;
    }
    void Brake(float torque) {
        for (WheelCollider* w : wheels) w->brakeTorque = torque;
    }
    void Steer(float degrees) {
        wheels[0]->steerAngle = degrees;
        wheels[1]->steerAngle = degrees;
    }
    void SidewaysStiffness(float s) {
        for (WheelCollider* w : wheels) w->sidewaysFriction.stiffness = s;
    }
};

class Wheels : public test::PhysicsFixture {
protected:
    Car MakeCar(Vector3 position) {
        Car car;
        GameObject* root = Make("Car");
        root->transform().setPosition(position);
        auto* shell = root->AddComponent<BoxCollider>();
        shell->setSize({1.8f, 0.5f, 4.0f});
        // The shell's underside is 0.45 - 0.25 = 0.2 above the body's origin, while the wheels are
        // mounted at the origin's height. Even at full compression it clears flat ground, so the
        // wheels alone carry the car.
        shell->setCenter({0, 0.45f, 0});
        car.body = root->AddComponent<Rigidbody>();
        car.body->setMass(1200);
        car.body->setCenterOfMass({0, 0.1f, 0});
        const Vector3 places[4] = {{-0.85f, 0, 1.4f}, {0.85f, 0, 1.4f}, {-0.85f, 0, -1.4f}, {0.85f, 0, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = Make("Wheel");
            w->transform().SetParent(&root->transform(), false);
            w->transform().setLocalPosition(places[i]);
            car.wheels[static_cast<size_t>(i)] = w->AddComponent<WheelCollider>();
            car.wheels[static_cast<size_t>(i)]->radius = 0.4f;
        }
        return car;
    }

    // Built like the game's fire engine: a long heavy hull over stiff wheels at its corners.
    static constexpr float kTruckMass = 1500.0f;
    static constexpr float kTruckWheelHeight = 0.55f;  // wheel tops above the body's origin
    Car MakeTruck(Vector3 position, Vector3 euler = {}) {
        Car truck;
        GameObject* root = Make("Truck");
        root->transform().setPosition(position);
        root->transform().setEulerAngles(euler);
        auto* hull = root->AddComponent<BoxCollider>();
        // The hull's underside is 1.45 - 0.8 = 0.65 above the origin. At full compression the
        // origin is 0.05 below the ground, which still leaves 0.6 of clearance, so the summed
        // wheel forces can be compared with the whole load.
        hull->setCenter({0, 1.45f, 0});
        hull->setSize({2.4f, 1.6f, 7.0f});
        truck.body = root->AddComponent<Rigidbody>();
        truck.body->setMass(kTruckMass);
        truck.body->angularDrag = 0.5f;
        // Being 0.2 ahead of the middle, the centre of mass puts (2.3 + 0.2) / 4.6, about 54%, of
        // the resting weight on the front pair. Load checks per wheel on the truck therefore can't
        // expect equal quarters.
        truck.body->setCenterOfMass({0, 0.8f, 0.2f});
        const float x = 1.05f, y = kTruckWheelHeight, z = 2.3f;
        const Vector3 places[4] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
        for (int i = 0; i < 4; ++i) {
            GameObject* go = Make("Wheel");
            go->transform().SetParent(&root->transform(), false);
            go->transform().setLocalPosition(places[i]);
            auto* w = go->AddComponent<WheelCollider>();
            w->radius = 0.5f;
            w->suspensionDistance = 0.25f;
            w->mass = 40.0f;
            w->suspensionSpring = {200000.0f, 12000.0f, 0.5f};
            w->forwardFriction.stiffness = 1.4f;
            w->sidewaysFriction.stiffness = 1.6f;
            truck.wheels[static_cast<size_t>(i)] = w;
        }
        return truck;
    }
};

TEST_F(Wheels, DefaultsAreTheFamiliarOnes) {
    auto* w = MakeWith<WheelCollider>();
    EXPECT_FLOAT_EQ(w->radius, 0.5f);
    EXPECT_FLOAT_EQ(w->suspensionDistance, 0.3f);
    EXPECT_FLOAT_EQ(w->suspensionSpring.spring, 35000);
    EXPECT_FLOAT_EQ(w->suspensionSpring.damper, 4500);
    EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, 0.5f);
    EXPECT_FLOAT_EQ(w->mass, 20);
    EXPECT_FLOAT_EQ(w->forwardFriction.extremumSlip, 0.4f);
    EXPECT_FLOAT_EQ(w->forwardFriction.asymptoteValue, 0.5f);
    EXPECT_FLOAT_EQ(w->sidewaysFriction.extremumSlip, 0.2f);
    EXPECT_FLOAT_EQ(w->sidewaysFriction.asymptoteValue, 0.75f);
    // The curve: zero at no slip, peak at the extremum, flat past the asymptote.
    EXPECT_FLOAT_EQ(w->forwardFriction.Evaluate(0), 0.0f);
    EXPECT_FLOAT_EQ(w->forwardFriction.Evaluate(0.4f), 1.0f);
    // Slip counts by its size, so -2 reads the same flat tail as +2.
    EXPECT_FLOAT_EQ(w->forwardFriction.Evaluate(-2.0f), 0.5f);
    EXPECT_FALSE(w->isGrounded());
}

TEST_F(Wheels, CarSettlesOnItsSuspension) {
    Car car = MakeCar({0, 1.0f, 0});
    StepPhysics(150);
    for (WheelCollider* w : car.wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        // Asserted rather than expected, because the lines below read the hit.
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, ground_->GetComponent<BoxCollider>());
        // With the centre of mass midway between the wheels, each takes a quarter: 1200 * 9.81 / 4
        // = 2943 N, allowed about 10% for what is left of the settling.
        EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 300.0f);
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, w->radius, 0.02f);  // the drawn wheel touches the ground
    }
    EXPECT_NEAR(car.body->velocity().magnitude(), 0.0f, 0.05f);
    const float y = car.body->transform().position().y;
    // The bounds are the suspension's travel: origin height 0.4 (the radius) when fully
    // compressed, 0.7 (radius plus the default 0.3) when fully extended.
    EXPECT_GT(y, 0.4f);
    EXPECT_LT(y, 0.7f);
}

TEST_F(Wheels, MotorAcceleratesBrakeStopsAndRpmMatchesGroundSpeed) {
    Car car = MakeCar({0, 0.6f, 0});
    StepPhysics(50);
    car.Motor(300);
    StepPhysics(150);  // 3 s
    const float driven = car.speed();
    EXPECT_GT(driven, 3.0f);
    EXPECT_LT(driven, 15.0f);
    EXPECT_NEAR(car.body->transform().position().x, 0.0f, 0.2f);
    car.Motor(0);
    // A driven wheel slips while torque is applied, so a few coasting steps let it fall back to
    // rolling speed before rpm is compared.
    StepPhysics(5);
    for (WheelCollider* w : car.wheels) {
        // Metres per second over the circumference gives turns per second, times 60 for rpm. At 5
        // m/s and radius 0.4 that is about 119 rpm, with a tolerance near 7.
        const float groundRpm = car.speed() / (2 * Mathf::PI * w->radius) * 60;
        EXPECT_NEAR(w->rpm(), groundRpm, std::fabs(groundRpm) * 0.05f + 1.0f);
    }
    // More torque, faster.
    car.Motor(600);
    const float before = car.speed();
    StepPhysics(50);
    // The first run lasted 3 s, so driven / 3 is its mean gain per second. This run lasts one
    // second at double torque and must beat that by 30%.
    EXPECT_GT(car.speed() - before, (driven / 3.0f) * 1.3f);
    car.Motor(0);
    car.Brake(3000);
    StepPhysics(250);
    EXPECT_NEAR(car.speed(), 0.0f, 0.05f);
    for (WheelCollider* w : car.wheels) EXPECT_NEAR(w->rpm(), 0.0f, 0.5f);
    // A stopped car could still creep, so its position is held to 2 cm over another second.
    const float z = car.body->transform().position().z;
    StepPhysics(50);
    EXPECT_NEAR(car.body->transform().position().z, z, 0.02f);
}

TEST_F(Wheels, SteeredCarTurnsTowardsItsSteerAngle) {
    for (float steer : {20.0f, -20.0f}) {
        // Starts at x = 100 and x = -100. The first car is left in the scene with its motor on, so
        // the second needs room.
        Car car = MakeCar({steer * 5, 0.6f, 0});
        StepPhysics(30);
        car.Motor(200);
        StepPhysics(100);
        car.Steer(steer);
        StepPhysics(100);
        // DeltaAngle folds the heading around zero, so 330 reads as -30. Multiplying by the
        // steer's sign then lets one bound serve both directions.
        const float turned = Mathf::DeltaAngle(0, car.heading());
        EXPECT_GT(turned * Mathf::Sign(steer), 20.0f) << "steer " << steer;
        for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->isGrounded());
    }
}

TEST_F(Wheels, LowerSidewaysStiffnessSlidesMore) {
    Car grippy = MakeCar({-20, 0.6f, 0});
    Car slippery = MakeCar({20, 0.6f, 0});
    slippery.SidewaysStiffness(0.3f);
    StepPhysics(30);
    for (Car* car : {&grippy, &slippery}) car->Motor(400);
    StepPhysics(120);
    for (Car* car : {&grippy, &slippery}) car->Steer(25);
    float slipGrippy = 0, slipSlippery = 0;
    for (int i = 0; i < 60; ++i) {
        StepPhysics(1);
        WheelHit hit;
        // Slip rises and falls through the turn, so the peak over the 60 steps is kept instead of
        // the last value. The same rear wheel is read on both cars.
        if (grippy.wheels[2]->GetGroundHit(hit)) slipGrippy = std::max(slipGrippy, std::fabs(hit.sidewaysSlip));
        if (slippery.wheels[2]->GetGroundHit(hit)) slipSlippery = std::max(slipSlippery, std::fabs(hit.sidewaysSlip));
    }
    EXPECT_GT(slipSlippery, slipGrippy * 1.5f);
    // The car with less side grip also runs wide, turning at least 5 degrees less for the same
    // steer angle.
    EXPECT_GT(Mathf::DeltaAngle(0, grippy.heading()), Mathf::DeltaAngle(0, slippery.heading()) + 5.0f);
}

// A road as the city lays it: a long thin slab on the wider ground, its top 0.1 above.
class WheelLoad : public Wheels, public ::testing::WithParamInterface<float> {};

TEST_P(WheelLoad, TruckLoadHoldsSteadyOnAThinRoad) {
    GameObject* road = Make("road");
    road->transform().setPosition({0, 0.05f, 0});
    road->transform().setLocalScale({12, 0.1f, 300});
    auto* roadCollider = road->AddComponent<BoxCollider>();
    // Fully extended, the wheels reach down to 0.3 + 0.55 - 0.25 - 0.5 = 0.1, just the top of the
    // road, so the truck starts without a drop. From z = -100 it has 250 of road ahead.
    Car truck = MakeTruck({0, 0.3f, -100});
    StepPhysics(50);
    truck.Motor(GetParam());
    StepPhysics(50);  // past the squat as the drive comes in
    std::array<float, 4> last{};
    float largestChange = 0;
    int offTheRoad = 0;  // wheel steps not standing on the road
    for (int step = 0; step < 100; ++step) {
        StepPhysics(1);
        for (size_t i = 0; i < 4; ++i) {
            WheelHit hit;
            // A wheel that touches the wider ground instead of the slab counts as a miss too.
            if (!truck.wheels[i]->GetGroundHit(hit) || hit.collider != roadCollider) ++offTheRoad;
            // Skipped on the first step, when last still holds zeros and the whole load would look
            // like a change.
            if (step > 0) largestChange = std::max(largestChange, std::fabs(hit.force - last[i]));
            last[i] = hit.force;
        }
    }
    EXPECT_EQ(offTheRoad, 0);
    // A steady ride: no wheel's load moves by more than a few percent of its share in one step.
    EXPECT_LT(largestChange, 0.03f * kTruckMass * 9.81f / 4);
    if (GetParam() > 0) {
        EXPECT_GT(truck.speed(), 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(ParkedAndDriving, WheelLoad, ::testing::Values(0.0f, 1000.0f));

TEST_F(Wheels, FullCompressionStopsTheBodyLikeABumpStop) {
    Car truck = MakeTruck({0, 0.3f, 0});
    StepPhysics(100);
    // Fully compressed, the wheel tops sit a radius above the ground.
    const float bottomedOut = truck.wheels[0]->radius - kTruckWheelHeight;
    // Comes to about 220,700 N, some fifteen times the truck's weight, so something besides the
    // springs has to hold the body up.
    const float press = 15.0f * kTruckMass * 9.81f;  // twice what the springs carry fully compressed
    float lowest = truck.body->transform().position().y;
    for (int step = 0; step < 100; ++step) {
        // Added again before each step to keep the push constant.
        truck.body->AddForce({0, -press, 0});
        StepPhysics(1);
        lowest = std::min(lowest, truck.body->transform().position().y);
    }
    EXPECT_GT(lowest, bottomedOut - 0.01f);
    float carried = 0;
    for (WheelCollider* w : truck.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        carried += hit.force;
    }
    // The wheels report the load the stops take as well.
    EXPECT_NEAR(carried, press + kTruckMass * 9.81f, 0.1f * press);
    // Let go, it rises back onto its springs.
    StepPhysics(100);
    EXPECT_GT(truck.body->transform().position().y, bottomedOut + 0.05f);
}

TEST_F(Wheels, SoftSpringsBottomOutWithoutSinkingOnALandingCar) {
    Car car = MakeCar({0, 6.0f, 0});  // lands at 10 m/s on springs made for town roads
    // Any value above the starting height works, since the first step replaces it.
    float lowest = 100;
    // The fall takes about one second, which leaves two for the bounce to die down before the
    // wheels are checked.
    for (int step = 0; step < 150; ++step) {
        StepPhysics(1);
        lowest = std::min(lowest, car.body->transform().position().y);
    }
    EXPECT_GT(lowest, car.wheels[0]->radius - 0.01f);
    for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->isGrounded());
}

struct HoldCase {
    float mass;   // the game parks the engine at 5000
    float slope;  // degrees
};

class BrakeHold : public Wheels, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(BrakeHold, BrakedTruckStandsStillAndRollsOnceReleased) {
    const HoldCase c = GetParam();
    ground_->transform().setEulerAngles({c.slope, 0, 0});
    // Tilted with the ground so that all four wheels meet the slope together.
    Car truck = MakeTruck({0, 0.4f, 0}, {c.slope, 0, 0});
    // Replaces the builder's 1500. Springs and brakes stay the same, so the heavier cases ask more
    // of them.
    truck.body->setMass(c.mass);
    // At radius 0.5 this allows 8,000 N per wheel. The hardest case, 5000 at 8 degrees, pulls
    // downhill with about 6,800 N in total.
    truck.Brake(4000);
    StepPhysics(100);
    const Vector3 parked = truck.body->transform().position();
    StepPhysics(250);  // 5 s
    EXPECT_LT(Vector3::Distance(truck.body->transform().position(), parked), 0.01f);
    EXPECT_LT(truck.body->velocity().magnitude(), 0.01f);
    for (WheelCollider* w : truck.wheels) EXPECT_NEAR(w->rpm(), 0.0f, 0.1f);
    // Level ground gives nothing to roll the truck, so the release half applies to slopes alone.
    if (c.slope == 0.0f) return;
    truck.Brake(0);
    StepPhysics(250);
    EXPECT_GT(Vector3::Distance(truck.body->transform().position(), parked), 1.0f) << "released on the slope, it rolls";
}

// Test names may hold only letters, digits and underscores, so the values are cut to whole
// numbers, giving names like Mass5000Slope4. Cases that differ only in a fraction would clash, and
// a negative slope would put a minus sign in the name.
std::string HoldName(const ::testing::TestParamInfo<HoldCase>& info) {
    return "Mass" + std::to_string(static_cast<int>(info.param.mass)) + "Slope" +
           std::to_string(static_cast<int>(info.param.slope));
}

INSTANTIATE_TEST_SUITE_P(Table, BrakeHold,
                         ::testing::Values(HoldCase{1500, 0}, HoldCase{5000, 0}, HoldCase{1500, 4}, HoldCase{5000, 4},
                                           HoldCase{5000, 8}),
                         HoldName);

TEST_F(Wheels, WheelWithoutABodyOrOffTheGroundSpinsFreely) {
    Car car = MakeCar({0, 5, 0});
    // A kinematic body ignores gravity, which keeps the wheels hanging well out of reach of the
    // ground for the whole run.
    car.body->setIsKinematic(true);
    car.Motor(100);
    StepPhysics(10);
    EXPECT_FALSE(car.wheels[2]->isGrounded());
    // With no contact to push against, the motor torque goes into spinning the wheel up.
    EXPECT_GT(car.wheels[2]->rpm(), 10.0f);
    EXPECT_NEAR(car.body->transform().position().y, 5.0f, 1e-5f);
    WheelHit hit;
    EXPECT_FALSE(car.wheels[2]->GetGroundHit(hit));
}

}  // namespace
}  // namespace fc
