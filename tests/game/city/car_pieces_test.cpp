// The pieces around computer cars and the drivable car: the brake zone, the
// wheels that follow their colliders, the drivable car's wheels and nitro,
// the timed removal and the tachometer.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/kits/car_controle_script.h"
#include "engine/kits/path_car_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/ui/gui_system.h"
#include "game/city/ai_brake_sector.h"
#include "game/city/ai_path.h"
#include "game/city/ai_wheel_coillider.h"
#include "game/city/car_control_nitro.h"
#include "game/city/destroy_timer_script.h"
#include "game/city/vehicle_gui.h"
#include "game/city/wheel_script.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"
#include "game/firetruck/vehicle_control.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::GameObject;
using fc::Vector3;

// Puts flat ground under each test and builds a computer car on request. Components are then
// driven in two ways: by stepping the world, or by calling a trigger or update method directly
// when other updates must not change the values under test.
class CarPieces : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        world().System<fc::PhysicsWorld>();
        GameObject* ground = Make("ground");
        // The box is 1 m high, so centring it at -0.5 puts its top face at y = 0, the level from
        // which the tests count wheel heights.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<fc::BoxCollider>()->setSize({500, 1, 500});
    }

    GameObject* Child(GameObject& parent, const std::string& name, Vector3 local) {
        GameObject* go = Make(name);
        go->transform().SetParent(&parent.transform(), false);
        go->transform().setLocalPosition(local);
        return go;
    }

    // A computer car driving a square path, its body tagged "AI".
    fc::PathCarController* PathCar(Vector3 at) {
        GameObject* route = Make("Route");
        route->AddComponent<AIPath>();
        // The nodes are added in this order. The car starts on the last corner, and the first lies
        // 40 m ahead of it along z.
        const Vector3 corners[] = {{0, 0, 40}, {40, 0, 40}, {40, 0, 0}, {0, 0, 0}};
        for (const Vector3& c : corners) Child(*route, "node", at + c);
        GameObject* car = Make("Car_Ai");
        // At 0.8 m the wheel centres, 0.2 lower, are 0.6 m above the ground. That is within the
        // 0.7 m reach of radius 0.4 plus suspension 0.3, so the wheels have contact from the
        // start.
        car->transform().setPosition(at + Vector3{0, 0.8f, 0});
        // The tag sits on the object that carries the body collider, because the brake zone is
        // handed that collider and judges by the tag.
        car->setTag(Tags::AI);
        car->AddComponent<fc::Rigidbody>()->setMass(1000);
        car->AddComponent<fc::BoxCollider>()->setSize({1.8f, 0.6f, 4});
        auto* ai = car->AddComponent<fc::PathCarController>();
        ai->path = &route->transform();
        auto wheel = [&](const std::string& n, Vector3 local) {
            auto* w = Child(*car, n, local)->AddComponent<fc::WheelCollider>();
            w->radius = 0.4f;
            w->suspensionDistance = 0.3f;
            return w;
        };
        ai->wheelFL = wheel("FL", {-0.85f, -0.2f, 1.4f});
        ai->wheelFR = wheel("FR", {0.85f, -0.2f, 1.4f});
        ai->wheelRL = wheel("RL", {-0.85f, -0.2f, -1.4f});
        ai->wheelRR = wheel("RR", {0.85f, -0.2f, -1.4f});
        return ai;
    }
};

TEST_F(CarPieces, BrakeZoneBrakesFastComputerCarsAndLetsSlowOnesGo) {
    fc::PathCarController* car = PathCar({0, 0, 0});
    GameObject* zoneGo = Make("Zone");
    auto* box = zoneGo->AddComponent<fc::BoxCollider>();
    box->setSize({10, 4, 10});
    box->isTrigger = true;
    auto* zone = zoneGo->AddComponent<AIBrakeSector>();
    zone->maxBreakTorque = 900;
    zone->minCarSpeed = 20;
    auto* bodyCollider = car->GetComponent<fc::BoxCollider>();

    struct Case {
        float speed;
        bool inSector;
        float torque;
    };
    // The threshold itself counts as fast: 20 brakes, 19.9 does not. The slow case sits between
    // two fast ones, so it shows the torque being released and then applied again.
    const Case cases[] = {{20, true, 900}, {19.9f, false, 0}, {35, true, 900}};
    for (const Case& c : cases) {
        car->currentSpeed = c.speed;
        // Called directly, with no frame stepped in between, so the car's own update cannot
        // recompute the speed set above or the torques read below.
        zone->OnTriggerStay(*bodyCollider);
        EXPECT_EQ(car->inSector, c.inSector) << c.speed;
        EXPECT_TRUE(car->isBreaking) << c.speed;  // still counted as braking below the speed
        EXPECT_FLOAT_EQ(car->wheelRL->brakeTorque, c.torque) << c.speed;
        EXPECT_FLOAT_EQ(car->wheelRR->brakeTorque, c.torque) << c.speed;
    }
    // The last case left 900 on the rear wheels, so leaving the zone has something to clear: both
    // flags and the torque.
    zone->OnTriggerExit(*bodyCollider);
    EXPECT_FALSE(car->inSector);
    EXPECT_FALSE(car->isBreaking);
    EXPECT_FLOAT_EQ(car->wheelRL->brakeTorque, 0);

    // Anything not tagged "AI" is left alone.
    GameObject* other = Make("Other");
    auto* otherBox = other->AddComponent<fc::BoxCollider>();
    zone->OnTriggerStay(*otherBox);
    EXPECT_FALSE(car->isBreaking);
}

