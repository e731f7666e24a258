#include "engine/backends/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/cursor.h"

namespace fc {
namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerDeadZone = 0.05f;
// A captured mouse's motion, pixels to look-axis units (about a tenth of a degree a pixel).
constexpr float kMouseLookScale = 0.04f;
// A trigger pulled past this counts as the fire button.
constexpr float kTriggerFire = 0.5f;

size_t K(KeyCode k) {
    return static_cast<size_t>(k);
}

float StickValue(int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < kStickDeadZone) return 0.0f;
    // Rescale past the dead zone so the stick still reaches full lock smoothly.
    return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

float TriggerValue(int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
    return v < kTriggerDeadZone ? 0.0f : v;
}

// Mouse buttons in the engine's order: left, right, middle.
int MouseIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

const char* PadButtonName(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "Water";
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_X:
            return "Use";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Camera";
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Pause";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "Fire1";
        default:
            return nullptr;
    }
}

// The pad's share of the menus: A presses the focused button, B goes back.
const char* PadMenuButtonName(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "Submit";
        case SDL_CONTROLLER_BUTTON_B:
            return "Cancel";
        default:
            return nullptr;
    }
}

}  // namespace

void SdlInput::MapBindings() {
    Input::MapAxisKeys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow);
    Input::MapAxisKeys("Vertical", KeyCode::DownArrow, KeyCode::UpArrow);
    Input::MapButtonKey("Water", KeyCode::Space);
    Input::MapButtonKey("Use", KeyCode::E);
    Input::MapButtonKey("Camera", KeyCode::C);
    Input::MapButtonKey("Pause", KeyCode::P);
    Input::MapButtonKey("Pause", KeyCode::Escape);
    Input::MapButtonKey("Submit", KeyCode::Return);
    Input::MapButtonKey("Cancel", KeyCode::Escape);
    Input::MapButtonKey("Fire1", KeyCode::LeftControl);
    // On foot: WASD walks, the arrows aim the nozzle, Shift runs.
    Input::MapAxisKeys("Walk X", KeyCode::A, KeyCode::D);
    Input::MapAxisKeys("Walk Y", KeyCode::S, KeyCode::W);
    Input::MapAxisKeys("Nozzle X", KeyCode::LeftArrow, KeyCode::RightArrow);
    Input::MapAxisKeys("Nozzle Y", KeyCode::DownArrow, KeyCode::UpArrow);
    Input::MapButtonKey("Run", KeyCode::LeftShift);
    Input::MapButtonKey("Reload", KeyCode::R);
    Input::MapButtonKey("Grenade", KeyCode::G);
    Input::MapButtonKey("Shop", KeyCode::B);
    const KeyCode digits[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                              KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7};
    for (int i = 0; i < 7; ++i) Input::MapButtonKey("Weapon" + std::to_string(i + 1), digits[i]);
    Input::MapButtonKey("Fire1", KeyCode::Mouse0);
}

std::optional<KeyCode> SdlInput::TranslateKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        default:
            return std::nullopt;
    }
}

void SdlInput::SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
}

Vector2 SdlInput::ToPixels(float windowX, float windowY) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // Pixel centres, with y turned to run up from the bottom edge.
    return {(windowX + 0.5f) * sx, static_cast<float>(drawableHeight_) - (windowY + 0.5f) * sy};
}

SdlInput::Contact* SdlInput::FindContact(int fingerId) {
    auto it = std::find_if(contacts_.begin(), contacts_.end(),
                           [fingerId](const Contact& c) { return c.fingerId == fingerId; });
    return it == contacts_.end() ? nullptr : &*it;
}

void SdlInput::Press(int fingerId, Vector2 at) {
    if (Contact* c = FindContact(fingerId)) {
        // Pressed again before the lift was reported: it simply stays down.
        c->released = false;
        c->canceled = false;
        c->position = at;
        return;
    }
    Contact c;
    c.fingerId = fingerId;
    c.position = at;
    c.reportedPosition = at;
    if (fingerId == kMouseFinger)
        contacts_.insert(contacts_.begin(), c);
    else
        contacts_.push_back(c);
}

void SdlInput::Move(int fingerId, Vector2 to) {
    if (Contact* c = FindContact(fingerId); c != nullptr && !c->released) c->position = to;
}

