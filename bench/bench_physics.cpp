// Physics in a city-sized world through our layer, side by side with the same
// Bullet world driven directly, in one run:
//
// - BM_StepOverhead: the fair step. 2,000 buildings, 200 crates and balls
//   resting on free ground (never inside a building), 30 balls rolled to and
//   fro along their streets by the same force on both sides, so some bodies
//   keep moving while most sleep. Both worlds settle first, and both must end
//   with the same number of bodies awake.
// - BM_WheelsOverhead: cars on four wheels. Our wheel colliders (their own
//   ray and tyre model) against raw Bullet's ray test and a spring per wheel:
//   not the same work, so a figure of what a car costs, not of the layer.
// - BM_RaycastsOverhead: 10,000 casts, half hitting and half missing.
// - BM_StepBodies/N: how the step grows with the number of bodies.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

using namespace fc;
using Clock = std::chrono::steady_clock;

constexpr int kStatics = 2000;
constexpr int kCrates = 200;
constexpr int kRollers = 30;
constexpr int kCars = 30;
constexpr int kRays = 10000;
// Fifty steps make a simulated second, on both sides. The push, the damping and the wheel impulses
// are all worked out from this step, so changing it also changes what the step counts below mean
// in seconds.
constexpr float kStep = 0.02f;
constexpr float kPitch = 20.0f;  // block size: a 12 m building and an 8 m street
constexpr float kBuilding = 12.0f;
constexpr int kGrid = 45;  // 45 x 45 blocks hold the 2,000 buildings
constexpr float kCarMass = 1200.0f;
constexpr float kCrateMass = 20.0f;
constexpr float kRollPeriod = 4.0f;  // seconds for a roller to go and come back
constexpr float kRollPush = 3.0f;    // m/s², peak
constexpr int kWarmSteps = 300;      // six seconds: the crates have settled and sleep
// One timed block is 25 steps, half a simulated second, so the clock is read around a block and
// not around every single step.
constexpr int kRoundSteps = 25;
// In the car's own axes: entries 0 and 1 sit at the front (+z), 2 and 3 at the rear. AddCars
// steers and drives by these indices, so the order matters.
const std::array<Vector3, 4> kWheelPlaces{Vector3{-0.85f, 0, 1.4f}, Vector3{0.85f, 0, 1.4f}, Vector3{-0.85f, 0, -1.4f},
                                          Vector3{0.85f, 0, -1.4f}};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// ---------------------------------------------------------------- the city

struct Body {
    Vector3 position;
    float size = 1;  // box edge or ball diameter
    bool ball = false;
    // Filled in for every body, as a unit vector on x or z, but read only for the first
    // rollerCount entries of a list.
    Vector3 along;  // rollers: the street's direction
};

// The layout and rays that both worlds share. The generator has a fixed seed and its draws are
// taken in order, so adding or moving a draw shifts every building height and ray after it.
struct City {
    struct Box {
        Vector3 position, size;
    };
    std::vector<Box> buildings;
    // Origin and unit direction. The length is left to the caller, which casts 200 m on both
    // sides.
    std::vector<std::pair<Vector3, Vector3>> rays;
    // 45 * 20 / 2 = 450, so the city runs from -450 to 450 on x and z.
    float half = kGrid * kPitch * 0.5f;

