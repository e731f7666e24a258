#pragma once
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

// Spawns one copy of its template, where the template puts itself, at creation.
class init : public fc::Component {
public:
    fc::Prefab prefab;

    void Awake() override;
};

}  // namespace firecity
