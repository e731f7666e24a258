#include "game/firetruck/joy.h"

#include <algorithm>

#include "engine/platform/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace firecity {

namespace {

// Puts an element on an exact pixel rectangle (from the bottom-left), whatever
// canvas scale it sits under. The pivot is the centre, and the Transform
// position follows it, as the on-screen joystick reads its knob from either.
// It is anchored to the corner it sits in, so the options' control size grows
// and shrinks it about that corner.
void SetPixelRect(fc::GameObject& go, const fc::Rect& pixels) {
    fc::RectTransform& rt = fc::RectTransform::Of(go);
    rt.anchorMin = {1.0f, 0.0f};
    rt.anchorMax = {1.0f, 0.0f};
    rt.pivot = {0.5f, 0.5f};
    const fc::Vector2 centre = pixels.center();
    rt.setScreenPosition(centre);
    const fc::Vector2 scale = rt.placement().scale;
    rt.sizeDelta = {scale.x != 0.0f ? pixels.width / scale.x : pixels.width,
                    scale.y != 0.0f ? pixels.height / scale.y : pixels.height};
    fc::Transform& t = go.transform();
    t.setPosition({centre.x, centre.y, t.position().z});
}

}  // namespace

void Joy::Awake() {
    const float width = static_cast<float>(fc::Screen::width());
    // A fifth of the width, but of no more width than a 16:9 screen of this height has: on a wider
    // one (21:9) a fifth of the whole width would cover half the screen's height and the buttons
    // laid out above the stick.
    const float usable = std::min(width, static_cast<float>(fc::Screen::height()) * 16.0f / 9.0f);
    k = usable / 5.0f;
    const float left = width - k - 20.0f;
    if (pointer) SetPixelRect(*pointer, {left, 20.0f, k, k});
    if (pointer2) SetPixelRect(*pointer2, {left + k / 4.0f, 20.0f + k / 4.0f, k / 2.0f, k / 2.0f});
}

void Joy::SetJoy(fc::Vector2 v) {
    x = v.x;
    y = v.y;
    if (v.y < 0.0f) x = -x;
}

bool Joy::OnMessage(std::string_view message, const fc::MessageArg& arg) {
    if (message != "SetJoy") return false;
    if (const auto* v2 = std::get_if<fc::Vector2>(&arg)) {
        SetJoy(*v2);
    } else if (const auto* v3 = std::get_if<fc::Vector3>(&arg)) {
        SetJoy({v3->x, v3->y});
    }
    return true;
}

}  // namespace firecity
