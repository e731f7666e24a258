#pragma once
// The root of a UI tree. A screen-space canvas covers the screen; its rect is
// the screen size divided by the scale factor, so elements laid out in canvas
// units keep their proportions on every screen. A world-space canvas is sized
// by its RectTransform and placed at its object in world units; it is drawn
// but never hit by pointers. Nested canvases draw in hierarchy order.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace fc {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// One graphic to draw, where it lands on the screen and in what colour (its
// own, tinted by the control it shows the state of, faded by renderAlpha).
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Rect screenRect;  // the screen box it covers (around its turned corners), for hits
    Color color;
    float rotation = 0.0f;  // degrees counter-clockwise about pivot, from itself and its parents
    Vector2 pivot;          // screen pixels
    Rect unturned;          // where it lands before the turn: draw here, then turn about pivot
};

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;        // higher canvases draw on top and are hit first
    Ref<Component> worldCamera;  // the camera of a camera-space or world-space canvas
    float planeDistance = 100.0f;

    // Screen pixels per canvas unit: from an enabled CanvasScaler on the same
    // object when there is one, else the value set here (1 by default).
    float scaleFactor() const;
    void setScaleFactor(float factor) { scaleFactor_ = factor > 0.0f ? factor : 1.0f; }

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas's own rect: the whole screen for screen-space canvases.
    RectTransform::Placement RootPlacement() const;

    // Graphics under this canvas in draw order (later ones on top), skipping
    // inactive objects, disabled graphics and disabled nested canvases.
    void CollectDrawList(std::vector<UiDrawItem>& out) const;
    // Enabled root canvases, bottom first: by sortingOrder, then creation.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // True when a canvas on this object or above it is disabled (the HUD hides a group that way).
    static bool DisabledAbove(const Transform& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
};

}  // namespace fc
