#pragma once
// Small walkable layouts shared by the navigation tests.
#include <string>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/scene/transform.h"
#include "tests/support/world_fixture.h"

namespace fc::test {

class NavFixture : public WorldFixture {
protected:
    NavMeshSource* Box(Vector3 centre, Vector3 size, NavArea area, const std::string& name = "walkable") {
        GameObject* go = Make(name);
        go->transform().setPosition(centre);
        auto* source = go->AddComponent<NavMeshSource>();
        source->size = size;
        source->area = area;
        return source;
    }

    // A 60 x 60 m lot of open ground with an L of road on it, tops flush at y = 0:
    // one leg along x (z in 0..10), the other along z (x in 50..60).
    void LRoad() {
        Box({30, -0.1f, 30}, {60, 0.2f, 60}, NavArea::Ground, "ground");
        Box({30, -0.05f, 5}, {60, 0.1f, 10}, NavArea::Road, "road_x");
        Box({55, -0.05f, 30}, {10, 0.1f, 60}, NavArea::Road, "road_z");
    }
    static bool OnLRoad(Vector3 p, float slack) {
        const bool legX = p.x >= -slack && p.x <= 60 + slack && p.z >= -slack && p.z <= 10 + slack;
        const bool legZ = p.x >= 50 - slack && p.x <= 60 + slack && p.z >= -slack && p.z <= 60 + slack;
        return legX || legZ;
    }

    NavMeshAgent* Agent(Vector3 pos, const std::string& type = "Humanoid", const std::string& name = "agent") {
        GameObject* go = Make(name);
        go->transform().setPosition(pos);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->agentTypeName = type;
        return agent;
    }
    NavMeshAgent* Car(Vector3 pos) {
        NavMeshAgent* car = Agent(pos, "Car", "car");
        car->speed = 10.0f;
        car->acceleration = 8.0f;
        car->radius = 1.2f;
        car->height = 1.5f;
        return car;
    }

    // Steps until the agent has arrived (within stoppingDistance and nearly
    // still) or the frame budget runs out; returns the frames used.
    int StepUntilArrived(NavMeshAgent& agent, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step();
            if (!agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance + 0.05f &&
                agent.velocity().magnitude() < 0.05f)
                return frame;
        }
        return maxFrames + 1;
    }
};

}  // namespace fc::test
