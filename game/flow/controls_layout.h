#pragma once
// Sizes and sides the on-screen controls as the options ask: each listed
// control grows or shrinks with its gap to its anchor (and is moved back onto
// the screen if that would leave it), and for a left-handed player the whole
// set is mirrored left to right (a control at the bottom right moves to the
// bottom left). It lays out from its first frame, after every control has
// placed itself, and then follows each change on the options screen at once.
//
//   auto* layout = hud.AddComponent<ControlsLayout>();
//   layout->controls = {joystick, pedals, waterButton};   // before the first frame
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {
class RectTransform;
}

namespace firecity {

class ControlsLayout : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> controls;
    // Pairs of controls of one size that swap places when mirrored, so they still read left to right.
    std::vector<std::pair<fc::Ref<fc::GameObject>, fc::Ref<fc::GameObject>>> keepOrder;
    // A control (first) kept on its leader (second): moved back onto the screen by as much as the leader is.
    std::vector<std::pair<fc::Ref<fc::GameObject>, fc::Ref<fc::GameObject>>> together;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Lays the controls out for this size and side.
    void Apply(float scale, bool mirrored);

private:
    struct Laid {
        fc::Ref<fc::GameObject> control;
        fc::Vector2 anchorMin, anchorMax, pivot, position;
        fc::Vector3 scale;
    };
    void Remember();
    std::vector<Laid> laid_;
    void Follow();
    int listener_ = 0;
    bool started_ = false;
};

}  // namespace firecity
