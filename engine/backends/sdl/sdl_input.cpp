/*
 * Collects SDL events as they arrive and hands them to the engine's Input once per frame.
 * HandleEvent records into latches, motion and scroll sums, pending axis values and a list of
 * contacts; BeginFrame publishes these and clears what was only for that frame. The left mouse
 * button and real fingers share the contact list, so both reach the game as touches. Positions are
 * converted on arrival, so SetViewport has to be current before events are handled. SetBindings
 * decides which axes and buttons the pad and keys feed.
 */
#include "engine/backends/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/cursor.h"

namespace fc {
namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerDeadZone = 0.05f;
constexpr float kDeskTilt = 0.6f;  // g of sideways lean the full steering axis stands for
// A captured mouse's motion, pixels to look-axis units (about a tenth of a degree a pixel).
constexpr float kMouseLookScale = 0.04f;
// A trigger pulled past this counts as the fire button.

size_t K(KeyCode k) {
    // Index into keys_, which is laid out by KeyCode value; BeginFrame casts the index back.
    return static_cast<size_t>(k);
}

// The clamp is for -32768, which would land just below -1. A raw 16384 is about 0.5 and comes out
// as (0.5 - 0.2) / 0.8 = 0.375.
float StickValue(int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < kStickDeadZone) return 0.0f;
    // Rescale past the dead zone so the stick still reaches full lock smoothly.
    return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

// Not rescaled, unlike the stick: a raw 1000 (about 0.03) becomes 0, while 0.1 stays 0.1.
float TriggerValue(int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
    return v < kTriggerDeadZone ? 0.0f : v;
}

// Mouse buttons in the engine's order: left, right, middle.
int MouseIndex(uint8_t sdlButton) {
    // SDL numbers middle before right, so its own numbers cannot serve as the index. The -1 for
    // other buttons tells HandleEvent to drop the click.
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

// The pad's buttons as the bindings name them; the d-pad is an axis.
std::optional<PadControl> PadButtonControl(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadControl::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadControl::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadControl::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadControl::Y;
        case SDL_CONTROLLER_BUTTON_START:
            return PadControl::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadControl::Back;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadControl::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadControl::RightShoulder;
        default:
            return std::nullopt;
    }
}

// Depends on the order of PadControl: axes must be declared up to DpadY and buttons after it.
bool IsAxisControl(PadControl c) {
    return c <= PadControl::DpadY;
}

}  // namespace

void SdlInput::SetBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    // An axis without a source is left to the input model's own key mapping; one with a source is
    // worked out in BeginFrame. Doing both for the same entry would feed it twice.
    for (const InputBindings::KeyAxis& a : bindings_.keyAxes)
        if (a.source.empty()) Input::MapAxisKeys(a.axis, a.negative, a.positive);
    for (const InputBindings::KeyButton& k : bindings_.keyButtons) Input::MapButtonKey(k.button, k.key);
    // Runs parallel to keyAxes, since BeginFrame indexes both with the same number, so it must be
    // resized with every new set of bindings.
    keyAxisValues_.assign(bindings_.keyAxes.size(), 0.0f);
}

// One control may drive several axes and buttons. An axis used as a button is down only above its
// threshold: with 0.5, a trigger at 0.6 presses and at 0.5 does not. A true button is down at any
// value but zero.
void SdlInput::PadMoved(PadControl control, float value) {
    for (const InputBindings::PadAxis& a : bindings_.padAxes)
        if (a.control == control) SetPadAxis(a.axis, a.source, value);
    for (const InputBindings::PadButton& b : bindings_.padButtons) {
        if (b.control != control) continue;
        SetPadButton(b.button, IsAxisControl(control) ? value > b.threshold : value != 0.0f);
    }
}

// Letters, digits and function keys are mapped by offset, SDLK_c becoming KeyCode::A + 2, which
// needs those runs to be consecutive in KeyCode. Both Enter keys give Return. Keys with no match
// are ignored by the caller.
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
    // At least 1, because ToPixels divides by the window size.
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
}

// With a 1280x720 window over a 2560x1440 drawable, window point (0, 0) becomes (1, 1439), near
// the top left with y running up.
Vector2 SdlInput::ToPixels(float windowX, float windowY) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // Pixel centres, with y turned to run up from the bottom edge.
    return {(windowX + 0.5f) * sx, static_cast<float>(drawableHeight_) - (windowY + 0.5f) * sy};
}

