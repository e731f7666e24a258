/*
 * Keeps one shared render texture between the connected cameras, which draw into it, and the raw
 * image on the same object, which shows it. Awake limits the scale by screen density and builds
 * the texture; SetScale replaces it. OnDestroy detaches the cameras again.
 */
#include "packages/tools/canvas_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/statics.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/raw_image.h"

namespace fc::Packages::Tools {

const bool CanvasCamera::staticsReset = Statics::OnReset(&CanvasCamera::ResetStatics);

void CanvasCamera::ResetStatics() {
    _instance = nullptr;
}

CanvasCamera* CanvasCamera::Instance() {
    if (CanvasCamera* known = _instance.get()) return known;
    _instance = World::Get().FindObjectOfType<CanvasCamera>();
    return _instance.get();
}

void CanvasCamera::Awake() {
    // With targetDPI 300 on a 750 dpi screen the limit is 0.4, so a scale of 0.5 drops to 0.4.
    const float limit = targetDPI / Screen::dpi();
    if (scale > limit) scale = limit;
    Build();
}

void CanvasCamera::SetScale(float v) {
    scale = v;
    if (renderTexture) renderTexture->Release();
    renderTexture = nullptr;
    Build();
}

void CanvasCamera::Build() {
    // Rounded half to even, as the picture's size always has been.
    const int width = static_cast<int>(std::nearbyint(scale * static_cast<float>(Screen::width())));
    const int height = static_cast<int>(std::nearbyint(scale * static_cast<float>(Screen::height())));
    // A tiny scale can round a side to 0, so each side keeps at least one pixel. At scale 0.5,
    // 1080 by 1921 gives 540 by 960.
    renderTexture =
        std::make_shared<RenderTexture>(std::max(width, 1), std::max(height, 1), 16, RenderTextureFormat::RGB565);
    renderTexture->antiAliasing = 2;
    renderTexture->Create();
    for (const Ref<Camera>& ref : connectedCameras)
        if (Camera* camera = ref.get()) camera->targetTexture = renderTexture;
    if (auto* image = GetComponent<RawImage>()) image->texture = renderTexture;
}

// A camera that has since been given another target keeps it; only those still drawing into this
// texture are reset.
void CanvasCamera::OnDestroy() {
    for (const Ref<Camera>& ref : connectedCameras)
        if (Camera* camera = ref.get(); camera != nullptr && camera->targetTexture == renderTexture)
            camera->targetTexture = nullptr;
    if (_instance.get() == this) _instance = nullptr;
}

}  // namespace fc::Packages::Tools
