/*
 * Drives the scene bootstrap, the full-screen fader, the coloured flash and the static game
 * records in a fixture world, and checks what they leave behind. Components are added and given
 * their fields between BeginBuild and EndBuild, because the tests expect start-up work to be
 * finished, with those values, as soon as the build ends. After that, Step and StepSeconds move
 * time on while colours, states and objects are read back. Tests that need several starts call
 * RestartWorld and open a preference store of their own for each case.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "game/flow/fader.h"
#include "game/flow/global.h"
#include "game/flow/init_scene.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"
#include "game/flow/screen_fader.h"
#include "game/flow/ui.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::PlayerPrefs;

// These strings are the names under which progress is saved, so a changed spelling would cut
// existing saves off. Stars puts an underscore between its two indices, while Weapon and Svalue
// run theirs together: Weapon(7, 2) is w72.
TEST(Keys, ComposedKeysAreAPrefixFollowedByDecimalIndices) {
    const std::pair<std::string, std::string> cases[] = {
        {Keys::LevelCurrent(0), "LevelCurrent0"},
        {Keys::LevelEnded(12), "LevelEnded12"},
        {Keys::Weapon(1, 1), "w11"},
        {Keys::Weapon(1, 0), "w10"},
        {Keys::Weapon(7, 2), "w72"},
        {Keys::Upgrade(2), "lvl2"},
        {Keys::Stars(0, 3), "lvl0_3"},
        {Keys::Svalue(1, 2), "Svalue12"},
        {Keys::Store(3), "store3"},
        {Keys::ScoreIn(2), "Score2"},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(key, expected);
    // The two money counters never share a key.
    EXPECT_NE(std::string(Keys::score), std::string(Keys::Score));
}

class Flow : public fc::test::WorldFixture {};

// A location template that records its build by creating a named object.
LocationData Entry(const std::string& name, fc::MaterialPtr sky = nullptr) {
    // The build callback adds nothing, so the object named after the template is the whole trace
    // of a build; tests find it by name and count it.
    return {fc::Prefab(name, [](fc::GameObject&) {}), std::move(sky)};
}

TEST_F(Flow, InitSceneBuildsTheStoredLocationClampedToTheList) {
    struct Case {
        bool stored;
        int storedValue;
        int sceneValue;
        int expected;
    };
    // With three entries the last index is 2, so a stored 5 becomes 2 and a stored -3 becomes 0.
    // Without a key the scene's own value stands (1 stays 1), and with one the stored value wins
    // over it (1 over 0).
    const Case cases[] = {{true, 5, 0, 2}, {false, 0, 0, 0}, {false, 0, 1, 1}, {true, 1, 0, 1}, {true, -3, 0, 0}};
    for (const Case& c : cases) {
        // The object count below holds only if nothing from the previous case is still in the
        // world.
        RestartWorld();
        // Each case has its own store, so a case without a key cannot read the location left by an
        // earlier one.
        const fc::test::TempDir fresh;
        PlayerPrefs::Open(fresh.path());
        if (c.stored) PlayerPrefs::SetInt(Keys::Location, c.storedValue);
        fc::GameObject* go = Make("InitScene");
        world().BeginBuild();
        auto* init = go->AddComponent<InitScene>();
        init->location = c.sceneValue;
        init->locationData = {Entry("L0"), Entry("L1"), Entry("L2")};
        world().EndBuild();
        EXPECT_EQ(init->location, c.expected);
        const std::string built = "L" + std::to_string(c.expected);
        EXPECT_NE(fc::GameObject::Find(built), nullptr) << built;
        EXPECT_EQ(world().objects().size(), 2u);  // the bootstrap object and exactly one location
        // Closed before the temporary directory goes out of scope at the end of the pass.
        PlayerPrefs::Close();
    }
    // The loop opened and closed other stores, so the fixture's own one is opened again for what
    // follows.
    ReopenStore();
}

TEST_F(Flow, InitSceneKeepsTheSceneSkyWhenTheEntryHasNone) {
    const auto sceneSky = fc::Material::CreateSky("scene", fc::Color::blue(), fc::Color::white());
    fc::RenderSettings::skybox = sceneSky;
    world().BeginBuild();
    auto* init = Make("InitScene")->AddComponent<InitScene>();
    init->locationData = {Entry("plain")};
    world().EndBuild();
    EXPECT_EQ(fc::RenderSettings::skybox, sceneSky);

    const auto locationSky = fc::Material::CreateSky("night", fc::Color::black(), fc::Color::grey());
    world().BeginBuild();
    auto* second = Make("InitScene")->AddComponent<InitScene>();
    second->locationData = {Entry("dark", locationSky)};
    world().EndBuild();
    EXPECT_EQ(fc::RenderSettings::skybox, locationSky);

    // The night sky from the previous build is still set, so an empty list must neither clear it
    // nor index into the entries.
    world().BeginBuild();
    Make("Empty")->AddComponent<InitScene>();  // no entries: nothing built, sky unchanged
    world().EndBuild();
    EXPECT_EQ(fc::RenderSettings::skybox, locationSky);
}

TEST_F(Flow, ScreenFaderOpensOpaqueFadesOutAndReportsTheEnd) {
    fc::GameObject* overlay = fc::CreatePrimitive(fc::PrimitiveType::Quad, "Fader", fc::Color::white());
    world().BeginBuild();
    auto* f = overlay->AddComponent<ScreenFader>();
    f->fadeSpeed = 1;
    f->fromInDelay = 0.5f;
    f->fromOutDelay = 0;
    f->fadeState = ScreenFader::FadeState::Out;
    world().EndBuild();
    auto* r = overlay->GetComponent<fc::Renderer>();
    // The balance starts at full opacity 1 plus 0.5 for the delay, and falls by fadeSpeed, here 1,
    // each second. After 0.45 s it is about 1.05 and the overlay is still opaque, after 1.0 s
    // about 0.5, and after 1.55 s it has passed 0.
    EXPECT_FLOAT_EQ(f->fadeBalance, 1.5f);
    StepSeconds(0.45f);
    EXPECT_GE(r->material()->color.a, 1.0f);  // still fully opaque
    StepSeconds(0.55f);
    EXPECT_LT(r->material()->color.a, 1.0f);
    StepSeconds(0.55f);  // clear after 1.5 s, then the end is reported
    // The end is reported after the overlay is clear, so a few more frames are given before the
    // state is read.
    Step(2);
    EXPECT_EQ(f->fadeState, ScreenFader::FadeState::OutEnd);
    EXPECT_LE(f->fadeBalance, 0.0f);
    // With no room below 0 the overlay is switched off once clear.
    EXPECT_FALSE(r->enabled());

    f->fadeState = ScreenFader::FadeState::In;  // leaving: darkens again and reports InEnd
    // Longer than the whole 1.5 range takes at speed 1. The renderer was switched off when the
    // overlay cleared, so this direction must also switch it on again.
    StepSeconds(1.6f);
    Step(1);
    EXPECT_EQ(f->fadeState, ScreenFader::FadeState::InEnd);
    EXPECT_TRUE(r->enabled());
}

// A scene that opens paused (the weapon shop at a level's start stops the game's clock) still fades in.
TEST_F(Flow, ScreenFaderFadesOnWhileTheGameIsPaused) {
    fc::GameObject* overlay = fc::CreatePrimitive(fc::PrimitiveType::Quad, "Fader", fc::Color::black());
    world().BeginBuild();
    auto* f = overlay->AddComponent<ScreenFader>();
    f->fadeSpeed = 1.5f;
    f->fromInDelay = 0.2f;
    f->fadeState = ScreenFader::FadeState::Out;
    world().EndBuild();
    // Stopped only after the build, so the entire fade has to run on time that ignores the scale.
    fc::Time::setTimeScale(0.0f);
    StepSeconds(1.5f);
    // The scale is static, so it is put back at once and does not stay at 0 for later code.
    fc::Time::setTimeScale(1.0f);
    EXPECT_EQ(f->fadeState, ScreenFader::FadeState::OutEnd);
    EXPECT_FALSE(overlay->GetComponent<fc::Renderer>()->enabled());
}

TEST_F(Flow, FaderFlashFadesFromItsIntensityThenVanishes) {
    fc::GameObject* hud = Make("flash");
    world().BeginBuild();
    auto* image = hud->AddComponent<fc::Image>();
    image->color = fc::Color::red();
    auto* f = hud->AddComponent<fader>();
    f->intensity = 0.6f;
    f->speed = 2;
    world().EndBuild();
    // The colour set up on the image is kept in cimg, while the image itself turns to white with
    // zero alpha, so nothing shows before the first flash.
    EXPECT_EQ(f->cimg, fc::Color::red());
    EXPECT_EQ(image->color, fc::Color(1, 1, 1, 0));
    Step();
    // A health pack flashes green, a hit red; each starts at the intensity and fades out in
    // intensity / speed = 0.3 s.
    struct Case {
        const char* what;
        void (fader::*start)();
        fc::Color colour;
    };
    const Case cases[] = {{"healed", &fader::StartFadeGreen, fader::kHeal}, {"hit", &fader::StartFade, fader::kHit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (f->*c.start)();
        // Read without a step in between: the start call itself must set colour and alpha.
        EXPECT_EQ(image->color, fc::Color(c.colour.r, c.colour.g, c.colour.b, 0.6f));
        float last = image->color.a;
        // Twelve frames of 1/60 s. Each takes 2/60, about 0.033, off the alpha, so it goes from
        // 0.6 to 0.2 and stays above zero throughout.
        for (int frame = 0; frame < 12; ++frame) {  // 0.2 s
            Step();
            EXPECT_EQ(fc::Color(image->color.r, image->color.g, image->color.b, 1), c.colour);
            EXPECT_LT(image->color.a, last);
            EXPECT_GT(image->color.a, 0.0f);
            last = image->color.a;
        }
        EXPECT_NEAR(image->color.a, 0.6f - 0.2f * 2, 1e-3f);
        // This brings the total to 0.35 s, past the 0.3 s the flash lasts.
        StepSeconds(0.15f);
        EXPECT_EQ(image->color, fc::Color(1, 1, 1, 0));
        EXPECT_FALSE(f->on);
    }
    // A start while a flash runs begins it again, in the new colour.
    f->StartFadeGreen();
    // At this point the green flash is down to an alpha of about 0.2, so the 0.6 below can come
    // only from a restart.
    StepSeconds(0.2f);
    f->StartFade();
    EXPECT_EQ(image->color, fc::Color(fader::kHit.r, fader::kHit.g, fader::kHit.b, 0.6f));
    EXPECT_TRUE(f->on);
}

// The values set first all differ from the cleared ones, so a record the restart missed would
// show.
TEST_F(Flow, StaticRecordsStartClearInEveryRun) {
    Global::currentLVL = 6;
    Global::reverse = true;
    UI::button = "next";
    UI::butt = 1;
    RestartWorld();  // a fresh game in the same process resets the statics
    EXPECT_EQ(Global::currentLVL, 0);
    EXPECT_FALSE(Global::reverse);
    EXPECT_FALSE(UI::button.has_value());
    EXPECT_EQ(UI::butt, 0);
}

}  // namespace
}  // namespace firecity
