#pragma once
// The components the desktop backends read every frame (renderers, lights,
// particle systems, 3D texts, sound sources), kept in lists so a frame does
// not walk every component of the world. The lists are rebuilt when
// components are added or destroyed or a scene loads.
#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/world.h"

namespace fc {

class AudioSource;
class Light;
class MeshFilter;
class ParticleSystem;
class Renderer;
class TextMesh;

class SceneIndex final : public WorldSystem {
public:
    enum class RendererKind { Mesh, Skinned, Line, Other };
    struct RendererEntry {
        Renderer* renderer;
        MeshFilter* filter;  // on the same object, for mesh renderers
        RendererKind kind;
    };

    // Brings the lists up to date with the world; cheap when nothing changed.
    void Refresh(const World& world);

    const std::vector<RendererEntry>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<TextMesh*>& textMeshes() const { return texts_; }
    const std::vector<AudioSource*>& audioSources() const { return sources_; }

    SystemPhase phase() const override { return SystemPhase::SceneIndex; }
    void OnComponentDestroyed(Component& c) override;
    void AfterSceneLoad() override { dirty_ = true; }

private:
    enum Kind : unsigned { kRenderer = 1, kLight = 2, kParticles = 4, kText = 8, kAudio = 16, kFilter = 32 };
    unsigned KindOf(const Component& c);

    bool dirty_ = true;
    size_t seenCount_ = 0;
    const Component* seenLast_ = nullptr;
    std::unordered_map<std::type_index, unsigned> kinds_;
    std::vector<RendererEntry> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TextMesh*> texts_;
    std::vector<AudioSource*> sources_;
};

}  // namespace fc
