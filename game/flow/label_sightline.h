#pragma once
// Fades a world label (a TextMesh over a marker or a pickup) while a building
// (or a vehicle) stands between it and the camera, as labels are drawn over everything: a
// label of something out of sight would otherwise float over the house in
// front of it. A goal's label keeps some of its colour behind a building, so
// the way to it still shows; any other fades out. Only in a window: with
// nothing drawn (headless) it does nothing at all.
//
//   auto* sight = label->AddComponent<LabelSightline>();
//   sight->hiddenAlpha = 0.35f;  // a mission marker: faded, still seen through
//
// What hides a label is a solid collider at least kMinBlocker metres across
// every way: a building, a car, the fire engine in front of the camera; posts,
// trees, benches, people and the ground do not.
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace fc {
class TextMesh;
}

namespace firecity {

class LabelSightline : public fc::Component {
public:
    static constexpr float kMinBlocker = 1.5f;  // metres, each way
    float hiddenAlpha = 0.0f;                   // the share of its alpha a label keeps behind a building
    float fadeSpeed = 4.0f;                     // the share it fades by a second
    int lookEvery = 6;                          // frames between two looks along the line of sight
    // Metres from the camera the label shows within (0: no limit); outside, it fades out too: a
    // pickup's label right in front of the camera would fill the screen, and a far heap of them clutter it.
    float nearest = 0.0f, farthest = 0.0f;

    void Start() override;
    void LateUpdate() override;

    // Whether a building stood in the way (or the label was out of its range) at the last look.
    bool hidden() const { return hidden_; }

private:
    fc::Ref<fc::TextMesh> text_;
    float alpha_ = 1.0f;  // the label's own alpha
    float shown_ = 1.0f;  // the share of it shown now
    int frame_ = 0;
    bool hidden_ = false;
};

}  // namespace firecity
