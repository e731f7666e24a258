#include "content/prefabs/pickups.h"

#include <cmath>
#include <memory>

#include "content/build_kit.h"
#include "content/names.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"
#include "game/firetruck/coin.h"
#include "game/flow/label_sightline.h"

namespace firecity::content {

namespace {

// The pickup's look, so a newcomer reads it as water: a drop of it, standing upright and bobbing,
// with WATER over it.
constexpr fc::Color kDropColour{0.2f, 0.55f, 1.0f, 1};
constexpr float kDropHeight = 1.3f;  // metres from the round bottom to the tip
constexpr float kBobHeight = 0.15f;  // metres up and down, about its place
constexpr float kBobSpeed = 2.0f;    // radians a second
// Metres from the camera its label shows within: nearer, the drop speaks for itself (and the label
// would be huge); farther, a heap of them dropped by the police would crowd the view with words.
constexpr struct {
    float nearest = 5.0f;
    float farthest = 20.0f;
} kLabelRange;

// A drop as a surface of revolution, 2 high from the tip (y = 1) to the round bottom (y = -1): at
// angle t from the tip the radius is sin t sin(t / 2), pointed at the top and round below.
fc::MeshPtr DropMesh() {
    static const fc::MeshPtr mesh = [] {
        constexpr int kRings = 14, kSegments = 16;
        constexpr float kPi = 3.14159265f;
        auto m = std::make_shared<fc::Mesh>();
        m->name = "drop";
        for (int i = 0; i <= kRings; ++i) {
            const float t = kPi * static_cast<float>(i) / kRings;
            const float r = std::sin(t) * std::sin(t / 2), y = std::cos(t);
            for (int j = 0; j <= kSegments; ++j) {
                const float a = 2 * kPi * static_cast<float>(j) / kSegments;
                m->vertices.push_back({r * std::cos(a), y, r * std::sin(a)});
                m->uv.push_back({static_cast<float>(j) / kSegments, 1 - static_cast<float>(i) / kRings});
            }
        }
        for (int i = 0; i < kRings; ++i)
            for (int j = 0; j < kSegments; ++j) {
                const int a = i * (kSegments + 1) + j, b = a + kSegments + 1;
                m->triangles.insert(m->triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
            }
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

// Keeps the drop upright (the pickup turns to face the vehicle) and bobs it about its place.
class UprightBob : public fc::Component {
public:
    void LateUpdate() override {
        if (!fc::Camera::drawing()) return;  // only a look: nothing to pose where nothing is drawn
        fc::Transform& t = transform();
        t.setRotation(fc::Quaternion::identity());
        t.setLocalPosition({0, kBobHeight * std::sin(fc::Time::time() * kBobSpeed), 0});
    }
};

}  // namespace

fc::Prefab WaterPickup() {
    return fc::Prefab(Tags::Waterball, [](fc::GameObject& root) {
        root.setTag(Tags::Fire);  // the radar shows it, with the water sprite
        auto* area = root.AddComponent<fc::SphereCollider>();
        area->isTrigger = true;
        area->setRadius(2.0f);
        fc::GameObject* bob = Child("bob", root.transform(), {});
        bob->AddComponent<UprightBob>();
        fc::GameObject* drop = Shape(fc::PrimitiveType::Sphere, "drop", kDropColour, bob->transform(), {},
                                     {kDropHeight * 0.5f, kDropHeight * 0.5f, kDropHeight * 0.5f});
        if (auto* filter = drop->GetComponent<fc::MeshFilter>()) filter->setSharedMesh(DropMesh());
        if (auto* look = drop->GetComponent<fc::Renderer>()) {
            look->material()->emission = {0.05f, 0.15f, 0.35f, 1};  // a little light of its own, to read at dusk
            look->castShadows = false;
        }
        fc::GameObject* label = Child("label", bob->transform(), {0, kDropHeight * 0.5f + 0.5f, 0});
        auto* text = label->AddComponent<fc::TextMesh>();
        text->text = "WATER";
        text->color = {0.75f, 0.9f, 1.0f, 1};
        text->characterSize = 0.35f / (0.1f * 13.0f);  // 0.35 m high letters
        text->anchor = fc::TextMesh::Anchor::MiddleCenter;
        text->alignment = fc::TextMesh::Alignment::Center;
        // Hidden behind a building, and shown only from a few metres to a street away.
        auto* sight = label->AddComponent<LabelSightline>();
        sight->nearest = kLabelRange.nearest;
        sight->farthest = kLabelRange.farthest;
        root.AddComponent<Coin>();
    });
}

void RegisterPickups() {
    fc::Resources::Register(Assets::Coin, WaterPickup());
}

}  // namespace firecity::content