// The pointer goes into a vector, so it is good only until a contact is added or erased.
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
    // Starting equal to the position keeps the first reported movement relative to where the press
    // landed.
    c.reportedPosition = at;
    // The mouse goes to the front, so it comes first in the list of touches whatever fingers are
    // down.
    if (fingerId == kMouseFinger)
        contacts_.insert(contacts_.begin(), c);
    else
        contacts_.push_back(c);
}

// A mouse moved with no button held has no contact and changes nothing here. After a lift the
// position stays where it was lifted.
void SdlInput::Move(int fingerId, Vector2 to) {
    if (Contact* c = FindContact(fingerId); c != nullptr && !c->released) c->position = to;
}

// Only marks the contact; BeginFrame removes it after the end has been reported. A second release
// is ignored, so the first one's position and canceled flag stand.
void SdlInput::Release(int fingerId, Vector2 at, bool canceled) {
    if (Contact* c = FindContact(fingerId); c != nullptr && !c->released) {
        c->position = at;
        c->released = true;
        c->canceled = canceled;
    }
}

// SDL's finger ids can be any number, so each is given a small one for as long as it is down.
// Returns -1 for an unknown finger when not asked to create one.
int SdlInput::FingerFor(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id above the mouse's, as fingers are numbered on a touch screen.
    int candidate = kMouseFinger + 1;
    // If the first and third numbers above the mouse's are in use, the new finger gets the second.
    // The break skips the increment, so candidate is still the free number afterwards.
    for (bool taken = true; taken; ++candidate) {
        taken = false;
        for (const auto& [sdlId, finger] : fingers_) taken = taken || finger == candidate;
        if (!taken) break;
    }
    fingers_[id] = candidate;
    return candidate;
}

// Later values for the same axis and source replace earlier ones, so only the last of a frame is
// sent.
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
            // Each motion overwrites the last, and the game sees one position per frame.
            mouseMoved_ = p;
            // Motion that SDL derives from a touch moves the pointer but not the mouse contact, as
            // the finger has a contact of its own.
            if (e.motion.which != SDL_TOUCH_MOUSEID) Move(kMouseFinger, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int index = MouseIndex(e.button.button);
            if (index < 0) break;
            mouseButtons_[static_cast<size_t>(index)].Set(down);
            // The same click is also kept as a key, so code that asks for keys sees it. This needs
            // the three mouse KeyCodes to follow Mouse0 in left, right, middle order.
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
            // A system that reverses the wheel marks the event as flipped; the sign is turned back
            // so that the game gets one direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            scroll_ += Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives fingers as fractions of the window with y running down, so ToPixels does
            // not apply. On a 2560x1440 drawable, (0.5, 0.25) becomes (1280, 1080).
            const Vector2 p{e.tfinger.x * static_cast<float>(drawableWidth_),
                            (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_)};
            Input::SetTouchSupported(true);
            // Only a finger going down is given a number. Motion or a lift from one that
            // ReleaseAll has forgotten finds none and is dropped.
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
                    PadMoved(PadControl::LeftStickX, StickValue(v));
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's stick y grows downwards; the minus makes up positive, like the d-pad.
                    PadMoved(PadControl::LeftStickY, -StickValue(v));
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    PadMoved(PadControl::RightStickX, StickValue(v));
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    PadMoved(PadControl::RightStickY, -StickValue(v));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    PadMoved(PadControl::RightTrigger, TriggerValue(v));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    PadMoved(PadControl::LeftTrigger, TriggerValue(v));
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
                    // The d-pad's buttons are fed as an axis of -1, 0 or 1, and letting go of a
                    // side returns it to 0.
                    PadMoved(PadControl::DpadX, down ? -1.0f : 0.0f);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    PadMoved(PadControl::DpadX, down ? 1.0f : 0.0f);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    PadMoved(PadControl::DpadY, down ? 1.0f : 0.0f);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    PadMoved(PadControl::DpadY, down ? -1.0f : 0.0f);
                    break;
                default:
                    if (const auto control = PadButtonControl(e.cbutton.button)) PadMoved(*control, down ? 1.0f : 0.0f);
                    break;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // An unplugged pad lets go of everything it held.
            for (auto& [button, latch] : padButtons_) latch.Set(false);
            // The zeros wait in the pending map, so they also replace any movement recorded
            // earlier in the same frame.
            for (const InputBindings::PadAxis& a : bindings_.padAxes) SetPadAxis(a.axis, a.source, 0.0f);
            break;
        case SDL_WINDOWEVENT:
            // Key and button releases may go to another window once focus is lost, which would
            // leave them held here.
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
    // Canceled rather than ended, so the game can tell a lost touch from a deliberate lift.
    // Release only sets flags, so the list can be walked meanwhile.
    for (Contact& c : contacts_) Release(c.fingerId, c.position, true);
    fingers_.clear();
}

