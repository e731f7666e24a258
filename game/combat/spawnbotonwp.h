#pragma once
// Fills a stretch of road with traffic when the level starts: over the car
// spawn points (Point_car) on its object and its children, skipping the
// first, each point in turn gets a traffic car "Car_player1" with a chance of
// one in RandomCount when it lies farther than lowDist (a squared distance)
// from res_car, pass after pass, until maxbot cars stand on the road. Each car
// faces and drives toward one of its point's next points.
//
// When no point can qualify (fewer than two points, RandomCount of 1 or less,
// every point within lowDist of res_car) it stops at once, and after
// kMaxPasses passes in any case, logging once how many cars it placed.
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

class Point_car;

class spawnbotonwp : public fc::Component {
public:
    int maxbot = 0;
    int countbot = 0;
    std::vector<fc::Ref<Point_car>> WP;
    int CurrWp = 0;
    int RandomCount = 0;
    fc::Ref<fc::Transform> res_car;
    float lowDist = 0.0f;

    static constexpr int kMaxPasses = 200;

    void Start() override;

private:
    bool CanQualify() const;
    bool FarEnough(const Point_car& point) const;
    void PlaceCar(const Point_car& point);
};

}  // namespace firecity
