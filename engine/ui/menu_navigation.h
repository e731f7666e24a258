#pragma once
// Keyboard and pad control of a menu: the arrows (or a stick, or a d-pad)
// move a focus frame between the buttons, toggles and sliders under this
// object, "Submit" presses the focused one and "Cancel" goes back. Put one on
// a menu's canvas; the bindings of the named buttons and axes come from the
// application, so a key, a pad button and the autopilot all feed the same.
//
//   auto* nav = canvas.AddComponent<MenuNavigation>();
//   nav->onCancel.AddListener([] { ShowPreviousPage(); });
//
// Focus moves to the nearest control in the direction pressed. A focused
// slider takes left and right as steps of its value. Only the most recently
// enabled navigation listens, so an overlay opened over a menu takes the keys
// until it closes. The frame shows once a key is used and hides when the
// mouse moves, so a mouse player never sees it.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

namespace fc {

class RectTransform;
class Selectable;

class MenuNavigation final : public Component {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    float moveThreshold = 0.5f;  // an axis past this counts as a press
    float repeatDelay = 0.45f;   // seconds a held direction waits before repeating...
    float repeatEvery = 0.15f;   // ...and between repeats (unscaled: menus run paused too)
    Color focusColor{1.0f, 0.85f, 0.2f, 1.0f};
    float frameWidth = 4.0f;  // canvas units
    UIEvent<> onCancel;
    // Off while a screen reads keys for itself (a key being chosen): the keys
    // then neither move the focus nor go back, and nothing below listens instead.
    bool acceptInput = true;

    Selectable* focused() const { return focused_.get(); }
    // Focuses a control (null clears the focus) and shows the frame on it.
    void Focus(Selectable* target);
    // Every control the focus can land on now, in hierarchy order.
    std::vector<Selectable*> Candidates() const;
    // The nearest candidate from the focused one in a direction (x right, y up), or null.
    Selectable* Neighbour(Vector2 direction) const;
    // Presses the focused control as Submit does.
    void Submit();
    // The navigation that takes the keys now, or null.
    static MenuNavigation* listening();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Move(Vector2 direction);
    void FocusFirst();
    void ShowFrame(bool on);
    GameObject* Frame();
    Vector2 HeldDirection() const;

    Ref<Selectable> focused_;
    Ref<GameObject> frame_;
    bool keyboard_ = false;  // the last hand on the menu was a key or a pad
    Vector2 held_;
    float repeatIn_ = 0.0f;
    Vector3 lastMouse_;
    int openedFrame_ = -1;
};

}  // namespace fc
