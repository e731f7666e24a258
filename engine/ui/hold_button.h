#pragma once
// A control held while pressed: tells its listener when a pointer goes down
// on it and when that pointer comes up again (a water button, a horn).
//
//   go->AddComponent<fc::HoldButton>()->onHold = [](bool held) { ... };
#include <functional>

#include "engine/scene/component.h"
#include "engine/ui/event_system.h"

namespace fc {

class HoldButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::function<void(bool held)> onHold;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
};

}  // namespace fc
