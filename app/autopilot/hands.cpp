/*
 * Turns a play's moves into engine input: axes, buttons, touches and the mouse go to the input
 * layer, and UI clicks to the UI driver. Two things carry over between frames: down_, from which
 * touch phases are worked out, and mouseHeld_ with waitFrames_, which Waiting() runs down.
 * Waiting() has to be called each frame after a press, since it alone lets go of the mouse.
 */
#include "app/autopilot/hands.h"

#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_driver.h"

namespace firecity::app {
namespace {

constexpr const char* kSource = "autopilot";
// Frames to let the UI answer a click.
constexpr int kAfterClick = 4;

}  // namespace

void Hands::Axis(const char* name, float value) {
    fc::Input::SetAxis(name, value, kSource);
}

void Hands::Button(const char* name, bool down) {
    fc::Input::SetButton(name, down, kSource);
}

void Hands::StopDriving() {
    Axis("Vertical", 0);
    Axis("Horizontal", 0);
    Axis("Brake", 0);
}

// The phase comes from comparing the wanted state with down_: a finger listed as down, down, up
// gives Began, Moved, Ended, and a further up sends nothing. A finger left out gets no touch in
// this set yet stays marked down, so list a held finger every frame.
void Hands::Touch(std::initializer_list<Finger> fingers) {
    std::vector<fc::Touch> touches;
    for (const Finger& f : fingers) {
        const bool was = IsDown(f.id);
        if (!f.down && !was) continue;
        fc::Touch touch;
        touch.fingerId = f.id;
        touch.position = f.position;
        touch.phase =
            !f.down ? fc::TouchPhase::Ended
                    : (!was ? fc::TouchPhase::Began : (f.moving ? fc::TouchPhase::Moved : fc::TouchPhase::Stationary));
        touches.push_back(touch);
        down_[f.id] = f.down;
    }
    fc::Input::SetTouches(std::move(touches));
}

bool Hands::IsDown(int finger) const {
    auto it = down_.find(finger);
    return it != down_.end() && it->second;
}

bool Hands::AnyDown() const {
    for (const auto& [id, down] : down_)
        if (down) return true;
    return false;
}

void Hands::ClearTouchesIfUp() {
    if (!AnyDown()) fc::Input::SetTouches({});
}

void Hands::Click(fc::GameObject& go) {
    fc::UiDriver::Click(go);
    waitFrames_ = kAfterClick;
}

bool Hands::ClickIfShown(const char* name) {
    fc::GameObject* go = fc::GameObject::Find(name);
    if (go == nullptr) return false;
    Click(*go);
    return true;
}

void Hands::Press3D(fc::GameObject& go) {
    const fc::Camera* cam = fc::Camera::main();
    if (cam == nullptr) return;
    const fc::Vector3 p = cam->WorldToScreenPoint(go.transform().position());
    fc::Input::SetMousePosition({p.x, p.y});
    fc::Input::SetMouseButton(0, true);
    mouseHeld_ = true;
    waitFrames_ = kAfterClick;
}

bool Hands::Press3DIfShown(const std::string& name) {
    fc::GameObject* go = fc::GameObject::Find(name);
    if (go == nullptr) return false;
    Press3D(*go);
    return true;
}

// A failed search leaves ref empty, so it is repeated on each call until the object is found.
fc::GameObject* Hands::Cached(fc::Ref<fc::GameObject>& ref, const char* name) {
    // Looked up once per scene: a search by name walks every object.
    if (!ref) ref = fc::GameObject::Find(name);
    return ref.get();
}

// After Press3D the first call releases the mouse without counting, the next four count
// waitFrames_ from 4 to 0, and the sixth returns false if no clicks are pending.
bool Hands::Waiting() {
    if (mouseHeld_) {
        fc::Input::SetMouseButton(0, false);
        mouseHeld_ = false;
        return true;
    }
    if (waitFrames_ <= 0 && fc::UiDriver::pending() == 0) return false;
    if (waitFrames_ > 0) --waitFrames_;
    ClearTouchesIfUp();
    return true;
}

bool Hands::Shown(const fc::Ref<fc::GameObject>& go) {
    return go && go->activeInHierarchy();
}

fc::GameObject* Hands::Child(fc::GameObject& parent, const char* name) {
    fc::Transform* t = parent.transform().Find(name);
    return t == nullptr ? nullptr : &t->gameObject();
}

fc::Vector2 Hands::ScreenCentre(fc::GameObject& go) {
    const fc::Rect r = fc::RectTransform::Of(go).screenRect();
    return r.center();
}

}  // namespace firecity::app
