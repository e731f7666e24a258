#pragma once
// Drops water pickups on the road network: now and then a car spawn point
// passing through this trigger gets a pickup beside it.
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class reswater : public fc::Component {
public:
    fc::Prefab prefab;

    void OnTriggerEnter(fc::Collider& other) override;
};

}  // namespace firecity