// Acts only when the wish and the actual state differ. If SDL refuses both attempts, captured_
// keeps its old value and the next frame tries again.
void SdlInput::ApplyCursor() {
    if (Cursor::locked() == captured_) return;
    // Captured, the cursor hides and every motion is read relative; the held contact is let go.
    if (SDL_SetRelativeMouseMode(Cursor::locked() ? SDL_TRUE : SDL_FALSE) != 0) {
        // Without raw mouse input (some X servers) SDL can still capture by warping the pointer.
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
        if (SDL_SetRelativeMouseMode(Cursor::locked() ? SDL_TRUE : SDL_FALSE) != 0) return;
    }
    captured_ = Cursor::locked();
    if (captured_) {
        if (Contact* c = FindContact(kMouseFinger)) Release(kMouseFinger, c->position, true);
    }
    // Motion gathered before the switch is dropped, or the view could jump.
    look_ = {};
}

// The order matters: the cursor mode is settled before look motion is read, keys are published
// before the key axes that read them, and axes are set before the tilt made from "Horizontal".
void SdlInput::BeginFrame() {
    ApplyCursor();
    // Sent every frame, zero included, so the view stops turning when the mouse stops. A motion of
    // 25 pixels gives 25 * 0.04 = 1.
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

    // Key pairs fed under their own source (WASD beside the arrows, which the input model maps itself).
    const auto held = [this](KeyCode k) { return keys_[K(k)].reported ? 1.0f : 0.0f; };
    for (size_t i = 0; i < bindings_.keyAxes.size(); ++i) {
        const InputBindings::KeyAxis& a = bindings_.keyAxes[i];
        if (a.source.empty()) continue;
        // Holding both keys of a pair cancels out to 0.
        const float value = held(a.positive) - held(a.negative);
        // Sent only on a change; the assignment inside the call stores the value for the next
        // comparison.
        if (value != keyAxisValues_[i]) Input::SetAxis(a.axis, keyAxisValues_[i] = value, a.source);
    }

    // Flushed before the acceleration is computed, so a stick moved this frame already tilts in
    // this frame.
    for (const auto& [key, value] : pendingAxes_) Input::SetAxis(key.first, value, key.second);
    pendingAxes_.clear();
    // A desktop has no accelerometer: the steering axis (arrow keys, a pad's stick) leans it
    // instead, so tilt steering works at a desk. Full steer is a good lean to that side.
    Input::SetAcceleration({Input::GetAxis("Horizontal") * kDeskTilt, 0.0f, -1.0f});
    for (auto& [button, latch] : padButtons_)
        if (latch.Take()) Input::SetButton(button, latch.reported, "pad");

    std::vector<Touch> touches;
    touches.reserve(contacts_.size());
    for (Contact& c : contacts_) {
        Touch t;
        t.fingerId = c.fingerId;
        t.position = c.position;
        // A press and lift within one frame gives Began now and Ended in the next, so the game
        // does not miss a quick tap.
        if (!c.reported) {
            t.phase = TouchPhase::Began;
            c.reported = true;  // a tap that already lifted ends next frame
        } else {
            // Last reported at (100, 200) and now at (110, 195), the touch reports a delta of (10,
            // -5) and the phase Moved.
            t.deltaPosition = c.position - c.reportedPosition;
            if (c.released)
                t.phase = c.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            else
                t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        c.reportedPosition = c.position;
        touches.push_back(t);
    }
    // Goes by the phase just reported, not by the released flag, which would also remove a quick
    // tap before its end was sent.
    std::erase_if(contacts_, [&touches](const Contact& c) {
        return std::any_of(touches.begin(), touches.end(), [&c](const Touch& t) {
            return t.fingerId == c.fingerId && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
        });
    });
    // After the last touch ends, one empty list is sent to clear the game's touches; after that
    // nothing is sent until a new press.
    if (!touches.empty() || touchesShown_) {
        touchesShown_ = !touches.empty();
        Input::SetTouches(std::move(touches));
    }
}

}  // namespace fc
