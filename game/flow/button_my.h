#pragma once
// A 3D menu button: put it on an object with a collider and a renderer. A
// press on the object (mouse or first touch, through the main camera) turns
// its material grey; leaving it turns it white again; releasing over it turns
// it white and reports the object's name to the scene's MyButtomEvents.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class ButtonMy : public fc::Component {
public:
    void Update() override;

    // Where the pointer is and whether it is held (mouse button 0, or the first touch).
    struct Pointer {
        bool held = false;
        fc::Vector2 position;  // screen pixels, origin bottom-left
    };
    static Pointer ReadPointer();

private:
    bool OverMe(fc::Vector2 screenPoint) const;
    void Tint(fc::Color c) const;
    bool pressed_ = false;
    bool over_ = false;
    bool wasHeld_ = false;
};

}  // namespace firecity