TEST_F(CarPieces, AComputerCarDrivesItsPathAndAZoneOnItSlowsIt) {
    fc::PathCarController* car = PathCar({0, 0, 0});
    car->topSpeed = 40;
    StepSeconds(12);
    EXPECT_GE(car->currentNode, 1);
    EXPECT_GT(car->currentSpeed, 10);
    EXPECT_LE(car->currentSpeed, 50);
    // A zone over the whole square, braking anything above 10 km/h.
    GameObject* zoneGo = Make("Zone");
    auto* box = zoneGo->AddComponent<fc::BoxCollider>();
    // Centred on the origin, the box spans -100 to 100 in x and z and holds the whole 0 to 40
    // square, so the car is inside it anywhere on its path. Here the physics steps deliver the
    // trigger calls.
    box->setSize({200, 10, 200});
    box->isTrigger = true;
    auto* zone = zoneGo->AddComponent<AIBrakeSector>();
    zone->maxBreakTorque = 1500;
    zone->minCarSpeed = 10;
    StepSeconds(6);
    EXPECT_TRUE(car->isBreaking);
    // The zone lets go below 10, so the speed can hover about that threshold, and 12 leaves room
    // for it. isBreaking stays true in both phases, so the check above does not depend on the
    // moment of sampling.
    EXPECT_LT(car->currentSpeed, 12);
}

TEST_F(CarPieces, VisibleWheelsFollowTheirColliders) {
    GameObject* car = Make("Car");
    car->transform().setPosition({0, 0.6f, 0});
    auto* col = Child(*car, "WheelCollider", {0, 0, 0})->AddComponent<fc::WheelCollider>();
    col->radius = 0.4f;
    col->suspensionDistance = 0.3f;
    col->steerAngle = 20;
    // A separate root object, so its pose comes from the follower and not from a parent. The car
    // has no Rigidbody and stays at the height it is given.
    GameObject* visible = Make("Wheel");
    auto* follow = visible->AddComponent<AIWheelCoillider>();
    follow->myWheelCollider = col;
    Step();
    fc::Vector3 e = visible->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 20, 1e-3f);
    // The ray from 0.6 m meets the ground within radius + travel: the tyre sits on it.
    EXPECT_NEAR(visible->transform().position().y, 0.4f, 1e-3f);

    car->transform().setPosition({0, 3, 0});  // lifted off: hangs at full travel
    Step();
    EXPECT_NEAR(visible->transform().position().y, 2.7f, 1e-3f);
}

