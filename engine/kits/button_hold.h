#pragma once
// Hands a named virtual button's held state to a callback while the on-screen
// control it sits on can be used. Keys, a game pad and an on-screen pad (a
// PedalButton with the same buttonName) all feed the one button, so each of
// them holds the same action:
//
//   auto* hold = waterPad->AddComponent<fc::ButtonHold>();
//   hold->buttonName = "Water";
//   hold->onHold = [jet](bool held) { jet->WaterButton(held); };
//
// The callback runs once per change. While the control is hidden (its object
// inactive, or a canvas above it disabled, as during a pause) nothing is
// handed on; when it shows again the callback gets the state as it is then,
// so a key held through a pause or a panel still holds, and one let go
// meanwhile is let go.
#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace fc {

class ButtonHold : public Component {
public:
    std::string buttonName;
    std::function<void(bool)> onHold;

    // The state last handed to the callback.
    bool held() const { return sent_; }

    void Update() override;

private:
    bool sent_ = false;
};

}  // namespace fc
