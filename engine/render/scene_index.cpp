/*
 * Sorts the world's components into per-kind lists for the backends. Refresh compares the
 * component count and the last pointer with those it saw before: it returns at once if both match,
 * reads just the new tail if components were only appended, and otherwise rebuilds everything.
 * Destruction and scene loads force the full rebuild. KindOf caches a bit mask per concrete type,
 * so the casts that classify a type run once.
 */
#include "engine/render/scene_index.h"

#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"

namespace fc {

unsigned SceneIndex::KindOf(const Component& c) {
    // One dynamic_cast round per component type, then a table look-up.
    const std::type_index type(typeid(c));
    if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
    unsigned k = 0;
    if (dynamic_cast<const Renderer*>(&c) != nullptr) k |= kRenderer;
    if (dynamic_cast<const Light*>(&c) != nullptr) k |= kLight;
    if (dynamic_cast<const ParticleSystem*>(&c) != nullptr) k |= kParticles;
    if (dynamic_cast<const TextMesh*>(&c) != nullptr) k |= kText;
    if (dynamic_cast<const AudioSource*>(&c) != nullptr) k |= kAudio;
    if (dynamic_cast<const MeshFilter*>(&c) != nullptr) k |= kFilter;
    kinds_.emplace(type, k);
    return k;
}

void SceneIndex::OnComponentDestroyed(Component& c) {
    // Filters count here although they have no list, because renderer entries hold raw pointers to
    // them.
    if (KindOf(c) != 0) dirty_ = true;
    // Destruction is followed by compaction, which moves what comes after.
    seenLast_ = nullptr;
}

void SceneIndex::Refresh(const World& world) {
    const std::vector<Component*>& all = world.components();
    const Component* last = all.empty() ? nullptr : all.back();
    if (!dirty_ && all.size() == seenCount_ && last == seenLast_) return;
    // A filter added to an object after its renderer still has to be found.
    const bool onlyAppended =
        !dirty_ && seenLast_ != nullptr && all.size() > seenCount_ && all[seenCount_ - 1] == seenLast_;
    size_t from = 0;
    // With 100 components seen and 103 now, indices 100 to 102 are read. If one is a MeshFilter,
    // from drops to 0, since a renderer already listed may have been stored with a null filter.
    if (onlyAppended) {
        from = seenCount_;
        for (size_t i = seenCount_; i < all.size() && from != 0; ++i)
            if (all[i] != nullptr && (KindOf(*all[i]) & kFilter) != 0) from = 0;
    }
    if (from == 0) {
        renderers_.clear();
        lights_.clear();
        particles_.clear();
        texts_.clear();
        sources_.clear();
    }
    for (size_t i = from; i < all.size(); ++i) {
        Component* c = all[i];
        // Null slots are skipped but still count in seenCount_, which has to match the size of the
        // world's vector.
        if (c == nullptr) continue;
        const unsigned k = KindOf(*c);
        if (k == 0) continue;
        // The bits are tested one by one rather than as alternatives, so a component could land in
        // several lists.
        if (k & kRenderer) {
            auto* r = dynamic_cast<Renderer*>(c);
            RendererKind kind = RendererKind::Other;
            if (dynamic_cast<MeshRenderer*>(r) != nullptr)
                kind = RendererKind::Mesh;
            else if (dynamic_cast<SkinnedMeshRenderer*>(r) != nullptr)
                kind = RendererKind::Skinned;
            else if (dynamic_cast<LineRenderer*>(r) != nullptr)
                kind = RendererKind::Line;
            // The filter is looked up once here, sparing the backends a GetComponent call per
            // renderer and frame.
            renderers_.push_back({r, kind == RendererKind::Mesh ? r->GetComponent<MeshFilter>() : nullptr, kind});
        }
        if (k & kLight) lights_.push_back(dynamic_cast<Light*>(c));
        if (k & kParticles) particles_.push_back(dynamic_cast<ParticleSystem*>(c));
        if (k & kText) texts_.push_back(dynamic_cast<TextMesh*>(c));
        if (k & kAudio) sources_.push_back(dynamic_cast<AudioSource*>(c));
    }
    dirty_ = false;
    seenCount_ = all.size();
    seenLast_ = last;
}

}  // namespace fc
