#pragma once
// Places the two-piece joystick graphic in the bottom-right corner of the
// screen and keeps the last value the on-screen joystick sent.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class Joy : public fc::Component {
public:
    float x = 0.0f;
    float y = 0.0f;
    fc::Ref<fc::GameObject> pointer;   // the joystick base
    fc::Ref<fc::GameObject> pointer2;  // the knob
    float k = 0.0f;                    // base size in pixels

    // Receives the joystick's value (the "SetJoy" message).
    void SetJoy(fc::Vector2 v);

    void Awake() override;
    bool OnMessage(std::string_view message, const fc::MessageArg& arg) override;
};

}  // namespace firecity
