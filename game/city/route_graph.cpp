/*
 * Turns the scene's linked car points into nodes addressed by index, then answers questions about
 * them. The lane searches share ForEachLane, which measures each long enough link on the ground
 * plane and hands it to a visitor. NodeAhead picks a node to join and ShortestPath runs Dijkstra's
 * algorithm from there. Links are used as indices unchecked, so every index given to Add must name
 * a node before any search runs.
 */
#include "game/city/route_graph.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <queue>

#include "engine/scene/world.h"
#include "game/city/point_car.h"
#include "game/flow/object_names.h"

namespace firecity {

RouteGraph RouteGraph::FromScene() {
    RouteGraph graph;
    std::map<const fc::GameObject*, int> index;
    std::vector<Point_car*> found;
    for (const auto& go : fc::World::Get().objects()) {
        if (go->name() != Names::PointCar) continue;
        if (auto* p = go->GetComponent<Point_car>()) {
            index[go.get()] = static_cast<int>(found.size());
            found.push_back(p);
        }
    }
    // Links may point to objects found later, so all indices are assigned before any link is
    // translated. Links to nothing, or to an object that is not in the index, are dropped.
    for (Point_car* p : found) {
        Node node{p->transform().position(), {}};
        for (const auto& n : p->next)
            if (auto it = index.find(n.get()); it != index.end()) node.next.push_back(it->second);
        graph.nodes_.push_back(node);
    }
    return graph;
}

int RouteGraph::Add(fc::Vector3 position, std::vector<int> next) {
    nodes_.push_back({position, std::move(next)});
    return static_cast<int>(nodes_.size()) - 1;
}

float RouteGraph::SegmentDistance(fc::Vector2 p, fc::Vector2 a, fc::Vector2 b, float& t) {
    const fc::Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // Clamping keeps the nearest point within the segment, and a segment of no length counts as
    // its point a. For a (0,0), b (10,0) and p (4,3), t is 40 / 100 = 0.4 and the distance 3.
    t = len2 > 0 ? fc::Mathf::Clamp01(fc::Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return fc::Vector2::Distance(p, a + ab * t);
}

template <class Visit>
void RouteGraph::ForEachLane(fc::Vector3 spot, float minLength, Visit&& visit) const {
    const fc::Vector2 site = Flat(spot);
    for (size_t a = 0; a < nodes_.size(); ++a) {
        for (int b : nodes_[a].next) {
            const fc::Vector2 pa = Flat(nodes_[a].position), pb = Flat(nodes_[static_cast<size_t>(b)].position);
            if (fc::Vector2::Distance(pa, pb) < minLength) continue;
            float t = 0;
            const float d = SegmentDistance(site, pa, pb, t);
            visit(Lane{static_cast<int>(a), b, t, d});
        }
    }
}

std::optional<RouteGraph::Lane> RouteGraph::NearestLane(fc::Vector3 spot, float minLength) const {
    std::optional<Lane> best;
    ForEachLane(spot, minLength, [&best](const Lane& lane) {
        // The strict comparison keeps the first lane found on a tie, such as two opposite links
        // between the same nodes.
        if (lane.distance < (best ? best->distance : std::numeric_limits<float>::max())) best = lane;
    });
    return best;
}

std::vector<RouteGraph::Lane> RouteGraph::LanesNear(fc::Vector3 spot, float within, float minLength) const {
    std::vector<Lane> lanes;
    ForEachLane(spot, minLength, [&](const Lane& lane) {
        if (lane.distance <= within) lanes.push_back(lane);
    });
    // A stable sort leaves equally distant lanes in node order, so results repeat from run to run.
    std::stable_sort(lanes.begin(), lanes.end(), [](const Lane& x, const Lane& y) { return x.distance < y.distance; });
    return lanes;
}

float RouteGraph::Length(const std::vector<int>& way) const {
    float length = 0;
    // Starting at 1 makes an empty way or a single node come out as length 0.
    for (size_t i = 1; i < way.size(); ++i)
        length += fc::Vector2::Distance(Flat(node(way[i - 1]).position), Flat(node(way[i]).position));
    return length;
}

int RouteGraph::NodeAhead(fc::Vector3 position, fc::Vector3 heading) const {
    const fc::Vector2 here = Flat(position);
    const fc::Vector2 ahead = Flat(heading).normalized();
    int start = -1;
    float bestStart = std::numeric_limits<float>::max();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const fc::Vector2 to = Flat(nodes_[i].position) - here;
        const float d = to.magnitude();
        const float facing = d > 0 ? fc::Vector2::Dot(to / d, ahead) : 0;
        // A node 30 units behind scores 90 and loses to one 80 units ahead. A node exactly at the
        // position has no direction, so it takes the penalty too.
        const float score = d + (facing < 0.3f ? 60.0f : 0.0f);
        if (score < bestStart) {
            bestStart = score;
            start = static_cast<int>(i);
        }
    }
    return start;
}

std::vector<int> RouteGraph::ShortestPath(int start, int goal) const {
    if (start < 0 || goal < 0 || static_cast<size_t>(start) >= nodes_.size() ||
        static_cast<size_t>(goal) >= nodes_.size())
        return {};
    std::vector<float> cost(nodes_.size(), std::numeric_limits<float>::max());
    std::vector<int> from(nodes_.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[static_cast<size_t>(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        // A node is queued again whenever a cheaper way to it turns up; the dearer entries left
        // behind are skipped here.
        if (c > cost[static_cast<size_t>(i)]) continue;
        // Distances are never negative, so the cost of the goal is final once it leaves the queue.
        if (i == goal) break;
        for (int n : nodes_[static_cast<size_t>(i)].next) {
            // Cost includes height, unlike Length, which measures on the ground.
            const float nc = c + fc::Vector3::Distance(nodes_[static_cast<size_t>(i)].position,
                                                       nodes_[static_cast<size_t>(n)].position);
            if (nc < cost[static_cast<size_t>(n)]) {
                cost[static_cast<size_t>(n)] = nc;
                from[static_cast<size_t>(n)] = i;
                open.push({nc, n});
            }
        }
    }
    // An unreached goal has no predecessor. When start and goal are the same, the way is that one
    // node.
    if (goal != start && from[static_cast<size_t>(goal)] < 0) return {};
    std::vector<int> reversed;
    for (int i = goal; i >= 0; i = from[static_cast<size_t>(i)]) {
        reversed.push_back(i);
        if (i == start) break;
    }
    return {reversed.rbegin(), reversed.rend()};
}

}  // namespace firecity
