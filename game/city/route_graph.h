#pragma once
// The lanes of a city as a graph: a node per car spawn point (Point_car) at
// its position, an edge along each of its one-way links. Finds the lane that
// passes closest to a spot, the node to join from a pose, and the shortest
// way between nodes. A plain value: take it once a city is built, keep it as
// long as the city stands.
//
//   RouteGraph lanes = RouteGraph::FromScene();
//   auto lane = lanes.NearestLane(site);            // where to park by a fire
//   std::vector<int> way = lanes.ShortestPath(lanes.NodeAhead(here, heading), lane->from);
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace firecity {

class RouteGraph {
public:
    struct Node {
        fc::Vector3 position;
        std::vector<int> next;  // nodes a car may drive to from here
    };
    // A lane segment between two linked nodes, and the point on it nearest a spot.
    struct Lane {
        int from = -1, to = -1;
        float along = 0;     // fraction from `from` to `to`
        float distance = 0;  // of the spot from the segment, on the ground
    };

    // The Point_car objects of the scene, in creation order.
    static RouteGraph FromScene();
    // Adds a node; links are indices of nodes, added before or after.
    int Add(fc::Vector3 position, std::vector<int> next = {});

    const std::vector<Node>& nodes() const { return nodes_; }
    bool empty() const { return nodes_.empty(); }
    const Node& node(int i) const { return nodes_[static_cast<size_t>(i)]; }

    // The link passing closest to spot on the ground. Links shorter than
    // minLength (turns across a crossing) are not lanes and are skipped.
    std::optional<Lane> NearestLane(fc::Vector3 spot, float minLength = 20.0f) const;
    // Every lane passing within `within` of spot on the ground (both sides of a street), nearest first.
    std::vector<Lane> LanesNear(fc::Vector3 spot, float within, float minLength = 20.0f) const;
    // The length of a way through nodes, on the ground.
    float Length(const std::vector<int>& way) const;
    // The node to head for from a position facing a direction: the nearest,
    // with those more than about 70 degrees off the heading counted 60 m further.
    int NodeAhead(fc::Vector3 position, fc::Vector3 heading) const;
    // Nodes from start to goal along the links, both included; empty when
    // goal cannot be reached.
    std::vector<int> ShortestPath(int start, int goal) const;

    // Distance from p to the segment ab on the ground plane, and the fraction along it.
    static float SegmentDistance(fc::Vector2 p, fc::Vector2 a, fc::Vector2 b, float& t);
    static fc::Vector2 Flat(fc::Vector3 v) { return {v.x, v.z}; }

private:
    // Calls visit(lane) for every link at least minLength long, with spot's distance to it.
    template <class Visit>
    void ForEachLane(fc::Vector3 spot, float minLength, Visit&& visit) const;

    std::vector<Node> nodes_;
};

}  // namespace firecity
