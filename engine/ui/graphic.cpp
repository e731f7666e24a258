/*
 * Looks up a graphic's layout and nearest canvas afresh on each call.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace fc {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}
Rect Graphic::screenRect() const {
    return rectTransform().screenRect();
}
Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}
void Graphic::Awake() {
    // The result is dropped; the call is there to add a missing RectTransform.
    RectTransform::Of(gameObject());
}

}  // namespace fc
