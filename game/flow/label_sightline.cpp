#include "game/flow/label_sightline.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace firecity {

namespace {

bool HidesALabel(const fc::RaycastHit& hit) {
    if (hit.collider == nullptr) return false;
    const fc::Vector3 half = hit.collider->bounds().extents;
    const float min = LabelSightline::kMinBlocker * 0.5f;
    return half.x >= min && half.y >= min && half.z >= min;
}

}  // namespace

void LabelSightline::Start() {
    text_ = GetComponent<fc::TextMesh>();
    if (text_) alpha_ = text_->color.a;
    // Labels made together look on different frames.
    const int every = std::max(lookEvery, 1);
    frame_ = ((gameObject().GetInstanceID() % every) + every) % every;
}

void LabelSightline::LateUpdate() {
    fc::TextMesh* text = text_.get();
    if (text == nullptr || !fc::Camera::drawing()) return;
    const fc::Camera* camera = fc::Camera::main();
    if (camera == nullptr) return;
    if (++frame_ >= lookEvery) {
        frame_ = 0;
        const fc::Vector3 eye = camera->transform().position();
        const fc::Vector3 to = transform().position() - eye;
        const float distance = to.magnitude();
        hidden_ = distance < nearest || (farthest > 0.0f && distance > farthest);
        if (!hidden_ && distance > 1.0f) {
            // Only looks: the physics world is not brought up to date for the ray nor for the boxes of
            // what it meets, so the game plays the same whether labels are drawn or not.
            const fc::LookOnly look;
            const auto hits =
                fc::Physics::RaycastAll(eye, to / distance, distance - 0.5f, fc::Physics::DefaultRaycastLayers,
                                        fc::QueryTriggerInteraction::Ignore);
            hidden_ = std::any_of(hits.begin(), hits.end(), HidesALabel);
        }
    }
    const float target = hidden_ ? hiddenAlpha : 1.0f;
    const float step = fadeSpeed * fc::Time::unscaledDeltaTime();
    shown_ = shown_ < target ? std::min(target, shown_ + step) : std::max(target, shown_ - step);
    text->color.a = alpha_ * shown_;
}

}  // namespace firecity
