#pragma once
// The 3D button picker's shared record. `button` is the name of the object
// last hit (none while nothing is pressed); consumers act on the pair
// button == name and butt == 1, which lasts for exactly one pick.
#include <optional>
#include <string>

#include "engine/core/statics.h"
#include "engine/scene/component.h"

namespace fc {
class Camera;
}

namespace firecity {

class UI : public fc::Component {
public:
    static inline std::optional<std::string> button;
    static inline int Click = 0;
    static inline int butt = 0;
    static inline float x = 0, y = 0;
    static inline float x1 = 0, y1 = 0;
    static inline bool TouchPad = false;

    void Awake() override { TouchPad = false; }

    // One pick through the GUI camera: u0 = 0 reads presses, u0 != 0 only
    // tracks the point under the pointer.
    static void ButtonPick(fc::Camera* cam, int u0);
    // Forget the pick, as the driving controller does when one of its buttons acts.
    static void ClearPick() {
        button.reset();
        butt = 0;
    }
    static void Reset();
};

// Every program that uses the record resets it with the other statics.
inline const bool kUiResetRegistered = fc::Statics::OnReset(&UI::Reset);

}  // namespace firecity
