#pragma once
// Text drawn in the world (signs, floating labels), facing along the
// object's forward axis.
#include <string>

#include "engine/core/math.h"
#include "engine/render/text_anchor.h"
#include "engine/scene/component.h"

namespace fc {

class TextMesh : public Component {
public:
    // Which point of the text block sits at the object's position.
    using Anchor = TextAnchor;
    enum class Alignment { Left, Center, Right };

    std::string text;
    Color color = Color::white();
    float characterSize = 1.0f;  // world units per font unit, times 0.1
    int fontSize = 0;            // 0: the font's own size
    float lineSpacing = 1.0f;
    Anchor anchor = Anchor::UpperLeft;
    Alignment alignment = Alignment::Left;
};

}  // namespace fc