    City() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < kStatics; ++i) {
            // Row by row, each building in the middle of its block: index 46 is column 1, row 1,
            // so x = z = 20 - 450 + 10 = -420. InsideABuilding inverts this numbering, so the two
            // have to change together.
            const float x = (i % kGrid) * kPitch - half + kPitch * 0.5f;
            const float z = (i / kGrid) * kPitch - half + kPitch * 0.5f;
            // Heights run from 6 to 36 m, which keeps every roof below the 40 m at which the rays
            // start.
            const float h = 6.0f + 30.0f * unit(rng);
            buildings.push_back({{x, h * 0.5f, z}, {kBuilding, h, kBuilding}});
        }
        // Half the rays come down on the city and hit; half run above the roofs and miss.
        for (int i = 0; i < kRays; ++i) {
            // Even rays aim at a point on the ground up to 50 m away on each axis, at most about
            // 81 m along the ray, so a 200 m cast reaches it. Odd rays stay level at 40 m, above
            // the tallest roof.
            const Vector3 from{(unit(rng) - 0.5f) * 2 * half, 40.0f, (unit(rng) - 0.5f) * 2 * half};
            const float dy = i % 2 == 0 ? -40.0f : 0.0f;
            const Vector3 to{from.x + (unit(rng) - 0.5f) * 100, from.y + dy, from.z + (unit(rng) - 0.5f) * 100};
            rays.emplace_back(from, (to - from).normalized());
        }
    }

    // Tests the footprint only, widened by reach; height is ignored. Looking at the point's own
    // block is enough because a building stands 4 m inside its block's edges, so a neighbour can't
    // matter while reach is 4 m or less. PlaceBodies asks for 2.87 m at most.
    bool InsideABuilding(Vector3 p, float reach) const {
        // Floor before the cast, because a cast alone rounds towards zero: x = -455 gives -0.25,
        // which would become column 0 instead of -1 and pass as inside the city.
        const int i = static_cast<int>(std::floor((p.x + half) / kPitch));
        const int j = static_cast<int>(std::floor((p.z + half) / kPitch));
        if (i < 0 || j < 0 || i >= kGrid || j >= kGrid) return true;  // off the city
        // The last row starts at index 44 * 45 = 1980, so its columns 20 to 44 have no building,
        // and indexing the vector there would run past its end.
        if (j * kGrid + i >= kStatics) return false;                  // an empty block of the last row
        const Box& b = buildings[static_cast<size_t>(j * kGrid + i)];
        return std::fabs(p.x - b.position.x) < b.size.x * 0.5f + reach &&
               std::fabs(p.z - b.position.z) < b.size.z * 0.5f + reach;
    }

    // Bodies on the streets, resting on the ground, none inside a building or another body.
    std::vector<Body> PlaceBodies(int count, int rollers, unsigned seed) const {
        // Draws places at random and keeps those that pass both clearance tests. There is no limit
        // on attempts, so count has to fit the streets. The first `rollers` entries of the result
        // are the rollers, and AddBodies in both worlds relies on that order.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<Body> out;
        while (static_cast<int>(out.size()) < count) {
            Body b;
            // Decided by how many are placed so far, so a rejected draw is tried again as the same
            // kind of body.
            const bool roller = static_cast<int>(out.size()) < rollers;
            b.ball = roller || out.size() % 3 == 0;
            b.size = roller ? 1.0f : 0.5f + unit(rng);
            // Keeps the body's side half a metre off the walls whatever its size: for a 1 m body
            // the lane is within 3 m of the street's middle, its side within 3.5 m, and the wall
            // is at 4 m.
            const float lane = (unit(rng) - 0.5f) * (kPitch - kBuilding - b.size - 1.0f);
            // Streets are centred on the edges between blocks. The factor picks edge 1 to 44, from
            // -430 to 430, which leaves out the city's outer rim.
            const float line = -half + kPitch * static_cast<float>(1 + static_cast<int>(unit(rng) * (kGrid - 1)));
            const float along = (unit(rng) - 0.5f) * 2.0f * (half - kPitch);
            const bool alongX = unit(rng) < 0.5f;
            b.position = alongX ? Vector3{along, 0, line + lane} : Vector3{line + lane, 0, along};
            // Starts a centimetre above the ground, so no body begins in penetration and has to be
            // pushed out by the solver.
            b.position.y = b.size * 0.5f + 0.01f;
            b.along = alongX ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
            // A roller travels about a metre each way; keep that clear too.
            const float reach = b.size * 0.87f + (roller ? 2.0f : 0.3f);
            // The 0.87 is just over half the square root of 3, so it covers a cube turned any way.
            // A roller's reach is 0.87 + 2 = 2.87 m, which holds it within 1.13 m of the street's
            // middle except at a crossing.
            if (InsideABuilding(b.position, reach)) continue;
            bool clear = true;
            // Compares the distance between centres with the sum of both bounding radii plus a
            // gap. This looks at every body placed so far, so the cost grows with the square of
            // count; it is paid during setup, outside the timed loops.
            for (const Body& o : out)
                if ((o.position - b.position).magnitude() < (o.size + b.size) * 0.87f + (roller ? 3.0f : 0.3f))
                    clear = false;
            if (clear) out.push_back(b);
        }
        return out;
    }
};

