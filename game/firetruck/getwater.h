#pragma once
// Refills for the driving game, bound to scene buttons (the rewarded advert's
// success event among them): a full tank, or a fresh mission clock.
#include "engine/scene/component.h"

namespace firecity {

class Control;

class GETWATER : public fc::Component {
public:
    fc::Ref<Control> control;

    void GetWater();
    void GetTimer();

    void Start() override;
};

}  // namespace firecity
