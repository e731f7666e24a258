#pragma once
// Looks of immediate-mode GUI controls. Headless has no font, so text size is
// never measured; the style travels with each recorded call for the backend.
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_types.h"

namespace fc {

struct GUIStyleState {
    Color textColor{0.9f, 0.9f, 0.9f, 1.0f};
    TexturePtr background;
};

class GUIStyle {
public:
    GUIStyle() = default;
    explicit GUIStyle(std::string styleName) : name(std::move(styleName)) {}

    std::string name;
    GUIStyleState normal;
    GUIStyleState hover;
    GUIStyleState active;
    int fontSize = 0;  // 0: the backend's default size
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
};

class GUISkin {
public:
    GUIStyle box;
    GUIStyle button;
    GUIStyle toggle;
    GUIStyle label;
    GUIStyle horizontalSlider;
    GUIStyle horizontalSliderThumb;

    // The built-in look: labels wrap from the top-left, boxes title at the top,
    // buttons centre their text.
    static GUISkin Default();
};

inline GUISkin GUISkin::Default() {
    GUISkin s;
    s.box = GUIStyle("box");
    s.box.alignment = TextAnchor::UpperCenter;
    s.button = GUIStyle("button");
    s.button.alignment = TextAnchor::MiddleCenter;
    s.toggle = GUIStyle("toggle");
    s.toggle.alignment = TextAnchor::MiddleLeft;
    s.label = GUIStyle("label");
    s.label.wordWrap = true;
    s.horizontalSlider = GUIStyle("horizontalslider");
    s.horizontalSliderThumb = GUIStyle("horizontalsliderthumb");
    return s;
}

}  // namespace fc
