#include "content/prefabs/effects.h"

#include "content/build_kit.h"
#include "content/names.h"
#include "engine/render/particle_system.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"

namespace firecity::content {
namespace {

// A burst that plays once where it is spawned.
fc::Prefab OneShot(const char* path, fc::ParticlePreset preset) {
    return fc::Prefab(path, [preset](fc::GameObject& root) {
        auto* particles = root.AddComponent<fc::ParticleSystem>();
        particles->ApplyPreset(preset);
        particles->loop = false;
    });
}

}  // namespace

void RegisterEffects() {
    // Flames with smoke above them, burning until removed.
    fc::Resources::Register(Assets::FireFx, fc::Prefab(Assets::FireFx, [](fc::GameObject& root) {
                                root.AddComponent<fc::ParticleSystem>()->ApplyPreset(fc::ParticlePreset::Fire);
                                Effect(root.transform(), "smoke", fc::ParticlePreset::Smoke, {0, 1.5f, 0});
                            }));
    fc::Resources::Register(Assets::Explosion, OneShot(Assets::Explosion, fc::ParticlePreset::Explosion));
    fc::Resources::Register(Assets::BloodMan, OneShot(Assets::BloodMan, fc::ParticlePreset::Blood));
}

}  // namespace firecity::content
