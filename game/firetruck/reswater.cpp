/*
 * Creates the pickup prefab, by chance, near objects named Names::PointCar as they enter the
 * trigger.
 */
#include "game/firetruck/reswater.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/flow/object_names.h"

namespace firecity {

void reswater::OnTriggerEnter(fc::Collider& other) {
    if (other.gameObject().name() != Names::PointCar) return;
    // One chance in 50 per passing point.
    if (fc::Random::Range(0, 50) != 2) return;
    // The pickup keeps the point's height and shifts up to half a unit in x and z.
    const fc::Vector3 p = other.transform().position();
    const float x = fc::Random::Range(p.x - 0.5f, p.x + 0.5f);
    const float z = fc::Random::Range(p.z - 0.5f, p.z + 0.5f);
    if (prefab) prefab.Instantiate({x, p.y, z}, fc::Quaternion::identity());
}

}  // namespace firecity
