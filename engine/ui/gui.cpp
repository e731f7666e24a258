/*
 * Turns immediate-mode calls into records in GuiSystem and answers the interactive ones at once. A
 * control is first recorded with the current colours, matrix, depth and groups, then tested
 * against scripted presses and the pointer using that record, and the outcome is written back into
 * it. No control's value is kept here between frames, so callers hold toggle and slider values and
 * pass them in again. Colours, groups and pivots change shared state, so they affect just the
 * calls made after them.
 */
#include "engine/ui/gui.h"

#include <string>

#include "engine/core/log.h"

namespace fc {
namespace {

GuiSystem& Sys() {
    return GuiSystem::Get();
}
GuiSystem::State& St() {
    return Sys().state();
}

// The name a scripted press must match: text wins, and the texture's name stands in only when the
// text is empty.
std::string LabelOf(std::string_view text, const TexturePtr& image) {
    if (!text.empty() || image == nullptr) return std::string(text);
    return image->name();
}

// A click from real input or a scripted press; a disabled control takes neither.
bool Pressed(GuiSystem& sys, GuiCall& call) {
    // Leaving before TakePress keeps the scripted press armed, so a later enabled control with the
    // same label can still take it.
    if (!call.enabled) return false;
    const bool scripted = sys.TakePress(LabelOf(call.text, call.texture));
    // Asked even after a scripted press, because Clicked also uses up the release;
    // short-circuiting would let a control called later fire on it too.
    const bool real = sys.Clicked(call);
    call.fired = scripted || real;
    return call.fired;
}

bool ButtonCall(const Rect& rect, std::string_view text, const TexturePtr& image, const GUIStyle& style) {
    GuiSystem& sys = Sys();
    GuiCall& call = sys.Record(GuiCallKind::Button, rect, text, style);
    // Must be set before Pressed, which reads the texture's name when there is no text.
    call.texture = image;
    return Pressed(sys, call);
}

// Rects that don't overlap give zero size, never a negative one: spans 0 to 40 and 50 to 90 give
// x0 = 50, x1 = 40 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace

void GUI::Label(const Rect& rect, std::string_view text) {
    Label(rect, text, skin().label);
}
void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    Sys().Record(GuiCallKind::Label, rect, text, style);
}
void GUI::Label(const Rect& rect, const TexturePtr& image) {
    Sys().Record(GuiCallKind::Label, rect, {}, skin().label).texture = image;
}

void GUI::Box(const Rect& rect, std::string_view text) {
    Box(rect, text, skin().box);
}
void GUI::Box(const Rect& rect, std::string_view text, const GUIStyle& style) {
    Sys().Record(GuiCallKind::Box, rect, text, style);
}

bool GUI::Button(const Rect& rect, std::string_view text) {
    return ButtonCall(rect, text, nullptr, skin().button);
}
bool GUI::Button(const Rect& rect, std::string_view text, const GUIStyle& style) {
    return ButtonCall(rect, text, nullptr, style);
}
bool GUI::Button(const Rect& rect, const TexturePtr& image) {
    return ButtonCall(rect, {}, image, skin().button);
}
bool GUI::Button(const Rect& rect, const TexturePtr& image, const GUIStyle& style) {
    return ButtonCall(rect, {}, image, style);
}

bool GUI::RepeatButton(const Rect& rect, std::string_view text) {
    return RepeatButton(rect, text, skin().button);
}
bool GUI::RepeatButton(const Rect& rect, std::string_view text, const GUIStyle& style) {
    GuiSystem& sys = Sys();
    GuiCall& call = sys.Record(GuiCallKind::RepeatButton, rect, text, style);
    if (!call.enabled) return false;
    const bool scripted = sys.TakePress(call.text);
    // Held changes no state, so it can be skipped when a scripted press has already fired.
    call.fired = scripted || sys.Held(call);
    return call.fired;
}

bool GUI::Toggle(const Rect& rect, bool value, std::string_view text) {
    return Toggle(rect, value, text, skin().toggle);
}
bool GUI::Toggle(const Rect& rect, bool value, std::string_view text, const GUIStyle& style) {
    GuiSystem& sys = Sys();
    GuiCall& call = sys.Record(GuiCallKind::Toggle, rect, text, style);
    if (Pressed(sys, call)) {
        value = !value;
        St().changed = true;
    }
    call.value = value ? 1.0f : 0.0f;
    return value;
}

float GUI::HorizontalSlider(const Rect& rect, float value, float leftValue, float rightValue) {
    GuiSystem& sys = Sys();
    GuiCall& call = sys.Record(GuiCallKind::HorizontalSlider, rect, {}, skin().horizontalSlider);
    call.minValue = leftValue;
    call.maxValue = rightValue;
    const float lo = std::min(leftValue, rightValue), hi = std::max(leftValue, rightValue);
    // Clamping an out-of-range value doesn't set changed; only a drag below does. The bounds are
    // sorted because leftValue may be the larger.
    float result = Mathf::Clamp(value, lo, hi);
    Vector2 local;
    if (call.enabled && call.rect.width > 0.0f && sys.Dragging(call, local)) {
        // With rect x 100, width 200 and ends 10 to 0, a pointer at local x 150 gives t = 0.25 and
        // a value of 7.5. Past either end t stays at 0 or 1.
        const float t = Mathf::Clamp01((local.x - call.rect.x) / call.rect.width);
        const float dragged = Mathf::LerpUnclamped(leftValue, rightValue, t);
        if (dragged != result) {
            result = dragged;
            call.fired = true;
            St().changed = true;
        }
    }
    call.value = result;
    return result;
}

// Blending and aspect are the backend's concern; headless records the mode only.
void GUI::DrawTexture(const Rect& rect, const TexturePtr& image, ScaleMode scaleMode, bool /*alphaBlend*/,
                      float /*imageAspect*/) {
    GuiCall& call = Sys().Record(GuiCallKind::DrawTexture, rect, {}, GUIStyle{});
    call.texture = image;
    call.scaleMode = scaleMode;
}

void GUI::BeginGroup(const Rect& rect) {
    GuiSystem& sys = Sys();
    auto& groups = sys.state().groups;
    const Vector2 offset = sys.groupOffset();
    const Rect absolute(rect.x + offset.x, rect.y + offset.y, rect.width, rect.height);
    // Only the clip shrinks to the enclosing group; the rect stays whole, so children keep their
    // offset when the group is partly hidden. A group at (5, 5) inside one at (10, 20) becomes
    // absolute (15, 25).
    const Rect clip = groups.empty() ? absolute : Intersect(groups.back().clip, absolute);
    groups.push_back({absolute, clip});
}

void GUI::EndGroup() {
    auto& groups = St().groups;
    if (groups.empty()) {
        Debug::LogError("GUI: EndGroup without BeginGroup");
        return;
    }
    groups.pop_back();
}

Color GUI::color() {
    return St().color;
}
void GUI::setColor(Color c) {
    St().color = c;
}
Color GUI::backgroundColor() {
    return St().backgroundColor;
}
void GUI::setBackgroundColor(Color c) {
    St().backgroundColor = c;
}
Color GUI::contentColor() {
    return St().contentColor;
}
void GUI::setContentColor(Color c) {
    St().contentColor = c;
}
bool GUI::enabled() {
    return St().enabled;
}
void GUI::setEnabled(bool on) {
    St().enabled = on;
}
int GUI::depth() {
    return St().depth;
}
void GUI::setDepth(int d) {
    St().depth = d;
}
bool GUI::changed() {
    return St().changed;
}
void GUI::setChanged(bool on) {
    St().changed = on;
}
GuiMatrix GUI::matrix() {
    return St().matrix;
}
void GUI::setMatrix(const GuiMatrix& m) {
    St().matrix = m;
    St().pivot = {};
}
// Returned by reference and held outside State, so edits last beyond the frame.
GUISkin& GUI::skin() {
    return Sys().skin();
}
void GUI::setSkin(const GUISkin& s) {
    Sys().skin() = s;
}

void GUIUtility::RotateAroundPivot(float angle, Vector2 pivotPoint) {
    GuiSystem& sys = Sys();
    const Vector2 p = pivotPoint + sys.groupOffset();
    auto& st = sys.state();
    // Applied right to left: the existing matrix, then the pivot moved to the origin, the turn,
    // and the move back. Earlier transforms therefore act first, and p is a point in their output
    // space.
    st.matrix = GuiMatrix::Translate(p) * GuiMatrix::Rotate(angle) * GuiMatrix::Translate(-p) * st.matrix;
    st.pivot = p;
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint) {
    GuiSystem& sys = Sys();
    const Vector2 p = pivotPoint + sys.groupOffset();
    auto& st = sys.state();
    st.matrix = GuiMatrix::Translate(p) * GuiMatrix::Scale(scale) * GuiMatrix::Translate(-p) * st.matrix;
    st.pivot = p;
}

Vector2 GUIUtility::GUIToScreenPoint(Vector2 guiPoint) {
    GuiSystem& sys = Sys();
    // Offset before matrix, as with recorded rects; ScreenToGUIPoint undoes the two in reverse
    // order.
    return sys.state().matrix.MultiplyPoint(guiPoint + sys.groupOffset());
}

Vector2 GUIUtility::ScreenToGUIPoint(Vector2 screenPoint) {
    GuiSystem& sys = Sys();
    return sys.state().matrix.inverse().MultiplyPoint(screenPoint) - sys.groupOffset();
}

}  // namespace fc