void SdlInput::Release(int fingerId, Vector2 at, bool canceled) {
    if (Contact* c = FindContact(fingerId); c != nullptr && !c->released) {
        c->position = at;
        c->released = true;
        c->canceled = canceled;
    }
}

int SdlInput::FingerFor(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id above the mouse's, as fingers are numbered on a touch screen.
    int candidate = kMouseFinger + 1;
    for (bool taken = true; taken; ++candidate) {
        taken = false;
        for (const auto& [sdlId, finger] : fingers_) taken = taken || finger == candidate;
        if (!taken) break;
    }
    fingers_[id] = candidate;
    return candidate;
}

void SdlInput::SetPadAxis(const std::string& axis, const std::string& source, float value) {
    pendingAxes_[{axis, source}] = value;
}

void SdlInput::SetPadButton(const std::string& button, bool down) {
    padButtons_[button].Set(down);
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (auto k = TranslateKey(e.key.keysym.sym)) keys_[K(*k)].Set(e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION: {
            if (captured_) {
                // A captured mouse only looks; it points at nothing.
                look_ += Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
                break;
            }
            const Vector2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            mouseMoved_ = p;
            if (e.motion.which != SDL_TOUCH_MOUSEID) Move(kMouseFinger, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int index = MouseIndex(e.button.button);
            if (index < 0) break;
            mouseButtons_[static_cast<size_t>(index)].Set(down);
            keys_[K(KeyCode::Mouse0) + static_cast<size_t>(index)].Set(down);
            if (captured_) break;  // a captured click fires; it presses no on-screen control
            const Vector2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            mouseMoved_ = p;
            // A touch screen already reports its fingers; its copy of them as mouse clicks is no new touch.
            if (index == 0 && e.button.which != SDL_TOUCH_MOUSEID) {
                if (down)
                    Press(kMouseFinger, p);
                else
                    Release(kMouseFinger, p);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            scroll_ += Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 p{e.tfinger.x * static_cast<float>(drawableWidth_),
                            (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_)};
            Input::SetTouchSupported(true);
            if (e.type == SDL_FINGERDOWN) {
                Press(FingerFor(e.tfinger.fingerId, true), p);
            } else if (const int finger = FingerFor(e.tfinger.fingerId, false); finger >= 0) {
                if (e.type == SDL_FINGERMOTION) {
                    Move(finger, p);
                } else {
                    Release(finger, p);
                    fingers_.erase(e.tfinger.fingerId);
                }
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int16_t v = e.caxis.value;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    SetPadAxis("Horizontal", "pad_stick", StickValue(v));
                    SetPadAxis("Walk X", "pad_stick", StickValue(v));
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    SetPadAxis("Vertical", "pad_stick", -StickValue(v));
                    SetPadAxis("Walk Y", "pad_stick", -StickValue(v));
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    SetPadAxis("Mouse X", "pad_look", StickValue(v));
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    SetPadAxis("Mouse Y", "pad_look", -StickValue(v));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    SetPadAxis("Vertical", "pad_gas", TriggerValue(v));
                    SetPadButton("Fire1", TriggerValue(v) > kTriggerFire);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    SetPadAxis("Brake", "pad", TriggerValue(v));
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    SetPadAxis("Horizontal", "pad_dpad", down ? -1.0f : 0.0f);
                    SetPadAxis("Nozzle X", "pad_dpad", down ? -1.0f : 0.0f);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    SetPadAxis("Horizontal", "pad_dpad", down ? 1.0f : 0.0f);
                    SetPadAxis("Nozzle X", "pad_dpad", down ? 1.0f : 0.0f);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    SetPadAxis("Vertical", "pad_dpad", down ? 1.0f : 0.0f);
                    SetPadAxis("Nozzle Y", "pad_dpad", down ? 1.0f : 0.0f);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    SetPadAxis("Vertical", "pad_dpad", down ? -1.0f : 0.0f);
                    SetPadAxis("Nozzle Y", "pad_dpad", down ? -1.0f : 0.0f);
                    break;
                default:
                    if (const char* name = PadButtonName(e.cbutton.button)) SetPadButton(name, down);
                    if (const char* name = PadMenuButtonName(e.cbutton.button)) SetPadButton(name, down);
                    break;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // An unplugged pad lets go of everything it held.
            for (auto& [button, latch] : padButtons_) latch.Set(false);
            for (const char* source : {"pad_stick", "pad_gas", "pad_dpad"}) {
                SetPadAxis("Horizontal", source, 0.0f);
                SetPadAxis("Vertical", source, 0.0f);
            }
            for (const char* axis : {"Walk X", "Walk Y"}) SetPadAxis(axis, "pad_stick", 0.0f);
            for (const char* axis : {"Nozzle X", "Nozzle Y"}) SetPadAxis(axis, "pad_dpad", 0.0f);
            for (const char* axis : {"Mouse X", "Mouse Y"}) SetPadAxis(axis, "pad_look", 0.0f);
            SetPadAxis("Brake", "pad", 0.0f);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        default:
            break;
    }
}

void SdlInput::ReleaseAll() {
    for (Latch& k : keys_) k.Set(false);
    for (Latch& b : mouseButtons_) b.Set(false);
    for (auto& [button, latch] : padButtons_) latch.Set(false);
    for (Contact& c : contacts_) Release(c.fingerId, c.position, true);
    fingers_.clear();
}

void SdlInput::ApplyCursor() {
    if (Cursor::locked() == captured_) return;
    // Captured, the cursor hides and every motion is read relative; the held contact is let go.
    if (SDL_SetRelativeMouseMode(Cursor::locked() ? SDL_TRUE : SDL_FALSE) != 0) return;
    captured_ = Cursor::locked();
    if (captured_) {
        if (Contact* c = FindContact(kMouseFinger)) Release(kMouseFinger, c->position, true);
    }
    look_ = {};
}

void SdlInput::BeginFrame() {
    ApplyCursor();
    Input::SetAxis("Mouse X", look_.x * kMouseLookScale, "mouse");
    Input::SetAxis("Mouse Y", look_.y * kMouseLookScale, "mouse");
    look_ = {};
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].Take()) Input::SetKey(static_cast<KeyCode>(i), keys_[i].reported);
    for (size_t i = 0; i < mouseButtons_.size(); ++i)
        if (mouseButtons_[i].Take()) Input::SetMouseButton(static_cast<int>(i), mouseButtons_[i].reported);
    if (mouseMoved_) {
        Input::SetMousePosition(*mouseMoved_);
        mouseMoved_.reset();
    }
    if (scroll_ != Vector2{}) {
        Input::SetMouseScroll(scroll_);
        scroll_ = {};
    }

    // WASD beside the arrows, which the input model maps itself.
    const auto held = [this](KeyCode k) { return keys_[K(k)].reported ? 1.0f : 0.0f; };
    const float h = held(KeyCode::D) - held(KeyCode::A);
    const float v = held(KeyCode::W) - held(KeyCode::S);
    if (h != wasdHorizontal_) Input::SetAxis("Horizontal", wasdHorizontal_ = h, "wasd");
    if (v != wasdVertical_) Input::SetAxis("Vertical", wasdVertical_ = v, "wasd");

    for (const auto& [key, value] : pendingAxes_) Input::SetAxis(key.first, value, key.second);
    pendingAxes_.clear();
    for (auto& [button, latch] : padButtons_)
        if (latch.Take()) Input::SetButton(button, latch.reported, "pad");

    std::vector<Touch> touches;
    touches.reserve(contacts_.size());
    for (Contact& c : contacts_) {
        Touch t;
        t.fingerId = c.fingerId;
        t.position = c.position;
        if (!c.reported) {
            t.phase = TouchPhase::Began;
            c.reported = true;  // a tap that already lifted ends next frame
        } else {
            t.deltaPosition = c.position - c.reportedPosition;
            if (c.released)
                t.phase = c.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            else
                t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        c.reportedPosition = c.position;
        touches.push_back(t);
    }
    std::erase_if(contacts_, [&touches](const Contact& c) {
        return std::any_of(touches.begin(), touches.end(), [&c](const Touch& t) {
            return t.fingerId == c.fingerId && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
        });
    });
    if (!touches.empty() || touchesShown_) {
        touchesShown_ = !touches.empty();
        Input::SetTouches(std::move(touches));
    }
}

}  // namespace fc
