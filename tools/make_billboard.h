#pragma once
// A development tool: photographs one object with the camera named "Camera"
// turned orthographic, turns pure black transparent, and writes the picture
// as <data folder>/Billboards/billboard.png, to show in place of the object
// from afar.
#include "engine/scene/component.h"

namespace fc {
class GameObject;
class Texture2D;
}  // namespace fc

namespace firecity {

class MakeBillboard : public fc::Component {
public:
    fc::Ref<fc::GameObject> objectToRender;  // must carry a renderer
    int imageWidth = 512;
    int imageHeight = 512;

    // Every pixel opaque, except pure black, which becomes the background colour made transparent.
    static void BlackToTransparent(fc::Texture2D& picture, fc::Color background);

    void Start() override;

private:
    fc::RoutineTask Capture();
};

}  // namespace firecity
