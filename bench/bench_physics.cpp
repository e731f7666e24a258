// Physics step and ray casts in a city-sized world: through our layer, and the
// same Bullet world driven directly, side by side in one run.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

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

constexpr int kStatics = 2000;
constexpr int kBodies = 200;
constexpr int kCars = 30;
constexpr int kRays = 10000;
constexpr float kStep = 0.02f;
constexpr float kPitch = 20.0f;  // block size: a 12 m building and an 8 m street
constexpr int kGrid = 45;        // 45 x 45 blocks hold the 2,000 buildings
constexpr float kCarMass = 1200.0f;
const std::array<Vector3, 4> kWheelPlaces{Vector3{-0.85f, 0, 1.4f}, Vector3{0.85f, 0, 1.4f}, Vector3{-0.85f, 0, -1.4f},
                                          Vector3{0.85f, 0, -1.4f}};

// The city both worlds are built from.
struct City {
    struct Box {
        Vector3 position, size;
    };
    std::vector<Box> buildings;
    std::vector<Box> crates;
    std::vector<bool> crateIsBall;
    std::vector<Vector3> cars;
    std::vector<std::pair<Vector3, Vector3>> rays;

    City() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const float half = kGrid * kPitch * 0.5f;
        for (int i = 0; i < kStatics; ++i) {
            const float x = (i % kGrid) * kPitch - half + kPitch * 0.5f;
            const float z = (i / kGrid) * kPitch - half + kPitch * 0.5f;
            const float h = 6.0f + 30.0f * unit(rng);
            buildings.push_back({{x, h * 0.5f, z}, {12, h, 12}});
        }
        // Streets run along block edges: x or z on a multiple of the pitch.
        auto street = [&]() {
            const float along = (unit(rng) - 0.5f) * 2.0f * (half - 20.0f);
            const float across = (static_cast<int>(unit(rng) * (kGrid - 2)) - kGrid / 2 + 1) * kPitch;
            return unit(rng) < 0.5f ? Vector3{along, 0, across} : Vector3{across, 0, along};
        };
        for (int i = 0; i < kBodies; ++i) {
            Vector3 p = street();
            p.y = 1.0f + 3.0f * unit(rng);
            crates.push_back({p, Vector3{1, 1, 1} * (0.5f + unit(rng))});
            crateIsBall.push_back(i % 3 == 0);
        }
        for (int i = 0; i < kCars; ++i) {
            Vector3 p = street();
            p.y = 0.6f;
            cars.push_back(p);
        }
        for (int i = 0; i < kRays; ++i) {
            const Vector3 from{(unit(rng) - 0.5f) * 2 * half, 40.0f, (unit(rng) - 0.5f) * 2 * half};
            const Vector3 to{from.x + (unit(rng) - 0.5f) * 100, 0.0f, from.z + (unit(rng) - 0.5f) * 100};
            rays.emplace_back(from, (to - from).normalized());
        }
    }
};

const City& TheCity() {
    static const City city;
    return city;
}

// ---------------------------------------------------------------- our layer

struct LayerWorld {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<std::array<WheelCollider*, 4>> wheels;

    LayerWorld() {
        const City& city = TheCity();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
        for (const auto& b : city.buildings) {
            GameObject* go = GameObject::Create("Building");
            go->transform().setPosition(b.position);
            go->AddComponent<BoxCollider>()->setSize(b.size);
        }
        for (size_t i = 0; i < city.crates.size(); ++i) {
            GameObject* go = GameObject::Create("Crate");
            go->transform().setPosition(city.crates[i].position);
            if (city.crateIsBall[i])
                go->AddComponent<SphereCollider>()->setRadius(city.crates[i].size.x * 0.5f);
            else
                go->AddComponent<BoxCollider>()->setSize(city.crates[i].size);
            go->AddComponent<Rigidbody>()->setMass(20);
        }
        for (const Vector3& p : city.cars) {
            GameObject* car = GameObject::Create("Car");
            car->transform().setPosition(p);
            auto* shell = car->AddComponent<BoxCollider>();
            shell->setSize({1.8f, 0.5f, 4.0f});
            shell->setCenter({0, 0.45f, 0});
            auto* rb = car->AddComponent<Rigidbody>();
            rb->setMass(kCarMass);
            rb->setCenterOfMass({0, 0.1f, 0});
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
            wheels.push_back(set);
        }
    }
    void Step() { world->System<PhysicsWorld>().FixedStep(kStep); }
};