const City& TheCity() {
    // Built on the first call and shared by every benchmark in the run, so both worlds read the
    // same buildings and rays.
    static const City city;
    return city;
}

// The push on every roller at a step: the same on both sides.
float RollAcceleration(int step) {
    // One full swing takes 4 s, or 200 steps: zero at step 0, the peak of 3 m/s² at step 50, zero
    // again at step 100, then the same the other way.
    return kRollPush * std::sin(6.2831853f * static_cast<float>(step) * kStep / kRollPeriod);
}

// ---------------------------------------------------------------- our layer

struct LayerWorld {
    // Created by the member initializer, before the constructor body calls GameObject::Create,
    // which is given no world to work on.
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<Rigidbody*> bodies;
    std::vector<std::pair<Rigidbody*, Vector3>> rollers;
    // Sets the phase of the push. RawWorld keeps its own count, so the two sides get the same
    // forces only if they're stepped equally often.
    int steps = 0;

    LayerWorld() {
        GameObject* ground = GameObject::Create("Ground");
        // The slab is 1 m thick and centred at -0.5, which puts its top at y = 0, where the bodies
        // are placed.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
        for (const auto& b : TheCity().buildings) {
            GameObject* go = GameObject::Create("Building");
            go->transform().setPosition(b.position);
            go->AddComponent<BoxCollider>()->setSize(b.size);
        }
    }
    void AddBodies(const std::vector<Body>& list, int rollerCount) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Body& b = list[i];
            GameObject* go = GameObject::Create("Crate");
            go->transform().setPosition(b.position);
            if (b.ball)
                go->AddComponent<SphereCollider>()->setRadius(b.size * 0.5f);
            else
                go->AddComponent<BoxCollider>()->setSize(Vector3{1, 1, 1} * b.size);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->setMass(kCrateMass);
            bodies.push_back(rb);
            // Goes by position in the list, so the list must keep the order PlaceBodies gave it.
            if (static_cast<int>(i) < rollerCount) rollers.emplace_back(rb, b.along);
        }
    }
    std::vector<std::array<WheelCollider*, 4>> AddCars(const std::vector<Body>& places) {
        std::vector<std::array<WheelCollider*, 4>> out;
        for (const Body& place : places) {
            GameObject* car = GameObject::Create("Car");
            // Only x and z of the place are used. The wheel centres start at 0.6 m, so with a
            // radius of 0.4 m their lowest point is 0.2 m above the ground.
            car->transform().setPosition({place.position.x, 0.6f, place.position.z});
            auto* shell = car->AddComponent<BoxCollider>();
            shell->setSize({1.8f, 0.5f, 4.0f});
            shell->setCenter({0, 0.45f, 0});
            auto* rb = car->AddComponent<Rigidbody>();
            rb->setMass(kCarMass);
            // RawWorld::AddCars has this 0.1 m worked into its numbers, as Bullet puts a body's
            // origin at its centre of mass. Change one and the other has to follow.
            rb->setCenterOfMass({0, 0.1f, 0});
            bodies.push_back(rb);
            std::array<WheelCollider*, 4> set{};
            for (size_t w = 0; w < 4; ++w) {
                GameObject* wheel = GameObject::Create("Wheel");
                wheel->transform().SetParent(&car->transform(), false);
                wheel->transform().setLocalPosition(kWheelPlaces[w]);
                set[w] = wheel->AddComponent<WheelCollider>();
                set[w]->radius = 0.4f;
            }
            set[2]->motorTorque = set[3]->motorTorque = 300;
            set[0]->steerAngle = set[1]->steerAngle = 15;
            out.push_back(set);
        }
        return out;
    }
    void Step() {
        // The count goes up after it is read, so the first step uses phase 0. Multiplying by the
        // mass turns the acceleration into a force, 60 N at the peak for a 20 kg ball.
        const float a = RollAcceleration(steps++);
        for (auto& [rb, along] : rollers) rb->AddForce(along * (a * kCrateMass));
        world->System<PhysicsWorld>().FixedStep(kStep);
    }
    int Awake() const {
        int n = 0;
        for (const Rigidbody* rb : bodies) n += rb->IsSleeping() ? 0 : 1;
        return n;
    }
};

