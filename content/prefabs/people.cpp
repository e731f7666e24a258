#include "content/prefabs/people.h"

#include <array>
#include <cmath>
#include <string>

#include "content/build_kit.h"
#include "content/names.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/city/ai.h"

namespace firecity::content {
namespace {

using fc::Color;
using fc::PrimitiveType;
using fc::Vector3;

struct Look {
    Color shirt, trousers, skin, hair;
    float build;  // width factor
};

const std::array<Look, Assets::kWalkerModels> kLooks = {{
    {{0.8f, 0.15f, 0.15f, 1}, {0.15f, 0.2f, 0.35f, 1}, {0.96f, 0.8f, 0.66f, 1}, {0.25f, 0.15f, 0.08f, 1}, 1.0f},
    {{0.2f, 0.55f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.72f, 0.52f, 0.38f, 1}, {0.1f, 0.08f, 0.06f, 1}, 1.1f},
    {{0.95f, 0.85f, 0.3f, 1}, {0.35f, 0.25f, 0.2f, 1}, {0.9f, 0.75f, 0.6f, 1}, {0.85f, 0.7f, 0.35f, 1}, 0.9f},
    {{0.3f, 0.35f, 0.8f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.45f, 0.32f, 0.22f, 1}, {0.05f, 0.05f, 0.05f, 1}, 1.05f},
    {{0.9f, 0.9f, 0.92f, 1}, {0.5f, 0.4f, 0.3f, 1}, {0.98f, 0.86f, 0.75f, 1}, {0.6f, 0.6f, 0.62f, 1}, 0.95f},
    {{0.6f, 0.2f, 0.6f, 1}, {0.2f, 0.25f, 0.45f, 1}, {0.8f, 0.62f, 0.48f, 1}, {0.4f, 0.2f, 0.1f, 1}, 0.9f},
}};

// Swings the legs and arms while the animator walks or runs; still while idle.
// The stride keeps time always but poses the limbs only where a camera may
// see them: headless, or out of every camera's view, a walker's limbs are left
// as they were, and the moment one comes into view they take the pose of the
// stride as it stands.
class Stride : public fc::Component {
public:
    fc::Ref<fc::Animator> animator;
    std::array<fc::Ref<fc::Transform>, 4> limbs;  // left leg, right leg, left arm, right arm

    // Seen from nearer than this, a walker counts as in view whichever way the camera looks.
    static constexpr float kAlwaysNear = 8.0f;
    // Room round the view (of its width and height): a camera that turns this frame still sees it posed.
    static constexpr float kViewMargin = 0.25f;

    void Start() override { walker_ = GetComponent<AI>(); }

    void Update() override {
        if (!animator) return;
        const AI* walker = walker_.get();
        phase_ += fc::Time::deltaTime() * animator->speed * (walker != nullptr ? walker->speed : 1.0f) * 7.0f;
        if (!InView()) return;
        const fc::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        const bool moving = !state.IsName(walker != nullptr ? walker->Action : "");
        const float swing = moving ? std::sin(phase_) * 30.0f : 0.0f;
        if (swing == held_) return;  // standing still: the limbs hang as they were set
        held_ = swing;
        const float signs[4] = {1, -1, -0.7f, 0.7f};
        for (size_t i = 0; i < limbs.size(); ++i)
            if (limbs[i]) limbs[i]->setLocalEulerAngles({swing * signs[i], 0, 0});
    }

private:
    bool InView() const {
        if (!fc::Camera::drawing()) return false;
        const Vector3 at = transform().position();
        for (const fc::Camera* camera : fc::Camera::allCameras()) {
            const Vector3 v = camera->WorldToViewportPoint(at);
            if (Vector3::Distance(camera->transform().position(), at) < kAlwaysNear) return true;
            if (v.z > 0.0f && v.z < camera->farClipPlane && v.x > -kViewMargin && v.x < 1.0f + kViewMargin &&
                v.y > -kViewMargin && v.y < 1.0f + kViewMargin)
                return true;
        }
        return false;
    }

    fc::Ref<AI> walker_;
    float phase_ = 0.0f;
    float held_ = -1.0f;  // the swing last set on the limbs; none yet
};

// A limb hanging from a joint: the joint turns, the part hangs below it.
fc::Transform& Limb(fc::Transform& root, const char* name, Vector3 joint, Vector3 size, Color color) {
    fc::GameObject* pivot = Child(name, root, joint);
    Shape(PrimitiveType::Cube, std::string(name) + "_part", color, pivot->transform(), {0, -size.y * 0.5f, 0}, size);
    return pivot->transform();
}

void BuildWalker(fc::GameObject& root, int model) {
    const Look& look = kLooks[static_cast<size_t>(model - 1) % kLooks.size()];
    fc::Transform& t = root.transform();
    const float w = look.build;
    // The root is at the hips, kWalkerHipHeight above the feet.
    auto* stride = root.AddComponent<Stride>();
    stride->limbs[0] = &Limb(t, "leg_l", {-0.11f * w, 0, 0}, {0.16f * w, 1.0f, 0.18f}, look.trousers);
    stride->limbs[1] = &Limb(t, "leg_r", {0.11f * w, 0, 0}, {0.16f * w, 1.0f, 0.18f}, look.trousers);
    Shape(PrimitiveType::Cube, "torso", look.shirt, t, {0, 0.33f, 0}, {0.42f * w, 0.66f, 0.24f});
    stride->limbs[2] = &Limb(t, "arm_l", {-0.27f * w, 0.62f, 0}, {0.11f, 0.62f, 0.13f}, look.shirt);
    stride->limbs[3] = &Limb(t, "arm_r", {0.27f * w, 0.62f, 0}, {0.11f, 0.62f, 0.13f}, look.shirt);
    Shape(PrimitiveType::Sphere, "head", look.skin, t, {0, 0.86f, 0}, {0.26f, 0.28f, 0.26f});
    Shape(PrimitiveType::Sphere, "hair", look.hair, t, {0, 0.93f, -0.02f}, {0.27f, 0.18f, 0.27f});

    auto* walker = root.AddComponent<AI>();
    walker->speed = 1.0f;  // walking pace: 1 selects the walk, 0 the idle
    walker->doesActions = true;
    walker->dontBackTrack = true;

    auto* animator = root.AddComponent<fc::Animator>();
    animator->AddParameter(AI::kSwitch, fc::AnimatorControllerParameterType::Int);
    animator->AddState(walker->Action, 2.0f);
    animator->AddState(walker->Walk, 1.0f);
    animator->AddState(walker->Run, 0.6f);
    auto& toWalk = animator->AddTransition("", walker->Walk).When(AI::kSwitch, fc::AnimatorConditionMode::Equals, 1);
    toWalk.canTransitionToSelf = false;
    auto& toIdle = animator->AddTransition("", walker->Action).When(AI::kSwitch, fc::AnimatorConditionMode::Equals, 0);
    toIdle.canTransitionToSelf = false;
    stride->animator = animator;
}

}  // namespace

void RegisterPeople() {
    for (int n = 1; n <= Assets::kWalkerModels; ++n) {
        const std::string path = Assets::Walker + std::to_string(n);
        fc::Resources::Register(path, fc::Prefab(path, [n](fc::GameObject& root) { BuildWalker(root, n); }));
    }
}

}  // namespace firecity::content
