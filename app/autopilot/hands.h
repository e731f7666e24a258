#pragma once
// The autopilot's hands: what a player does with the game, and nothing more.
// Fingers on the touch screen (each down, moved or held, and lifted, sent as
// one set of touches a frame), the virtual axes (fed under the source
// "autopilot", beside the keyboard and on-screen pedals) and clicks on UI
// objects through the UI driver, with a short wait after each for the UI to
// answer. Every play uses the same hands.
//
//   hands.Touch({{kStick, true, knobCentre + offset}, {kWater, held, buttonCentre, false}});
//   hands.Axis("Vertical", 0.6f);
//   if (hands.ClickIfShown(Names::PlayButton)) return;
#include <initializer_list>
#include <map>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace fc {
class GameObject;
}

namespace firecity::app {

class Hands {
public:
    // Axes.
    void Axis(const char* name, float value);
    // Lets go of the driving axes: "Vertical", "Horizontal" and "Brake" to 0.
    void StopDriving();
    // A virtual button held or let go (fire, a weapon key), under the same source.
    void Button(const char* name, bool down);

    // Fingers, by id. Down: on the screen at position this frame (a new
    // touch, or a drag when moving, else held still); up: lifted there, if it
    // was down. The touches of every finger listed that is down or just
    // lifted go to the input at once, in the order listed.
    struct Finger {
        int id = 0;
        bool down = false;
        fc::Vector2 position;
        bool moving = true;
    };
    void Touch(std::initializer_list<Finger> fingers);
    bool IsDown(int finger) const;
    bool AnyDown() const;
    // No touches this frame, when no finger is down.
    void ClearTouchesIfUp();

    // The UI. Clicks go through the UI driver, like a mouse click on the object.
    void Click(fc::GameObject& go);
    // Clicks the first active object of that name; false when there is none.
    bool ClickIfShown(const char* name);
    // A 3D button (ButtonMy): the mouse goes to the object's point on the main
    // camera's screen and presses, and lets go there the next frame.
    void Press3D(fc::GameObject& go);
    bool Press3DIfShown(const std::string& name);
    // The object of that name, looked up once and kept while it lives.
    fc::GameObject* Cached(fc::Ref<fc::GameObject>& ref, const char* name);

    // Waiting: frames to let pass before the next move.
    void Wait(int frames) { waitFrames_ = frames; }
    // True (and counts down) while waiting or while the UI driver has clicks to deliver.
    bool Waiting();

    // Helpers of what a player sees.
    static bool Shown(const fc::Ref<fc::GameObject>& go);
    static fc::GameObject* Child(fc::GameObject& parent, const char* name);
    static fc::Vector2 ScreenCentre(fc::GameObject& go);

private:
    std::map<int, bool> down_;  // fingers on the screen
    bool mouseHeld_ = false;    // a 3D press to let go of
    int waitFrames_ = 0;
};

}  // namespace firecity::app
