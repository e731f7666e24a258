#pragma once
// The police of a location, planned from its city (plain data, the same city
// gives the same plan) and then built: bot spawners (BotAdder) at crossings
// around the start, where cops come in while the wanted level allows them;
// the boss spawner (botIsBosMorvek) at a farther crossing for the last wave;
// health packs on the pavements; and a ring of car points just out of sight
// of the start where spawnbotonwp puts a few traffic cars when the level starts.
//
//   const EnemyPlan plan = PlanEnemies(layout);
//   BuildEnemies(plan, parent, carPointObjects);
#include <vector>

#include "content/location/city_layout.h"

namespace fc {
class GameObject;
class Transform;
}  // namespace fc

namespace firecity::content {

struct EnemyPlan {
    std::vector<fc::Vector3> spawners;  // BotAdder positions, on crossings
    fc::Vector3 boss;                   // the boss spawner, on a crossing
    std::vector<fc::Vector3> healthPacks;
    std::vector<int> parkedRun;  // car points, nearest the start first; spawnbotonwp skips the first
};

EnemyPlan PlanEnemies(const CityLayout& c);

// carPoints are the location's car spawn point objects, in the layout's order.
void BuildEnemies(const EnemyPlan& plan, fc::Transform& parent, const std::vector<fc::GameObject*>& carPoints);

}  // namespace firecity::content
