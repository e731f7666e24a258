#pragma once
// A node of the walkers' graph, tagged "Node". When it starts it finds its
// own neighbours by casting rays along its own axes (forward into slot 0,
// back 1, right 2, left 3, and with VertNode up 4 and down 5), storing each
// node hit within searchRange in the matching slot of possibleNodes, so the
// nodes' placement and turn alone define the links (one-way). A traffic node
// copies its light's state into redLight every 5 seconds, the first time one
// second after it starts; traffic cars wait at one that shows red.
//
//   node->setTag("Node");
//   node->AddComponent<fc::SphereCollider>()->isTrigger = true;  // something rays hit
//   auto* w = node->AddComponent<Waypoint>();
//   w->possibleNodes.resize(4);                                   // the slots to fill
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

class Waypoint : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> possibleNodes;
    float searchRange = 10.0f;
    bool manual = false;
    bool actionNode = false;
    bool VertNode = false;
    bool trafficNode = false;
    fc::Ref<fc::GameObject> trafficLight;  // carries the TrafficLight to copy
    bool redLight = false;
    bool noCollisions = true;

    static constexpr float kFirstCheck = 1.0f;
    static constexpr float kCheckEvery = 5.0f;

    void TrafficLightCheck();

    void Start() override;

private:
    void FindNeighbours();
    fc::RoutineTask CheckLight();
};

}  // namespace firecity
