/*
 * Runs the frame cycle behind the immediate-mode GUI. BeginGUI resets the state, arms the presses
 * requested since the last pass and samples the pointer once; controls are then recorded and
 * tested against that sample; EndGUI publishes the calls as the last frame and leaves the
 * unclaimed presses readable. Hit tests take points back through a call's matrix into the space
 * its rect and clip share, so turned and scaled controls need no special case.
 */
#include "engine/ui/gui_system.h"

#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"

namespace fc {

// ---------------------------------------------------------------- matrix

GuiMatrix GuiMatrix::Rotate(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // At 90 degrees this sends (1, 0) to (0, 1), which is downwards on screen.
    return {cs, sn, -sn, cs, 0, 0};
}

GuiMatrix GuiMatrix::operator*(const GuiMatrix& n) const {
    return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
            b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
}

GuiMatrix GuiMatrix::inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};  // collapsed: maps everything to the origin
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is the inverted linear part applied to (-tx, -ty).
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

std::vector<Vector2> GuiCall::ScreenCorners() const {
    return {matrix.MultiplyPoint({rect.x, rect.y}), matrix.MultiplyPoint({rect.xMax(), rect.y}),
            matrix.MultiplyPoint({rect.xMax(), rect.yMax()}), matrix.MultiplyPoint({rect.x, rect.yMax()})};
}

// ---------------------------------------------------------------- frame

const GuiCall* GuiFrame::Find(std::string_view fragment) const {
    // An empty fragment matches the first call. The pointer leads into calls, so it is good only
    // until that vector changes.
    for (const GuiCall& c : calls)
        if (c.text.find(fragment) != std::string::npos) return &c;
    return nullptr;
}

const GuiCall* GuiFrame::Find(GuiCallKind kind, std::string_view fragment) const {
    for (const GuiCall& c : calls)
        if (c.kind == kind && c.text.find(fragment) != std::string::npos) return &c;
    return nullptr;
}

int GuiFrame::Count(GuiCallKind kind) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [kind](const GuiCall& c) { return c.kind == kind; }));
}

std::vector<int> GuiFrame::DrawOrder() const {
    std::vector<int> order(calls.size());
    std::iota(order.begin(), order.end(), 0);
    // Depths 0, 5, 0 give the order 1, 0, 2; an unstable sort could swap the equal ones.
    std::stable_sort(order.begin(), order.end(), [this](int x, int y) {
        return calls[static_cast<size_t>(x)].depth > calls[static_cast<size_t>(y)].depth;
    });
    return order;
}

// ---------------------------------------------------------------- system

GuiSystem::GuiSystem() {
    // Made by the first GUI call, which comes after this frame's BeginGUI.
    StartFrame();
}

void GuiSystem::StartFrame() {
    current_.calls.clear();
    current_.frame = Time::frameCount();
    // Each frame starts from the default state, as each OnGUI does.
    state_ = State{};
    // Presses requested during this pass land in requested_ and wait for the next frame. The clear
    // is needed because a moved-from vector has no guaranteed contents.
    armed_ = std::move(requested_);
    requested_.clear();
    ReadPointer();
}

void GuiSystem::BeginGUI() {
    StartFrame();
}

void GuiSystem::EndGUI() {
    if (!state_.groups.empty()) {
        if (!unbalancedReported_) Debug::LogError("GUI: BeginGroup without EndGroup");
        // Reported once per system, or a forgotten EndGroup would log every frame.
        unbalancedReported_ = true;
        state_.groups.clear();
    }
    std::swap(last_, current_);
    missed_ = std::move(armed_);
    armed_.clear();
}