// ---------------------------------------------------------------- raw Bullet

struct RawWorld {
    // Declaration order matters: the world is built from the four members above it, and members
    // are destroyed in reverse, so objects go before shapes and both go before the world.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // Owns the statics and the rigid bodies alike. The pointers in bodies, rollers and cars are
    // borrowed from here.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;
    std::vector<std::pair<btRigidBody*, btVector3>> rollers;
    std::vector<btRigidBody*> cars;
    int steps = 0;

    // Bullet doesn't own its shapes, so they are held here for the world's lifetime. The returned
    // pointer stays good as the vector grows, because only the unique_ptr moves.
    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }
    // Boxes as the layer makes them: thin ones get a thinner margin.
    btCollisionShape* BoxShape(Vector3 size) {
        const btVector3 h(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f);
        auto box = std::make_unique<btBoxShape>(h);
        // The margin is a fifth of the smallest half extent, capped at Bullet's usual 0.04. A half
        // extent of 0.1 m gives 0.02; from 0.2 m up the cap applies. The 1e-4 floor keeps a flat
        // box from getting a zero margin.
        const float smallest = std::max(1e-4f, std::min(h.x(), std::min(h.y(), h.z())));
        box->setMargin(std::min(0.04f, smallest * 0.2f));
        return Keep(std::move(box));
    }
    void AddStatic(btCollisionShape* shape, const btVector3& at) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Together with setForceUpdateAllAabbs(false), this spares Bullet from refreshing the
        // bounds of 2,001 unmoving boxes each step. Their bounds are computed when they're added,
        // so the transform has to be set before that.
        obj->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(obj.get());
        objects.push_back(std::move(obj));
    }
    // The damping converts a drag per step into Bullet's loss per second. Bullet multiplies the
    // spin by (1 - damping)^step, so 1 - 0.999^50, about 0.049, comes back to a factor of 0.999
    // per step, which is 1 - 0.05 * 0.02.
    btRigidBody* AddBody(btCollisionShape* shape, const btVector3& at, float mass) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        auto body =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setSleepingThresholds(0.1f, 0.1f);
        // The layer's default angular drag of 0.05.
        body->setDamping(0, 1.0f - std::pow(1.0f - 0.05f * kStep, 1.0f / kStep));
        world.addRigidBody(body.get());
        // Taken before the move below, which leaves `body` empty.
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        bodies.push_back(raw);
        return raw;
    }

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        AddStatic(BoxShape({2000, 1, 2000}), btVector3(0, -0.5f, 0));
        for (const auto& b : TheCity().buildings)
            AddStatic(BoxShape(b.size), btVector3(b.position.x, b.position.y, b.position.z));
    }
    void AddBodies(const std::vector<Body>& list, int rollerCount) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Body& b = list[i];
            btCollisionShape* shape =
                b.ball ? Keep(std::make_unique<btSphereShape>(b.size * 0.5f)) : BoxShape(Vector3{1, 1, 1} * b.size);
            btRigidBody* body = AddBody(shape, btVector3(b.position.x, b.position.y, b.position.z), kCrateMass);
            if (static_cast<int>(i) < rollerCount) rollers.emplace_back(body, btVector3(b.along.x, 0, b.along.z));
        }
    }
    void AddCars(const std::vector<Body>& places) {
        for (const Body& place : places) {
            // The body the layer builds: the shell offset from the centre of mass.
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            // Heights are measured from the centre of mass, 0.1 m above the layer's car origin:
            // the shell sits at 0.45 - 0.1 = 0.35 and the body starts at 0.6 + 0.1 = 0.7.
            btCollisionShape* shell = BoxShape({1.8f, 0.5f, 4.0f});
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.35f, 0)), shell);
            cars.push_back(
                AddBody(Keep(std::move(compound)), btVector3(place.position.x, 0.7f, place.position.z), kCarMass));
        }
    }

    // Rays down from the four wheel tops and a spring-damper push, the minimum a car needs.
    void DriveCars() {
        for (btRigidBody* car : cars) {
            const btTransform& t = car->getWorldTransform();
            const btVector3 up = t.getBasis().getColumn(1);
            for (const Vector3& place : kWheelPlaces) {
                // The ray is 0.7 m long: 0.4 m of wheel radius and up to 0.3 m of spring.
                // Subtracting 0.1 moves the wheel place into the frame of the centre of mass.
                const btVector3 top = t * btVector3(place.x, place.y - 0.1f, place.z);
                const btVector3 bottom = top - up * 0.7f;
                btCollisionWorld::ClosestRayResultCallback cb(top, bottom);
                // Selects Bullet's GJK convex cast for these rays; BM_RaycastsOverhead leaves the
                // flags at their default.
                cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                world.rayTest(top, bottom, cb);
                // A wheel with nothing below it gets neither spring nor drive.
                if (!cb.hasHit() || cb.m_collisionObject == car) continue;
                // The spring's length: distance to the hit less the wheel radius. At the start the
                // hit is 0.6 m down, so travel is 0.2 and the load is zero. At rest a wheel
                // carries 1200 * 9.81 / 4 = 2943 N, a compression of 0.084 m, so travel settles
                // near 0.066.
                const float travel = cb.m_closestHitFraction * 0.7f - 0.4f;
                const btVector3 rel = cb.m_hitPointWorld - car->getCenterOfMassPosition();
                const float speed = car->getVelocityInLocalPoint(rel).dot(up);
                // Rising speed lowers the load and sinking speed raises it. The clamp at zero lets
                // the spring push but not pull the car down.
                const float load = std::max(0.0f, 35000.0f * (0.15f - travel) - 4500.0f * speed);
                // Force times step gives the impulse, applied here because it must be in the
                // velocity before stepSimulation runs.
                car->applyImpulse(cb.m_hitNormalWorld * load * kStep, rel);
                car->applyImpulse(t.getBasis().getColumn(2) * 150.0f * kStep, rel);
                // In Bullet an impulse doesn't wake a body, and activate() also resets its sleep
                // timer, so a car with a wheel on the ground stays awake.
                car->activate();
            }
        }
    }
    void Step() {
        const float a = RollAcceleration(steps++);
        for (auto& [body, along] : rollers) body->applyCentralForce(along * (a * kCrateMass));
        DriveCars();
        // With zero substeps allowed, Bullet takes exactly one step of the given length and does
        // no interpolation or catching up, which matches one FixedStep of the layer.
        world.stepSimulation(kStep, 0, kStep);
    }
    int Awake() const {
        int n = 0;
        // A body that is merely ready to sleep still counts as active in Bullet; it leaves the
        // count once its island is asleep.
        for (const btRigidBody* b : bodies) n += b->isActive() ? 1 : 0;
        return n;
    }
    ~RawWorld() {
        // The objects are destroyed before the world, whose destructor would otherwise visit freed
        // memory, so they are taken out first. Going from the back keeps the remaining indices
        // valid.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
};

