/*
 * Converts points between world, viewport and screen space for each camera, and picks cameras from
 * a shared creation-order list. World points pass through the view and projection matrices to
 * viewport fractions, then through pixelRect to pixels; the way back rebuilds the point from the
 * field of view or orthographic size, with no matrix inverse. The list holds plain pointers that
 * the constructor adds and the destructor removes, without a lock. Render passes the camera to the
 * installed handler, or fills the target texture itself when there is none.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/screen.h"
#include "engine/render/render_settings.h"
#include "engine/scene/transform.h"

namespace fc {
namespace {

// Every live camera in creation order; a handful at most, so main() scans it.
std::vector<Camera*>& Instances() {
    // Built on first call, so a camera constructed during static initialisation still finds a live
    // list.
    static std::vector<Camera*> instances;
    return instances;
}

Camera::RenderHandler& Handler() {
    static Camera::RenderHandler handler;
    return handler;
}

}  // namespace

Camera* Camera::current = nullptr;

Camera::Camera() {
    Instances().push_back(this);
}

Camera::~Camera() {
    std::erase(Instances(), this);
    if (current == this) current = nullptr;
}

Rect Camera::pixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
    const float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
    // Both edges are clamped, not the width, so the part outside the target is cut off: x -0.25
    // with width 0.5 on an 800 pixel target gives 0 to 200.
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const {
    return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
    return Mathf::RoundToInt(pixelRect().height);
}

void Camera::setPixelRect(Rect px) {
    const float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
    const float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
    // Stored as fractions, so the viewport follows a later resize: 400 pixels of 800 become 0.5,
    // then 800 of 1600. Clamping waits until pixelRect reads it.
    rect = {px.x / w, px.y / h, px.width / w, px.height / h};
}

float Camera::aspect() const {
    // Zero or less means no override. An empty viewport gives 1, which avoids a division by zero.
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const Rect r = pixelRect();
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse puts a point 10 units ahead at z 10; the flip, applied after it, makes that -10.
    // Unit scale keeps the object's own scale out of the view.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 position = transform().position();
    const Quaternion rotation = transform().rotation();
    const float a = aspect();
    ViewMemo& m = view_;
    // Every input of the two matrices must be compared here, or a change to it would leave stale
    // results; aspect stands in for rect, target size and override. The values below follow
    // ViewMemo's field order.
    if (!m.valid || !(m.position == position) || !(m.rotation == rotation) || m.aspect != a ||
        m.fieldOfView != fieldOfView || m.nearClip != nearClipPlane || m.farClip != farClipPlane ||
        m.size != orthographicSize || m.orthographic != orthographic)
        m = {true,
             position,
             rotation,
             a,
             fieldOfView,
             nearClipPlane,
             farClipPlane,
             orthographicSize,
             orthographic,
             worldToCameraMatrix(),
             projectionMatrix()};
    const Vector3 view = m.toCamera.MultiplyPoint3x4(world);
    const Vector4 clip = m.projection * Vector4{view.x, view.y, view.z, 1.0f};
    // In perspective w is zero on the camera's own plane, and the tiny substitute keeps the
    // division finite. Behind the camera w is negative and mirrors x and y, so callers should
    // check that the returned z is positive.
    const float w = clip.w != 0.0f ? clip.w : 1e-7f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = pixelRect();
    return {r.width > 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    // Half the view height at distance v.z: 60 degrees at distance 10 gives about 5.77, so v.y 1
    // lands 5.77 above the axis. In perspective, z 0 yields the camera position for any x and y.
    const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * v.z;
    const Vector3 local{nx * halfH * aspect(), ny * halfH, v.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    // The incoming z is ignored. Perspective rays fan out from the camera position through this
    // point; orthographic ones all run parallel to forward.
    const Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform().forward());
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Color Camera::clearColor() const {
    if (clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox) return RenderSettings::skybox->color;
    return backgroundColor;
}

void Camera::SetRenderHandler(RenderHandler handler) {
    // An empty handler brings back headless rendering.
    Handler() = std::move(handler);
}

bool Camera::drawing() {
    return static_cast<bool>(Handler());
}

void Camera::Render() {
    if (Handler())
        Handler()(*this);
    else
        RenderHeadless(*this);
}

void Camera::RenderHeadless(Camera& camera) {
    if (!camera.targetTexture) return;
    if (camera.clearFlags != CameraClearFlags::Skybox && camera.clearFlags != CameraClearFlags::SolidColor) return;
    RenderTexture& target = *camera.targetTexture;
    std::vector<Color32>& px = target.WritePixels();
    const Color32 c = ToColor32(camera.clearColor());
    const Rect r = camera.pixelRect();
    // Edges are rounded rather than the width, so viewports sharing an edge at 100.4 both meet at
    // pixel 100. The limits keep the index inside the pixel buffer.
    const int x0 = std::max(0, Mathf::RoundToInt(r.x)), y0 = std::max(0, Mathf::RoundToInt(r.y));
    const int x1 = std::min(target.width(), Mathf::RoundToInt(r.x + r.width));
    const int y1 = std::min(target.height(), Mathf::RoundToInt(r.y + r.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            px[static_cast<size_t>(y) * static_cast<size_t>(target.width()) + static_cast<size_t>(x)] = c;
}

Camera* Camera::main() {
    // A camera awaiting destruction stays listed until its destructor runs, so it is skipped here.
    for (Camera* c : Instances())
        if (!c->destroyRequested() && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Instances())
        if (!c->destroyRequested() && c->isActiveAndEnabled()) out.push_back(c);
    // Stability keeps creation order among equals: depths 1, 0, 1 come out as second, first,
    // third.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace fc