// ---------------------------------------------------------------- raw Bullet

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> cars;

    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }
    void AddStatic(btCollisionShape* shape, const btVector3& at) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(obj.get());
        objects.push_back(std::move(obj));
    }
    btRigidBody* AddBody(btCollisionShape* shape, const btVector3& at, float mass) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        auto body =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(body.get());
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        return raw;
    }

    RawWorld() {
        const City& city = TheCity();
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        AddStatic(Keep(std::make_unique<btBoxShape>(btVector3(1000, 0.5f, 1000))), btVector3(0, -0.5f, 0));
        for (const auto& b : city.buildings) {
            auto box = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            AddStatic(Keep(std::move(box)), btVector3(b.position.x, b.position.y, b.position.z));
        }
        for (size_t i = 0; i < city.crates.size(); ++i) {
            const auto& c = city.crates[i];
            btCollisionShape* shape =
                city.crateIsBall[i]
                    ? Keep(std::make_unique<btSphereShape>(c.size.x * 0.5f))
                    : Keep(std::make_unique<btBoxShape>(btVector3(c.size.x, c.size.y, c.size.z) * 0.5f));
            AddBody(shape, btVector3(c.position.x, c.position.y, c.position.z), 20);
        }
        for (const Vector3& p : city.cars) {
            // Same body as the layer builds: the shell offset from the centre of mass.
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            btCollisionShape* shell = Keep(std::make_unique<btBoxShape>(btVector3(0.9f, 0.25f, 2.0f)));
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.35f, 0)), shell);
            btRigidBody* car = AddBody(Keep(std::move(compound)), btVector3(p.x, p.y + 0.1f, p.z), kCarMass);
            car->setDamping(0, 1.0f - std::pow(1.0f - 0.05f * kStep, 1.0f / kStep));
            cars.push_back(car);
        }
    }

    // Rays down from the four wheel tops and a spring-damper push, the minimum a car needs.
    void DriveCars() {
        for (btRigidBody* car : cars) {
            const btTransform& t = car->getWorldTransform();
            const btVector3 up = t.getBasis().getColumn(1);
            for (const Vector3& place : kWheelPlaces) {
                const btVector3 top = t * btVector3(place.x, place.y - 0.1f, place.z);
                const btVector3 bottom = top - up * 0.7f;
                btCollisionWorld::ClosestRayResultCallback cb(top, bottom);
                cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                world.rayTest(top, bottom, cb);
                if (!cb.hasHit() || cb.m_collisionObject == car) continue;
                const float travel = cb.m_closestHitFraction * 0.7f - 0.4f;
                const btVector3 rel = cb.m_hitPointWorld - car->getCenterOfMassPosition();
                const float speed = car->getVelocityInLocalPoint(rel).dot(up);
                const float load = std::max(0.0f, 35000.0f * (0.15f - travel) - 4500.0f * speed);
                car->applyImpulse(cb.m_hitNormalWorld * load * kStep, rel);
                car->applyImpulse(t.getBasis().getColumn(2) * 150.0f * kStep, rel);
                car->activate();
            }
        }
    }
    void Step() {
        DriveCars();
        world.stepSimulation(kStep, 0, kStep);
    }
    ~RawWorld() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
};

// Settles both worlds past the first falls so the steps measured are the city's usual ones.
constexpr int kWarmSteps = 100;

void BM_StepLayer(benchmark::State& state) {
    LayerWorld layer;
    for (int i = 0; i < kWarmSteps; ++i) layer.Step();
    for (auto _ : state) layer.Step();
    state.counters["bodies"] = layer.world->System<PhysicsWorld>().bodyCount();
    state.counters["statics"] = layer.world->System<PhysicsWorld>().staticColliderCount();
}
BENCHMARK(BM_StepLayer)->Unit(benchmark::kMicrosecond);

void BM_StepRaw(benchmark::State& state) {
    RawWorld raw;
    for (int i = 0; i < kWarmSteps; ++i) raw.Step();
    for (auto _ : state) raw.Step();
}
BENCHMARK(BM_StepRaw)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn in every iteration; the ratio is the figure to watch.
void BM_StepOverhead(benchmark::State& state) {
    LayerWorld layer;
    RawWorld raw;
    for (int i = 0; i < kWarmSteps; ++i) {
        layer.Step();
        raw.Step();
    }
    using Clock = std::chrono::steady_clock;
    double layerTime = 0, rawTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        layer.Step();
        const auto t1 = Clock::now();
        raw.Step();
        const auto t2 = Clock::now();
        layerTime += std::chrono::duration<double, std::micro>(t1 - t0).count();
        rawTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = layerTime / n;
    state.counters["raw_us"] = rawTime / n;
    state.counters["overhead"] = rawTime > 0 ? layerTime / rawTime : 0;
}
BENCHMARK(BM_StepOverhead)->Unit(benchmark::kMillisecond);

// Our casts meet boxes and spheres in closed form. Raw Bullet is timed two ways:
// its default convex ray test (the cheapest, off by up to a margin) and the
// GJK one (nearer, but it misses thin slabs now and then).
void BM_RaycastsOverhead(benchmark::State& state) {
    LayerWorld layer;
    RawWorld raw;
    for (int i = 0; i < kWarmSteps; ++i) {
        layer.Step();
        raw.Step();
    }
    const City& city = TheCity();
    using Clock = std::chrono::steady_clock;
    auto rawCasts = [&](bool gjk) {
        int hits = 0;
        for (const auto& [from, dir] : city.rays) {
            const btVector3 a(from.x, from.y, from.z);
            const btVector3 b = a + btVector3(dir.x, dir.y, dir.z) * 200.0f;
            btCollisionWorld::ClosestRayResultCallback cb(a, b);
            if (gjk) cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            raw.world.rayTest(a, b, cb);
            hits += cb.hasHit() ? 1 : 0;
        }
        return hits;
    };
    double layerTime = 0, rawTime = 0, gjkTime = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const auto& [from, dir] : city.rays) {
            RaycastHit hit;
            hits += Physics::Raycast(from, dir, hit, 200.0f) ? 1 : 0;
        }
        const auto t1 = Clock::now();
        hits += rawCasts(false);
        const auto t2 = Clock::now();
        hits += rawCasts(true);
        const auto t3 = Clock::now();
        layerTime += std::chrono::duration<double, std::milli>(t1 - t0).count();
        rawTime += std::chrono::duration<double, std::milli>(t2 - t1).count();
        gjkTime += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    benchmark::DoNotOptimize(hits);
    const double n = static_cast<double>(state.iterations());
    state.counters["layer_casts_per_ms"] = kRays * n / layerTime;
    state.counters["raw_casts_per_ms"] = kRays * n / rawTime;
    state.counters["raw_gjk_casts_per_ms"] = kRays * n / gjkTime;
    state.counters["overhead"] = layerTime / rawTime;
}
BENCHMARK(BM_RaycastsOverhead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