void GuiSystem::ReadPointer() {
    Pointer& p = pointer_;
    const float h = static_cast<float>(Screen::height());
    // Input runs y upwards, the GUI downwards: at height 600, y = 100 becomes 500.
    const auto toGui = [h](Vector2 s) { return Vector2{s.x, h - s.y}; };
    bool down = false, up = false, cancel = false;
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        p.position = toGui(t.position);
        down = t.phase == TouchPhase::Began && !p.pressActive;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        cancel = t.phase == TouchPhase::Canceled;
        p.held = !up;
    } else {
        const Vector3 m = Input::mousePosition();
        p.position = toGui({m.x, m.y});
        down = Input::GetMouseButtonDown(0);
        p.held = Input::GetMouseButton(0);
        // Derived from the press rather than a button-up event, so a button already up in the
        // frame it went down is released in the next one.
        up = p.pressActive && !p.held;
        // A finger that vanished without lifting is no click.
        if (p.pressActive && p.touchPress) up = cancel = true;
    }
    p.released = false;
    p.clickTaken = false;
    if (down) {
        p.pressPosition = p.position;
        p.pressActive = true;
        p.touchPress = Input::touchCount() > 0;
    } else if (up && p.pressActive) {
        p.released = !cancel;
        p.pressActive = false;
    }
}

Vector2 GuiSystem::groupOffset() const {
    // Group rects are already absolute, so the innermost one alone holds the whole offset.
    return state_.groups.empty() ? Vector2{} : Vector2{state_.groups.back().rect.x, state_.groups.back().rect.y};
}

GuiCall& GuiSystem::Record(GuiCallKind kind, const Rect& rect, std::string_view text, const GUIStyle& style) {
    const Vector2 offset = groupOffset();
    // The reference points into a growing vector: the next Record may move it, so callers must
    // finish with it first.
    GuiCall& c = current_.calls.emplace_back();
    c.kind = kind;
    c.rect = Rect(rect.x + offset.x, rect.y + offset.y, rect.width, rect.height);
    c.clip = state_.groups.empty()
                 ? Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))
                 : state_.groups.back().clip;
    c.text = std::string(text);
    c.color = state_.color;
    c.backgroundColor = state_.backgroundColor;
    c.contentColor = state_.contentColor;
    c.style = style;
    c.matrix = state_.matrix;
    c.rotation = state_.matrix.rotationDegrees();
    c.pivot = state_.pivot;
    c.depth = state_.depth;
    c.enabled = state_.enabled;
    return c;
}

bool GuiSystem::TakePress(const std::string& label) {
    const auto it = std::find(armed_.begin(), armed_.end(), label);
    if (it == armed_.end()) return false;
    // One entry goes per taker, so requesting a label twice can fire two controls.
    armed_.erase(it);
    return true;
}

bool GuiSystem::Inside(const GuiCall& call, Vector2 guiPoint) const {
    const Vector2 local = call.matrix.inverse().MultiplyPoint(guiPoint);
    return call.rect.Contains(local) && call.clip.Contains(local);
}

bool GuiSystem::Clicked(const GuiCall& call) {
    const Pointer& p = pointer_;
    // Both ends must be inside, so pressing elsewhere and releasing here is no click. With
    // overlapping controls the first one asked takes the release.
    if (!p.released || p.clickTaken || !Inside(call, p.position) || !Inside(call, p.pressPosition)) return false;
    pointer_.clickTaken = true;
    return true;
}

bool GuiSystem::Held(const GuiCall& call) const {
    const Pointer& p = pointer_;
    return p.pressActive && p.held && Inside(call, p.position) && Inside(call, p.pressPosition);
}

bool GuiSystem::Dragging(const GuiCall& call, Vector2& localPointer) const {
    const Pointer& p = pointer_;
    // Only the press must be inside: the pointer may leave the control while dragging. The release
    // frame still counts, so the final position isn't lost; a cancelled press leaves both flags
    // false.
    if (!(p.pressActive || p.released) || !Inside(call, p.pressPosition)) return false;
    localPointer = call.matrix.inverse().MultiplyPoint(p.position);
    return true;
}

}  // namespace fc
