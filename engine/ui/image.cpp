/*
 * Cuts an Image's screen rect down to its filled share; radial fills keep the whole rect.
 */
#include "engine/ui/image.h"

namespace fc {

Rect Image::filledScreenRect() const {
    Rect r = screenRect();
    if (type != Type::Filled) return r;
    const float f = Mathf::Clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        // Origin 1 keeps the far edge fixed: x 100, width 200 and fill 0.25 give x 250, width 50.
        if (fillOrigin == 1) r.x += r.width - w;
        r.width = w;
    } else if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * f;
        if (fillOrigin == 1) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

}  // namespace fc