// ---------------------------------------------------------------- side by side

struct Pair {
    LayerWorld layer;
    RawWorld raw;
    explicit Pair(int bodies, int rollers) {
        // One list feeds both worlds, so they start from identical places, sizes and rollers.
        const auto list = TheCity().PlaceBodies(bodies, rollers, 11);
        layer.AddBodies(list, rollers);
        raw.AddBodies(list, rollers);
    }
    void Warm() {
        // Equal steps on each side also keep the two push phases together. 300 steps are one and a
        // half swings of the rollers.
        for (int i = 0; i < kWarmSteps; ++i) {
            layer.Step();
            raw.Step();
        }
    }
};

// Rounds of steps on each side in turn; the ratio of each round.
struct Rounds {
    // One ratio per round, above 1 when the layer is slower. The two blocks of a round run back to
    // back, so a slow spell of the machine tends to hit both, and the median drops the odd round
    // where it doesn't.
    std::vector<double> ratios;
    double layerSeconds = 0, rawSeconds = 0;
    int steps = 0;
    template <class A, class B>
    void Run(A&& ours, B&& theirs) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRoundSteps; ++i) ours();
        const auto t1 = Clock::now();
        for (int i = 0; i < kRoundSteps; ++i) theirs();
        const auto t2 = Clock::now();
        layerSeconds += Seconds(t1 - t0);
        rawSeconds += Seconds(t2 - t1);
        // Counts the steps of one side, so dividing either total by it gives that side's time per
        // step.
        steps += kRoundSteps;
        ratios.push_back(Seconds(t1 - t0) / Seconds(t2 - t1));
    }
};

