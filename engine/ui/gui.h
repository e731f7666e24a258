#pragma once
// The immediate-mode GUI, called from OnGUI. Rects are pixels with the origin
// at the top-left and y running down. Every call is recorded for the frame
// (see GuiSystem); buttons answer to real input and to GuiSystem::PressButton.
// State (colours, enabled, depth, matrix, open groups) starts from the
// defaults at the beginning of each frame's GUI pass.
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/gui_style.h"
#include "engine/ui/gui_system.h"

namespace fc {

class GUI {
public:
    static void Label(const Rect& rect, std::string_view text);
    static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
    static void Label(const Rect& rect, const TexturePtr& image);
    static void Box(const Rect& rect, std::string_view text);
    static void Box(const Rect& rect, std::string_view text, const GUIStyle& style);
    // True in the frame the pointer is released over the button after pressing it.
    static bool Button(const Rect& rect, std::string_view text);
    static bool Button(const Rect& rect, std::string_view text, const GUIStyle& style);
    static bool Button(const Rect& rect, const TexturePtr& image);
    static bool Button(const Rect& rect, const TexturePtr& image, const GUIStyle& style);
    // True every frame the pointer is held on the button.
    static bool RepeatButton(const Rect& rect, std::string_view text);
    static bool RepeatButton(const Rect& rect, std::string_view text, const GUIStyle& style);
    static bool Toggle(const Rect& rect, bool value, std::string_view text);
    static bool Toggle(const Rect& rect, bool value, std::string_view text, const GUIStyle& style);
    static float HorizontalSlider(const Rect& rect, float value, float leftValue, float rightValue);
    static void DrawTexture(const Rect& rect, const TexturePtr& image, ScaleMode scaleMode = ScaleMode::StretchToFill,
                            bool alphaBlend = true, float imageAspect = 0.0f);

    // Nested calls are offset by the group's position and clipped to it.
    static void BeginGroup(const Rect& rect);
    static void EndGroup();

    static Color color();
    static void setColor(Color c);
    static Color backgroundColor();
    static void setBackgroundColor(Color c);
    static Color contentColor();
    static void setContentColor(Color c);
    static bool enabled();
    static void setEnabled(bool on);
    static int depth();
    static void setDepth(int d);
    // Set when a control changed its value (a toggle flipped, a slider moved).
    static bool changed();
    static void setChanged(bool on);
    static GuiMatrix matrix();
    static void setMatrix(const GuiMatrix& m);
    static GUISkin& skin();
    static void setSkin(const GUISkin& s);
};

class GUIUtility {
public:
    // Pivot in the current group's coordinates; positive angles turn clockwise.
    static void RotateAroundPivot(float angle, Vector2 pivotPoint);
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint);
    // A point in the current group (through groups and matrix) to absolute
    // GUI pixels, still top-left origin, and back.
    static Vector2 GUIToScreenPoint(Vector2 guiPoint);
    static Vector2 ScreenToGUIPoint(Vector2 screenPoint);
};

}  // namespace fc
