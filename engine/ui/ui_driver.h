#pragma once
// Presses retained UI the way a player does, for tests and the autopilot.
// Every press and release is queued and fed into the input model at the start
// of a frame, one step per frame, so the event system handles it exactly as
// real input:
//
//   UiDriver::Click(*button);   // frame 1: pointer down at its centre, frame 2: up
//   Step(2);                    // onClick has fired once
//
//   UiDriver::Press(*button);   // held from the next frame on...
//   Step(5);
//   UiDriver::Release(*button); // ...until the frame after this
//   Step();
//
// The pointer is the mouse unless fingers are on the screen; then it is one
// more touch (finger EventSystem::kScriptedFinger), so a held joystick touch
// does not hide it.
#include <functional>
#include <string_view>

#include "engine/core/math.h"

namespace fc {

class GameObject;
class Text;

class UiDriver {
public:
    static void Click(GameObject& target);
    static void ClickAt(Vector2 screenPoint);
    static void Press(GameObject& target);
    static void Release(GameObject& target);
    // Steps still to be fed.
    static int pending();

    // One step as the calls above queue it: the pointer down or up on target
    // (aimed at its centre), or at point when target is null.
    static void QueueStep(GameObject* target, Vector2 point, bool down);
    // Sees every step as it is queued (the input recorder); empty: none.
    using Observer = std::function<void(GameObject* target, Vector2 point, bool down)>;
    static void SetObserver(Observer observer);

    // The first Text on an active object, enabled, whose text contains the fragment.
    static Text* FindText(std::string_view fragment);
    // Clicks the text's object (its button, when the text is a button's label). False if no such text.
    static bool ClickText(std::string_view fragment);
};

}  // namespace fc