// Both worlds end with nearly the same bodies awake, or the figure compares different work.
bool SameWork(benchmark::State& state, int layerAwake, int rawAwake, int bodies) {
    state.counters["awake_layer"] = layerAwake;
    state.counters["awake_raw"] = rawAwake;
    // Five per cent of the bodies, but at least 2: 11 for 230 bodies, 2 for 50, 100 for 2,000.
    const int tolerance = std::max(2, bodies / 20);
    if (std::abs(layerAwake - rawAwake) <= tolerance) return true;
    // This marks the run as failed but doesn't leave the benchmark, so callers have to return on
    // false or they would still publish a figure.
    state.SkipWithError("the two worlds ended with different numbers of bodies awake");
    return false;
}

void BM_StepOverhead(benchmark::State& state) {
    Pair pair(kCrates + kRollers, kRollers);
    pair.Warm();
    Rounds rounds;
    // Each benchmark iteration is one round of 25 steps per side. The time the library reports
    // therefore covers both worlds; the figures come from Rounds instead.
    for (auto _ : state) rounds.Run([&] { pair.layer.Step(); }, [&] { pair.raw.Step(); });
    if (!SameWork(state, pair.layer.Awake(), pair.raw.Awake(), kCrates + kRollers)) return;
    const bench::Spread s = bench::SpreadOf(rounds.ratios);
    state.counters["layer_us"] = 1e6 * rounds.layerSeconds / rounds.steps;
    state.counters["raw_us"] = 1e6 * rounds.rawSeconds / rounds.steps;
    state.counters["overhead"] = s.median;
    bench::Figure("physics step of the city, our layer / raw Bullet (BM_StepOverhead)", bench::Ratio(s),
                  "at most 1.1x");
    bench::Figure("  the same step, our layer, per step",
                  bench::Format("%.0f us", 1e6 * rounds.layerSeconds / rounds.steps) + ", " +
                      std::to_string(pair.layer.Awake()) + " of " + std::to_string(kCrates + kRollers) +
                      " bodies awake on both sides");
}
// 41 rounds make 1,025 steps a side, about five full swings of the rollers, so the median takes in
// every phase of the push.
BENCHMARK(BM_StepOverhead)->Unit(benchmark::kMillisecond)->Iterations(41);

void BM_WheelsOverhead(benchmark::State& state) {
    LayerWorld layer;
    RawWorld raw;
    // Asking for every place as a roller gives the wider clearance: centres at least 2 * 0.87 + 3
    // = 4.74 m apart. The cars all face the same way and measure 1.8 by 4 m, so none starts
    // overlapping another.
    const auto places = TheCity().PlaceBodies(kCars, kCars, 23);
    layer.AddCars(places);
    raw.AddCars(places);
    for (int i = 0; i < kWarmSteps; ++i) {
        layer.Step();
        raw.Step();
    }
    Rounds rounds;
    for (auto _ : state) rounds.Run([&] { layer.Step(); }, [&] { raw.Step(); });
    const bench::Spread s = bench::SpreadOf(rounds.ratios);
    state.counters["overhead"] = s.median;
    bench::Figure("30 cars on wheel colliders / raw Bullet ray test and spring per wheel (BM_WheelsOverhead)",
                  bench::Ratio(s), "none: not the same work, shown for what a car costs");
}
BENCHMARK(BM_WheelsOverhead)->Unit(benchmark::kMillisecond)->Iterations(15);

