#pragma once
// The traffic spawner. It rides with the player on an object with a large
// trigger sphere; each car spawn point ("point_car") entering the sphere out
// of sight (farther than lifeDistance) may get a traffic car, drawn from the
// eleven models "Car/Car_Ai1".."Car/Car_Ai11", while fewer than maxaicars
// exist and none stands within 10 units of the point. Every 52nd physics step
// it destroys the cars left more than 140 units behind.
//
//   auto* spawner = resCar->AddComponent<Res_Car>();  // under a trigger wider than lifeDistance
//   spawner->maxaicars = 30;
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/flow/object_names.h"

namespace firecity {

class Res_Car : public fc::Component {
public:
    float lifeDistance = 20.0f;  // replaced at start by 1.1 x the main camera's far clip
    int maxaicars = 0;
    std::vector<fc::Ref<fc::GameObject>> aicaars;  // traffic cars of the last search
    bool bCreate = false;
    int timer = 0;  // physics steps since the last sweep

    static constexpr float kOccupied = 10.0f;     // a car this close to a point keeps it from spawning
    static constexpr float kSweepRange = 140.0f;  // cars farther than this are removed by the sweep
    static constexpr int kSweepEvery = 50;        // the sweep runs once timer has passed this
    static constexpr int kModels = 11;

    // The model a draw of 1..13 gives: the last model takes the draws past it.
    static int ModelFor(int draw) { return draw <= kModels ? draw : kModels; }
    static std::string ModelPath(int model) { return Assets::CarAi + std::to_string(model); }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(fc::Collider& other) override;

private:
    void Refresh();
};

}  // namespace firecity