TEST_F(CarPieces, NitroDrainsWhileHeldRechargesAndEndsAtEmpty) {
    GameObject* car = Make("Car");
    auto* script = car->AddComponent<fc::CarControleScript>();
    auto* n = car->AddComponent<CarControlNitro>();
    Step();
    EXPECT_FLOAT_EQ(n->currentTorque, 20);  // not boosting: the plain torque
    EXPECT_FLOAT_EQ(n->nitroVolume, 81);
    Step();
    EXPECT_FLOAT_EQ(script->maxTorque, 20);  // handed over a frame later

    fc::Input::SetKey(fc::KeyCode::Z, true);
    Step();  // Z is read at the end of the frame
    Step();
    EXPECT_FLOAT_EQ(n->currentTorque, 50);
    // The volume moves by one a frame: 81 and 82 in the first two frames, 83 in the frame that had
    // not read Z yet, then back to 82 in the first boosted one.
    EXPECT_FLOAT_EQ(n->nitroVolume, 82);
    // One unit lasts a single boosted frame, and the torque falls back to 20 in the same frame
    // that empties it, although Z is still held.
    n->nitroVolume = 1;
    Step();
    EXPECT_FLOAT_EQ(n->nitroVolume, 0);
    EXPECT_FLOAT_EQ(n->currentTorque, 20);
    fc::Input::SetKey(fc::KeyCode::Z, false);
    n->nitroVolume = 100;
    // The release is also read at a frame's end, so the first of these frames may still see Z
    // held; the others leave time to refill and to press against the limit.
    Step(3);
    EXPECT_FLOAT_EQ(n->nitroVolume, 100);  // never above the limit

    const fc::GuiFrame& gui = fc::GuiSystem::Get().lastFrame();
    const fc::GuiCall* torque = gui.Find("Current torque : ");
    ASSERT_NE(torque, nullptr);
    EXPECT_EQ(torque->text, "Current torque : 20");
    EXPECT_EQ(torque->rect, (fc::Rect{100, 50, 300, 100}));
    const fc::GuiCall* volume = gui.Find("Nitro Volume : ");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->text, "Nitro Volume : 100");
}

TEST_F(CarPieces, DrivableCarWheelsDriveSteerAndHandBrake) {
    GameObject* car = Make("Car");
    car->transform().setPosition({0, 0.8f, 0});
    car->AddComponent<fc::Rigidbody>()->setMass(1000);
    car->AddComponent<fc::BoxCollider>()->setSize({1.8f, 0.6f, 4});
    auto* script = car->AddComponent<fc::CarControleScript>();
    script->maxTorque = 300;
    script->idleLightMaterial = fc::Material::Create("idle", fc::Color::grey());
    script->brakeLightMaterial = fc::Material::Create("brake", fc::Color::red());
    script->backLightObject = fc::CreatePrimitive(fc::PrimitiveType::Cube, "backlight", fc::Color::white());
    auto wheel = [&](const std::string& n, Vector3 local, wheelType type, bool hand) {
        GameObject* go = Child(*car, n, local);
        auto* col = go->AddComponent<fc::WheelCollider>();
        col->radius = 0.4f;
        col->suspensionDistance = 0.3f;
        // Set before WheelScript is added, which takes the value over as myForwardFriction,
        // checked below.
        col->forwardFriction.stiffness = 1.2f;
        auto* ws = go->AddComponent<WheelScript>();
        ws->typeOfWheel = type;
        ws->handBreakable = hand;
        ws->wheelTransform = &Make(n + "_mesh")->transform();
        return ws;
    };
    // The front pair steers, and the rear pair drives and takes the hand brake, so the checks use
    // one wheel of each: fl for steering, rl for torque, brake and grip.
    WheelScript* fl = wheel("FL", {-0.85f, -0.2f, 1.4f}, wheelType::Steer, false);
    wheel("FR", {0.85f, -0.2f, 1.4f}, wheelType::Steer, false);
    WheelScript* rl = wheel("RL", {-0.85f, -0.2f, -1.4f}, wheelType::Motor, true);
    wheel("RR", {0.85f, -0.2f, -1.4f}, wheelType::Motor, true);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(rl->myForwardFriction, 1.2f);
    EXPECT_FLOAT_EQ(rl->wheel->brakeTorque, script->decellarationSpeed);  // coasting: engine braking

    fc::Input::SetAxis("Vertical", 1);
    fc::Input::SetAxis("Horizontal", 1);
    StepSeconds(3);
    EXPECT_GT(script->currentSpeed, 10);
    EXPECT_FLOAT_EQ(rl->wheel->motorTorque, 300);
    EXPECT_FLOAT_EQ(rl->wheel->brakeTorque, 0);
    EXPECT_GT(fl->wheel->steerAngle, 0);
    EXPECT_LT(fl->wheel->steerAngle, script->lowSpeedSteerAngel);  // less lock at speed

    // The hand brake while moving: rear grip drops to the slip values, the brake light shows.
    fc::Input::SetAxis("Vertical", 0);
    fc::Input::SetAxis("Horizontal", 0);
    fc::Input::SetAxis("Brake", 1);
    Step(2);
    EXPECT_FLOAT_EQ(rl->wheel->motorTorque, 0);
    EXPECT_FLOAT_EQ(rl->wheel->brakeTorque, script->maxBrakeTorque);
    EXPECT_FLOAT_EQ(rl->wheel->forwardFriction.stiffness, 0.05f);
    EXPECT_EQ(script->backLightObject->GetComponent<fc::Renderer>()->sharedMaterial(), script->brakeLightMaterial);

    // Almost stopped (0.5 km/h): the grip stays as it was and the light goes idle.
    rl->wheel->forwardFriction.stiffness = 0.7f;
    script->currentSpeed = 0.5f;
    // Called directly so that the 0.5 set above is the speed it sees, not one computed anew from
    // the moving body. The brake axis is still 1, so the low speed alone accounts for the
    // different outcome.
    rl->FixedUpdate();
    EXPECT_FLOAT_EQ(rl->wheel->forwardFriction.stiffness, 0.7f);
    EXPECT_EQ(script->backLightObject->GetComponent<fc::Renderer>()->sharedMaterial(), script->idleLightMaterial);
}

