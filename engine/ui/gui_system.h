#pragma once
// The immediate-mode GUI as state: every GUI call of a frame is recorded into
// a GuiFrame, which the window backend draws and tests read. Coordinates are
// pixels with the origin at the TOP-left and y running down.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/ui/gui_style.h"

namespace fc {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct GuiMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static GuiMatrix Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Positive angles turn clockwise on screen, since y runs down.
    static GuiMatrix Rotate(float degrees);
    static GuiMatrix Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // (m * n)(p) == m(n(p))
    GuiMatrix operator*(const GuiMatrix& n) const;
    bool operator==(const GuiMatrix&) const = default;
    Vector2 MultiplyPoint(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    GuiMatrix inverse() const;
    bool isIdentity() const { return *this == GuiMatrix{}; }
    float rotationDegrees() const { return std::atan2(b, a) * Mathf::Rad2Deg; }
};

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

enum class GuiCallKind { Label, Box, Button, RepeatButton, Toggle, HorizontalSlider, DrawTexture };

struct GuiCall {
    GuiCallKind kind = GuiCallKind::Label;
    Rect rect;  // after group offsets, before the matrix
    Rect clip;  // the part the enclosing groups leave visible, same space as rect
    std::string text;
    TexturePtr texture;
    Color color = Color::white();            // tints everything
    Color backgroundColor = Color::white();  // tints backgrounds
    Color contentColor = Color::white();     // tints text and images
    GUIStyle style;
    GuiMatrix matrix;    // maps rect to the screen
    float rotation = 0;  // degrees, read from the matrix
    Vector2 pivot;       // of the last RotateAroundPivot or ScaleAroundPivot
    int depth = 0;       // lower depth draws on top
    bool enabled = true;
    float value = 0;  // a toggle's state (0/1), a slider's value
    float minValue = 0, maxValue = 0;
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool fired = false;  // the control returned true (or changed) this frame

    // The rect's corners on screen, clockwise from the top-left.
    std::vector<Vector2> ScreenCorners() const;
};

struct GuiFrame {
    int frame = -1;
    std::vector<GuiCall> calls;  // in call order

    // The first call whose text contains the fragment.
    const GuiCall* Find(std::string_view fragment) const;
    const GuiCall* Find(GuiCallKind kind, std::string_view fragment) const;
    int Count(GuiCallKind kind) const;
    // Call indices in drawing order: deeper first, call order within a depth.
    std::vector<int> DrawOrder() const;
};

class GuiSystem final : public WorldSystem {
public:
    GuiSystem();
    static GuiSystem& Get() { return World::Get().System<GuiSystem>(); }

    // The calls of the last finished frame (empty before the first).
    const GuiFrame& lastFrame() const { return last_; }
    // The calls recorded so far in this frame.
    const GuiFrame& currentFrame() const { return current_; }

    // Makes the first GUI::Button (or RepeatButton or Toggle) drawn with this
    // text in the next frame act as pressed. A texture button answers to the
    // texture's name.
    void PressButton(std::string label) { requested_.push_back(std::move(label)); }
    // Presses from the last frame that no control took.
    const std::vector<std::string>& missedPresses() const { return missed_; }

    SystemPhase phase() const override { return SystemPhase::Gui; }
    void BeginGUI() override;
    void EndGUI() override;

    // ---- For GUI and GUIUtility.
    struct State {
        Color color = Color::white();
        Color backgroundColor = Color::white();
        Color contentColor = Color::white();
        bool enabled = true;
        bool changed = false;
        int depth = 0;
        GuiMatrix matrix;
        Vector2 pivot;
        struct Group {
            Rect rect;  // absolute
            Rect clip;  // what it and its enclosing groups leave visible
        };
        std::vector<Group> groups;
    };
    State& state() { return state_; }
    GUISkin& skin() { return skin_; }
    Vector2 groupOffset() const;
    GuiCall& Record(GuiCallKind kind, const Rect& rect, std::string_view text, const GUIStyle& style);
    bool TakePress(const std::string& label);
    // Real input, tested against a recorded call's rect, clip and matrix.
    bool Clicked(const GuiCall& call);
    bool Held(const GuiCall& call) const;
    bool Dragging(const GuiCall& call, Vector2& localPointer) const;

private:
    void StartFrame();
    void ReadPointer();
    bool Inside(const GuiCall& call, Vector2 guiPoint) const;

    GuiFrame current_;
    GuiFrame last_;
    State state_;
    GUISkin skin_ = GUISkin::Default();
    std::vector<std::string> requested_;
    std::vector<std::string> armed_;
    std::vector<std::string> missed_;
    bool unbalancedReported_ = false;

    // The first touch, or the mouse, in GUI coordinates.
    struct Pointer {
        Vector2 position;
        Vector2 pressPosition;
        bool pressActive = false;  // went down and has not gone up
        bool touchPress = false;   // the press came from a touch
        bool held = false;
        bool released = false;    // went up this frame after a press
        bool clickTaken = false;  // one control per release
    } pointer_;
};

}  // namespace fc
