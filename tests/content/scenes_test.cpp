#include "content/scenes.h"

#include <gtest/gtest.h>

#include <optional>

#include "content/effect_looks.h"
#include "engine/render/particle_system.h"
#include "engine/scene/prefab.h"
#include "engine/ui/ui_driver.h"
#include "game/flow/object_names.h"
#include "game/flow/scene_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using Flow = fc::test::WorldFixture;

TEST_F(Flow, EverySceneOfTheGameIsRegisteredUnderItsExactName) {
    content::RegisterScenes();
    for (std::string_view name : Scenes::All) {
        ASSERT_TRUE(world().HasScene(std::string(name))) << name;
        LoadScene(std::string(name));
        Step();
        EXPECT_EQ(world().sceneName(), name);
    }
    EXPECT_FALSE(world().HasScene(std::string(Scenes::Game2)));
}

// The prefabs the game loads by asset path are there once the scenes are,
// and each builds a whole object; an unknown path gives an empty prefab.
TEST_F(Flow, PrefabsAreRegisteredUnderTheirAssetPaths) {
    content::RegisterScenes();
    LoadScene(std::string(Scenes::GameMenu));
    for (const char* path : {Assets::Coin, Assets::FireFx, Assets::Explosion, Assets::BloodMan}) {
        const fc::Prefab prefab = fc::Resources::Load(path);
        ASSERT_TRUE(prefab) << path;
        fc::GameObject* copy = prefab.Instantiate({0, 1, 0}, fc::Quaternion::identity());
        ASSERT_NE(copy, nullptr) << path;
        EXPECT_FALSE(copy->components().empty()) << path;
    }
    EXPECT_FALSE(fc::Resources::Load("Car/Car_Ai99"));
    Step();
}

// Every button of the game leads somewhere a player can go on from: the menus
// still to come offer the way back into the fire engine.
TEST_F(Flow, EveryOtherSceneLeadsBackToTheFireEngine) {
    content::RegisterScenes();
    for (std::string_view name : Scenes::All) {
        // The game itself, and the main menu, which reaches it through a town and a level
        // (tests/scenario/menus_test.cpp).
        if (name == Scenes::GameMenu || name == Scenes::MainMenu) continue;
        // The vehicle mode's screens lead back to the main menu instead (vehicle_mode_test.cpp).
        if (name == Scenes::Menu2 || name == Scenes::Menu3 || name == Scenes::Game1) continue;
        SCOPED_TRACE(std::string(name));
        LoadScene(std::string(name));
        Step();
        fc::GameObject* play = fc::GameObject::Find("play_btn");
        ASSERT_NE(play, nullptr);
        fc::UiDriver::Click(*play);
        Step(3);
        EXPECT_EQ(world().sceneName(), Scenes::GameMenu);
    }
}

// Fire, smoke and the water jet must look like themselves, not like a default white puff:
// tuned for size and rate as they may be, flames stay warm, smoke grey and water blue-white.
TEST_F(Flow, TheGameSceneEffectsCarryTheLookOfTheirPreset) {
    content::RegisterScenes();
    LoadScene(std::string(Scenes::GameMenu));
    int effects = 0;
    bool jet = false, fire = false;
    const fc::ParticleSystem puff;
    for (fc::Component* c : world().components()) {
        auto* ps = dynamic_cast<fc::ParticleSystem*>(c);  // lit or not
        if (ps == nullptr || ps->look.empty()) continue;
        const std::optional<content::EffectLook> named = content::LookNamed(ps->look);
        ASSERT_TRUE(named.has_value()) << ps->look;
        const std::string name = ps->gameObject().name();
        ++effects;
        jet = jet || *named == content::EffectLook::WaterJet;
        fire = fire || *named == content::EffectLook::Fire;
        const fc::Color c0 = ps->startColor;
        EXPECT_FALSE(c0 == puff.startColor) << name;
        EXPECT_GT(ps->startLifetime, 0.0f) << name;
        EXPECT_GT(ps->emissionRate + static_cast<float>(ps->burstCount), 0.0f) << name;
        switch (*named) {
            case content::EffectLook::Fire:
                EXPECT_GT(c0.r, c0.b) << name;
                break;
            case content::EffectLook::Smoke:
                EXPECT_NEAR(c0.r, c0.b, 0.15f) << name;
                break;
            case content::EffectLook::WaterJet:
                EXPECT_GE(c0.b, c0.r) << name;
                break;
            default:
                break;
        }
    }
    EXPECT_GT(effects, 10);
    EXPECT_TRUE(jet);
    EXPECT_TRUE(fire);
}

}  // namespace
}  // namespace firecity