TEST_F(CarPieces, TimedObjectsGoAfterTheirTime) {
    GameObject* puff = Make("Puff");
    auto* t = puff->AddComponent<DestroyTimerScript>();
    t->destroyAfter = 1;
    // The Ref turns false once its object is destroyed, whereas the plain pointer would be left
    // dangling. The two waits bracket the limit of 1 s: 0.9 s, then 1.1 s.
    fc::Ref<GameObject> ref(puff);
    StepSeconds(0.9f);
    EXPECT_TRUE(ref);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(CarPieces, TachometerNeedleGearAndSpeedForThePlayersVehicleOnly) {
    // The needle turns 0.05 degrees per rpm from -175: 1000 gives -125, 2000 gives -75 and 5300
    // gives 90. It stops there; 7000 would otherwise give 175.
    const std::pair<float, float> needle[] = {{0, -175}, {5300, 90}, {7000, 90}, {2000, -75}};
    for (const auto& [rpm, angle] : needle) EXPECT_FLOAT_EQ(VehicleGUI::NeedleAngle(rpm), angle) << rpm;

    auto* control = MakeWith<Control>("Control");
    control->setEnabled(false);
    control->by_auto_btn = Make("by_auto_btn");
    GameObject* car = Make("Train");
    auto* identity = car->AddComponent<Cameras>();
    auto* drive = car->AddComponent<VehicleControl>();
    // Disabled so that its own update does not overwrite the gear, speed and rpm that the cases
    // set by hand.
    drive->setEnabled(false);
    auto* gui = car->AddComponent<VehicleGUI>();
    gui->control = control;
    gui->cameras = identity;
    // The gauges are drawn when this name matches the vehicle's identity and by_auto_btn is
    // active; the end of the test breaks each condition in turn.
    control->name_car = identity->EnsureIdentity();

    struct Case {
        int gear;
        float speed;
        const char* shown;
    };
    // Near standstill N wins over the gear: gear 2 at speed 1 and gear 0 at 0.5 both show N, while
    // gear 0 at 12 shows R.
    const Case cases[] = {{3, 40, "3"}, {0, 12, "R"}, {2, 1, "N"}, {0, 0.5f, "N"}};
    for (const Case& c : cases) {
        drive->currentGear = c.gear;
        drive->speed = c.speed;
        drive->motorRPM = 1000;
        Step();
        const fc::GuiFrame& frame = fc::GuiSystem::Get().lastFrame();
        const fc::GuiCall* speed = frame.Find(" KM/H");
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->text, std::to_string(static_cast<int>(c.speed)) + " KM/H");
        EXPECT_EQ(speed->color, fc::Color::yellow());
        bool found = false;
        // The gear is matched by text and rect together, since a single character could also occur
        // in another call.
        for (const fc::GuiCall& call : frame.calls)
            found = found || (call.rect == fc::Rect{175, 175, 250, 250} && call.text == c.shown);
        EXPECT_TRUE(found) << c.shown;
        EXPECT_FLOAT_EQ(gui->thisAngle, -125);
    }
    control->by_auto_btn->SetActive(false);  // on foot: nothing drawn
    Step();
    EXPECT_EQ(fc::GuiSystem::Get().lastFrame().Find(" KM/H"), nullptr);
    // Restored first, so that the changed name alone is what stops the drawing.
    control->by_auto_btn->SetActive(true);
    control->name_car = "another vehicle";
    Step();
    EXPECT_EQ(fc::GuiSystem::Get().lastFrame().Find(" KM/H"), nullptr);
}

}  // namespace
}  // namespace firecity
