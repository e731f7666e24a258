#pragma once
// Draws a set of cameras into an off-screen picture smaller than the screen
// and shows that picture stretched over the whole screen, on the raw image
// of the same object: the 3D view then costs fewer pixels. The picture's
// scale never exceeds what targetDPI needs on the screen's density.
//
//   auto* cc = canvasObject->AddComponent<CanvasCamera>();   // beside a RawImage
//   cc->connectedCameras = {mainCamera};
#include <vector>

#include "engine/render/texture2d.h"
#include "engine/scene/component.h"

namespace fc {
class Camera;
}

namespace fc::Packages::Tools {

class CanvasCamera : public Component {
public:
    static inline Ref<CanvasCamera> _instance;
    float scale = 0.5f;        // of the screen's size
    float targetDPI = 300.0f;  // density that need not be exceeded
    std::vector<Ref<Camera>> connectedCameras;
    RenderTexturePtr renderTexture;

    // The live canvas camera, found in the scene when none is known (may be null).
    static CanvasCamera* Instance();
    float GetScale() const { return scale; }
    // A new picture at the new scale, the cameras pointed at it.
    void SetScale(float v);

    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    static void ResetStatics();
    static const bool staticsReset;
};

}  // namespace fc::Packages::Tools
