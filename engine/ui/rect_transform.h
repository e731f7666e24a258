#pragma once
// The layout of a UI element: anchors in its parent's rect, a pivot, an
// offset and a size, in canvas units. It sits next to the object's Transform,
// which keeps the hierarchy; layout is read from the RectTransforms alone
// (plus each object's local scale and its local turn about z), up to the
// canvas. A turned element turns about its pivot, counter-clockwise on screen
// for a positive angle, and carries its children round with it (a radar disc
// and its blips).
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

class Canvas;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // Where a rect lands on the screen: screen = origin + turn(rotation) * (scale * local).
    struct Placement {
        Rect local;                 // own rect in canvas units, relative to the pivot
        Vector2 origin;             // the pivot in screen pixels
        Vector2 scale{1.0f, 1.0f};  // screen pixels per canvas unit
        float rotation = 0.0f;      // degrees about the pivot, counter-clockwise on screen
        Vector2 ToScreen(Vector2 p) const;
        Vector2 ToLocal(Vector2 screenPoint) const;
        // A screen-pixel offset as canvas units along this rect's own (turned) axes.
        Vector2 ToLocalDelta(Vector2 screenDelta) const;
        // The screen box around the rect (around its turned corners when it is turned).
        Rect ToScreen(const Rect& r) const;
        Rect screen() const { return ToScreen(local); }
        // The rect as it would land unturned; drawing turns it about origin by rotation.
        Rect unturnedScreen() const;
    };

    // Own rect in canvas units, origin at the pivot.
    Rect rect() const { return placement().local; }
    // Rect in screen pixels, origin bottom-left.
    Rect screenRect() const { return placement().screen(); }
    Placement placement() const;
    // This rect placed inside a parent already placed (the canvas walk uses it).
    Placement PlaceIn(const Placement& parent) const;

    // The pivot in screen pixels; setting it moves anchoredPosition.
    Vector2 screenPosition() const { return placement().origin; }
    void setScreenPosition(Vector2 p);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The nearest canvas on this object or above it.
    Canvas* canvas() const;
    // The element's RectTransform, added if it has none yet.
    static RectTransform& Of(GameObject& go);

private:
    const RectTransform* ParentRect() const;
    Placement ParentPlacement() const;
};

}  // namespace fc
