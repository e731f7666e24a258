#pragma once
// Cameras: where the world is seen from and how it maps to the screen.
// Screen points are pixels from the bottom-left corner, y up; viewport points
// run 0..1 over the camera's rect; the z of both is the distance in front of
// the camera along its forward axis.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/matrix4x4.h"
#include "engine/render/texture2d.h"
#include "engine/scene/component.h"

namespace fc {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    Rect rect{0, 0, 1, 1};          // viewport in fractions of the target
    float depth = 0.0f;             // higher draws later, on top
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    int cullingMask = -1;
    RenderTexturePtr targetTexture;

    // Width over height of the pixel rect, unless set by hand.
    float aspect() const;
    void setAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0.0f; }

    // The viewport in pixels of the target (the screen, or targetTexture).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    void setPixelRect(Rect pixels);

    Matrix4x4 projectionMatrix() const;
    // World to view space, GL style: the camera looks down -Z. Scale is ignored.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Rays start on the near plane.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Renders this camera once into its target now. The backend installs the
    // handler that draws; headless, the target's viewport is filled with the
    // background colour (or left alone for Depth and Nothing).
    void Render();
    using RenderHandler = std::function<void(Camera&)>;
    static void SetRenderHandler(RenderHandler handler);
    // True while a backend draws the cameras (a window is open); headless nothing is drawn.
    static bool drawing();
    static void RenderHeadless(Camera& camera);
    // The colour this camera clears to: the sky's zenith for sky cameras when a sky is set.
    Color clearColor() const;

    // The first enabled camera on an active object tagged "MainCamera", in creation order.
    static Camera* main();
    // Enabled cameras on active objects, by depth (creation order among equals).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // The camera being drawn right now; the backend sets it, null otherwise.
    static Camera* current;

private:
    float aspectOverride_ = 0.0f;
    // WorldToViewportPoint's matrices, kept while everything they are worked out from stays the
    // same: a crowd asks about the same camera many times a frame.
    struct ViewMemo {
        bool valid = false;
        Vector3 position{};
        Quaternion rotation{};
        float aspect = 0, fieldOfView = 0, nearClip = 0, farClip = 0, size = 0;
        bool orthographic = false;
        Matrix4x4 toCamera, projection;
    };
    mutable ViewMemo view_;
};

}  // namespace fc
