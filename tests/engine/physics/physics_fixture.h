/*
 * Lays fixed ground before each test and supplies builders for plain boxes and for bodies.
 * MakeBody goes through MakeBox, so its Rigidbody joins a collider that is already there and
 * sized.
 */
#pragma once
// A world with a wide static ground box whose top is at y = 0.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "tests/support/world_fixture.h"

namespace fc::test {

class PhysicsFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ground_ = Make("Ground");
        ground_->transform().setPosition({0, -0.5f, 0});
        // The box is 1 m thick with its centre at y = -0.5, so its top comes out at 0; a 1 m cube
        // rests on it with its centre at 0.5.
        ground_->AddComponent<BoxCollider>()->setSize({400, 1, 400});
    }

    PhysicsWorld& physics() { return world().System<PhysicsWorld>(); }

    // One physics step per frame.
    void StepPhysics(int steps = 1) { Step(steps, 0.02f); }

    GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        GameObject* go = Make(name);
        go->transform().setPosition(position);
        go->AddComponent<BoxCollider>()->setSize(size);
        return go;
    }

    Rigidbody* MakeBody(const std::string& name, Vector3 position, float mass = 1.0f, Vector3 size = {1, 1, 1}) {
        GameObject* go = MakeBox(name, position, size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(mass);
        return rb;
    }

    GameObject* ground_ = nullptr;
};

}  // namespace fc::test
