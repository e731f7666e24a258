#pragma once
// A text label. Headless there is no font, so text size is never measured;
// the backend lays the string out in the element's rect.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_types.h"

namespace fc {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool resizeTextForBestFit = false;  // the backend shrinks or grows the font to fill the rect
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool supportRichText = true;
};

}  // namespace fc
