#pragma once
// The pedestrian spawner. It rides with the player on an object with a large
// trigger; a pedestrian spawn point ("point_man") entering it farther than
// lifeDistance away gets one pedestrian, a random one of the sixteen models
// "Man/Ai1".."Man/Ai16", named "ai_man", while a slot is free. The slots
// alone bound the crowd: `man` holds one entry per slot, 1 while the
// pedestrian made into it lives; the pedestrian frees its slot when it dies
// or wanders more than 40 units off.
//
//   auto* spawner = area->AddComponent<Res_Man>();  // under a trigger sphere
//   spawner->man.assign(16, 0);                      // sixteen pedestrians at most
//
// The spawner and its pedestrians draw from a sequence of their own, branched
// from the game's generator when first needed: people walking every frame
// leave the draws of the fires, the traffic and the police as the seed gives
// them. A pedestrian without a spawner draws from the game's generator.
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "game/flow/object_names.h"

namespace firecity {

class Res_Man : public fc::Component {
public:
    std::vector<int> man;        // per slot: 1 taken, 0 free; its length is the most pedestrians at once
    float lifeDistance = 10.0f;  // a point at this distance or closer gets no pedestrian

    static std::string ModelPath(int model) { return Assets::Man + std::to_string(model); }
    // The lowest-numbered free slot, or -1 when every slot is taken.
    int FreeSlot() const;
    // Marks the slot free; an index outside the table is ignored.
    void Free(int slot);
    int Alive() const;

    // The pedestrians' own sequence.
    fc::RandomStream& Draws();
    static float Draw(Res_Man* spawner, float min, float max);
    static int Draw(Res_Man* spawner, int min, int max);

    void Start() override;
    void OnTriggerEnter(fc::Collider& other) override;

private:
    fc::RandomStream draws_;
    bool branched_ = false;
};

}  // namespace firecity