// Our casts meet boxes and spheres in closed form; raw Bullet's default convex ray test.
void BM_RaycastsOverhead(benchmark::State& state) {
    Pair pair(kCrates + kRollers, kRollers);
    pair.Warm();
    const City& city = TheCity();
    int layerHits = 0, rawHits = 0;
    std::vector<double> ratios;
    double layerSeconds = 0;
    for (auto _ : state) {
        // Reset on every pass, so the counts describe a single pass of 10,000 rays. Neither world
        // is stepped inside the loop, so the passes repeat the same work.
        layerHits = rawHits = 0;
        const auto t0 = Clock::now();
        for (const auto& [from, dir] : city.rays) {
            RaycastHit hit;
            layerHits += Physics::Raycast(from, dir, hit, 200.0f) ? 1 : 0;
        }
        const auto t1 = Clock::now();
        for (const auto& [from, dir] : city.rays) {
            const btVector3 a(from.x, from.y, from.z);
            // Bullet wants an end point where the layer takes a direction and a length. The
            // direction is a unit vector, so both cover the same 200 m.
            const btVector3 b = a + btVector3(dir.x, dir.y, dir.z) * 200.0f;
            btCollisionWorld::ClosestRayResultCallback cb(a, b);
            pair.raw.world.rayTest(a, b, cb);
            rawHits += cb.hasHit() ? 1 : 0;
        }
        const auto t2 = Clock::now();
        layerSeconds += Seconds(t1 - t0);
        ratios.push_back(Seconds(t1 - t0) / Seconds(t2 - t1));
    }
    const bench::Spread s = bench::SpreadOf(ratios);
    state.counters["layer_hits"] = layerHits;
    state.counters["raw_hits"] = rawHits;
    state.counters["overhead"] = s.median;
    // Up to 100 rays in 10,000 may differ, which leaves room for grazing hits that the two methods
    // decide differently.
    if (std::abs(layerHits - rawHits) > kRays / 100) {
        state.SkipWithError("the two worlds disagree on which rays hit");
        return;
    }
    bench::Figure("10,000 ray casts, half missing, our layer / raw Bullet (BM_RaycastsOverhead)", bench::Ratio(s),
                  "at most 1.1x");
    // Rays over all passes divided by the layer's milliseconds: 9 passes in 0.09 s would be 90,000
    // / 90 = 1,000 casts per ms.
    bench::Figure("  casts per ms, our layer",
                  bench::Format("%.0f", kRays * static_cast<double>(ratios.size()) / (1e3 * layerSeconds)) + " (" +
                      std::to_string(layerHits) + " hits, " + std::to_string(kRays - layerHits) + " misses)");
}
BENCHMARK(BM_RaycastsOverhead)->Unit(benchmark::kMillisecond)->Iterations(9);

// The growth curve: a tenth of the bodies roll, the rest settle and sleep.
void BM_StepBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // At least one roller, so that a small world still has something moving; 50 bodies get 5.
    Pair pair(n, std::max(1, n / 10));
    pair.Warm();
    Rounds rounds;
    for (auto _ : state) rounds.Run([&] { pair.layer.Step(); }, [&] { pair.raw.Step(); });
    if (!SameWork(state, pair.layer.Awake(), pair.raw.Awake(), n)) return;
    const bench::Spread s = bench::SpreadOf(rounds.ratios);
    const double us = 1e6 * rounds.layerSeconds / rounds.steps;
    state.counters["layer_us"] = us;
    state.counters["overhead"] = s.median;
    bench::Figure("physics step with " + std::to_string(n) + " bodies (BM_StepBodies/" + std::to_string(n) + ")",
                  bench::Format("%.0f us", us) + ", " + bench::Format("%.2fx raw", s.median),
                  "grows with the bodies awake");
}
// Nine rounds are 225 steps, 4.5 simulated seconds, so even the shortest run here covers a full
// swing of the push.
BENCHMARK(BM_StepBodies)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    return fc::bench::Main(argc, argv);
}
