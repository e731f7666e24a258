// The simple drivable car's controller: it reads the car's signed speed and
// whether the hand brake is held; the path-following car keeps to its path.
#include "engine/kits/car_controle_script.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/kits/path_car_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

using CarKits = test::WorldFixture;

TEST_F(CarKits, SimpleCarReadsItsSignedSpeedAndTheHandBrake) {
    world().System<PhysicsWorld>();
    GameObject* car = Make("Car");
    car->transform().setEulerAngles({0, 90, 0});  // facing +x
    auto* body = car->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* script = car->AddComponent<CarControleScript>();
    struct Case {
        Vector3 velocity;
        float speed;
    };
    // Speed is in km/h along the car's own forward: 10 m/s on +x gives 10 * 3.6 = 36, and -5 m/s
    // gives -18. The last row slides sideways at 10 m/s and must read 0, which the plain length of
    // the velocity would not.
    const Case cases[] = {{{10, 0, 0}, 36}, {{-5, 0, 0}, -18}, {{0, 0, 10}, 0}};
    for (const Case& c : cases) {
        body->setVelocity(c.velocity);
        Step();
        EXPECT_NEAR(script->currentSpeed, c.speed, 0.5f) << c.speed;
    }
    EXPECT_FALSE(script->braked);
    Input::SetAxis("Brake", 1);
    Step();
    EXPECT_TRUE(script->braked);
    // The axis goes back to zero before the next step, so there Space is the one thing holding the
    // brake.
    Input::SetAxis("Brake", 0);
    Input::SetKey(KeyCode::Space, true);
    Step();
    EXPECT_TRUE(script->braked);
}

TEST_F(CarKits, PathCarAimsAtItsPointsInTurnAndLoops) {
    GameObject* route = Make("route");
    for (Vector3 p : {Vector3{0, 0, 10}, Vector3{10, 0, 10}}) {
        GameObject* node = Make("node");
        // Nodes are numbered by the order they are parented in, which is what GetChild counts by
        // below.
        node->transform().SetParent(&route->transform(), false);
        node->transform().setLocalPosition(p);
    }
    auto* car = MakeWith<PathCarController>("car");
    car->path = &route->transform();
    EXPECT_EQ(car->Target(), route->transform().GetChild(0));
    // With two nodes, index 3 wraps to 3 % 2 = 1, the second node.
    car->currentNode = 3;  // past the end: round again
    EXPECT_EQ(car->Target(), route->transform().GetChild(1));
    // A car without a path has a null target, so callers have to check for it.
    car->path.reset();
    EXPECT_EQ(car->Target(), nullptr);
}

}  // namespace
}  // namespace fc
