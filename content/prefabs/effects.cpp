/*
 * Registers the fire and explosion effects under their asset paths, each as a prefab whose builder
 * adds a particle system and applies a look to it.
 */
#include "content/prefabs/effects.h"

#include "content/build_kit.h"
#include "content/effect_looks.h"
#include "content/names.h"
#include "engine/render/particle_system.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"

namespace firecity::content {
namespace {

// A burst that plays once where it is spawned.
fc::Prefab OneShot(const char* path, EffectLook look) {
    // The look is captured by value because the builder runs after OneShot has returned.
    return fc::Prefab(path, [look](fc::GameObject& root) {
        auto* particles = root.AddComponent<fc::ParticleSystem>();
        ApplyLook(*particles, look);
        // Set after ApplyLook, so the burst does not loop whatever the look has chosen.
        particles->loop = false;
    });
}

}  // namespace

void RegisterEffects() {
    // Flames with smoke above them, burning until removed.
    fc::Resources::Register(Assets::FireFx, fc::Prefab(Assets::FireFx, [](fc::GameObject& root) {
                                ApplyLook(*root.AddComponent<fc::ParticleSystem>(), EffectLook::Fire);
                                // The smoke is a child 1.5 above the flames, so it moves and goes
                                // with the root.
                                Effect(root.transform(), "smoke", EffectLook::Smoke, {0, 1.5f, 0});
                            }));
    fc::Resources::Register(Assets::Explosion, OneShot(Assets::Explosion, EffectLook::Explosion));
}

}  // namespace firecity::content
