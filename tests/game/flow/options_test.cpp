/*
 * Checks how player options are stored, announced and applied: the option store itself, the key
 * rebinding screen and the layout of the on-screen controls. The store tests write with
 * Options::Set, reopen the preference store, and expect Options::Load to rebuild the same values.
 * The screen test drives the menu and reads Options::current, while the layout tests change the
 * options or call Apply and read the resulting rectangles. Options keeps static state with a
 * listener list, so the tests that register a callback remove it again by its id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/controls_layout.h"
#include "game/flow/game_options.h"
#include "game/flow/options_menu.h"
#include "game/flow/prefs_keys.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::KeyCode;
using fc::PlayerPrefs;

// Load needs the action names because each key binding is its own entry, stored under
// Keys::Options::Key(name).
const std::vector<std::string> kActions = {"Water", "Use", "Camera"};

class OptionsStore : public fc::test::WorldFixture {};

TEST_F(OptionsStore, ChosenOptionsComeBackOnTheNextStart) {
    Options::Load(kActions);
    EXPECT_EQ(Options::current(), GameOptions{});  // a fresh store: the defaults

    GameOptions o;
    o.masterVolume = 0.5f;
    o.musicVolume = 0.0f;
    o.effectsVolume = 0.25f;
    o.fullscreen = true;
    o.controlsScale = 1.3f;
    o.leftHanded = true;
    o.renderScale = 0.75f;
    o.keys["Water"] = KeyCode::F;
    Options::Set(o);

    // Reset drops the options held in memory. Without it the comparison below could pass without
    // anything having been read from the store.
    ReopenStore();
    Options::Reset();
    Options::Load(kActions);
    EXPECT_EQ(Options::current(), o);
    // Water has a stored key, so the fallback Space is ignored. Use was never rebound, so KeyFor
    // hands back the fallback E.
    EXPECT_EQ(Options::current().KeyFor("Water", KeyCode::Space), KeyCode::F);
    EXPECT_EQ(Options::current().KeyFor("Use", KeyCode::E), KeyCode::E);
}

TEST_F(OptionsStore, AMachinesRenderScaleHoldsUntilThePlayerPicksOneAndIsNeverStored) {
    Options::Load(kActions);
    float told = 0.0f;
    const int id = Options::Listen([&told](const GameOptions& o) { told = o.renderScale; });
    Options::SetRenderScaleDefault(0.8f);
    EXPECT_FLOAT_EQ(Options::current().renderScale, 0.8f);
    EXPECT_FLOAT_EQ(told, 0.8f) << "the window is told at once";
    // Another option changed: the machine's scale is still not written.
    GameOptions o = Options::current();
    // This copy still carries the 0.8 that came from the machine. Set has to recognise it as
    // unchanged and not take it for the player's choice.
    o.musicVolume = 0.3f;
    Options::Set(o);
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::Options::renderScale));
    ReopenStore();
    Options::Reset();
    Options::Load(kActions);
    EXPECT_FLOAT_EQ(Options::current().renderScale, 1.0f) << "another machine starts at its own";

    // The player's own choice, even the full resolution, beats the machine's.
    o = Options::current();
    // 0.9 differs from the current 1.0, so it counts as chosen by the player, and the later
    // default of 0.6 has no effect.
    o.renderScale = 0.9f;
    Options::Set(o);
    Options::SetRenderScaleDefault(0.6f);
    EXPECT_FLOAT_EQ(Options::current().renderScale, 0.9f);
    // The same contest in the other order: the machine's default arrives before Load, and the
    // stored 0.9 still wins.
    Options::Reset();
    Options::SetRenderScaleDefault(0.6f);
    Options::Load(kActions);
    EXPECT_FLOAT_EQ(Options::current().renderScale, 0.9f);
    // The callback refers to the local variable told, so it must be gone before the test returns.
    Options::Unlisten(id);
}

TEST_F(OptionsStore, OptionsNeverTouchTheProgressKeys) {
    PlayerPrefs::SetInt(Keys::score, 900);
    GameOptions o;
    o.masterVolume = 0.1f;
    o.keys["Use"] = KeyCode::G;
    Options::Set(o);
    Options::ResetKeys();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 900);
    // Keys::Score and Keys::score are separate entries: the lower-case one holds 900 here, while
    // the other must not exist.
    for (const std::string_view progress : {Keys::Location, Keys::Score, Keys::levels, Keys::tutor})
        EXPECT_FALSE(PlayerPrefs::HasKey(progress)) << progress;
    EXPECT_TRUE(PlayerPrefs::HasKey(Keys::Options::masterVolume));
}

TEST_F(OptionsStore, DamagedValuesAreReadBackInRange) {
    // Writing straight to the preferences goes round Options::Set. Volumes of 4 and -1 come back
    // as 1 and 0, and a controls scale of 0.1 is raised to the minimum.
    PlayerPrefs::SetFloat(Keys::Options::masterVolume, 4.0f);
    PlayerPrefs::SetFloat(Keys::Options::musicVolume, -1.0f);
    PlayerPrefs::SetFloat(Keys::Options::controlsScale, 0.1f);
    // Every less-than or greater-than test on NaN is false, so a plain range check would let it
    // through. It has to come back as 1.0.
    PlayerPrefs::SetFloat(Keys::Options::renderScale, NAN);
    // Key codes outside the valid range are dropped rather than clamped, which leaves the map
    // empty and KeyFor on its fallback.
    PlayerPrefs::SetInt(Keys::Options::Key("Water"), 9999);
    PlayerPrefs::SetInt(Keys::Options::Key("Camera"), -3);
    Options::Load(kActions);
    const GameOptions& o = Options::current();
    EXPECT_FLOAT_EQ(o.masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(o.musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(o.controlsScale, GameOptions::kMinControls);
    EXPECT_FLOAT_EQ(o.renderScale, 1.0f);
    EXPECT_TRUE(o.keys.empty());
}

TEST_F(OptionsStore, ResettingTheKeysStoresTheDefaultsAndTellsListeners) {
    GameOptions o;
    o.keys["Water"] = KeyCode::F;
    o.keys["Camera"] = KeyCode::V;
    Options::Set(o);
    std::vector<GameOptions> told;
    const int id = Options::Listen([&](const GameOptions& now) { told.push_back(now); });
    ASSERT_EQ(told.size(), 1u);  // told at once
    Options::ResetKeys();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told.back().keys.empty());
    Options::Set(Options::current());  // no change, no news
    EXPECT_EQ(told.size(), 2u);
    Options::Unlisten(id);
    // o still holds the two bindings from before the reset, so this Set stores them again, unheard
    // by the removed listener.
    o.masterVolume = 0.3f;
    Options::Set(o);
    EXPECT_EQ(told.size(), 2u);

    ReopenStore();
    Options::Load(kActions);
    EXPECT_EQ(Options::current().keys.size(), 2u);  // the last Set chose them again
    Options::ResetKeys();
    ReopenStore();
    Options::Load(kActions);
    EXPECT_TRUE(Options::current().keys.empty());
}

TEST_F(OptionsStore, ChoosingATakenKeySwapsItWithTheActionThatHadIt) {
    world().BeginBuild();
    auto* screen = Make("options")->AddComponent<OptionsMenu>();
    // Actions and labels are paired by index: label 0 shows the key of Water, label 1 that of Use.
    screen->actions = {{"Water", "WATER", KeyCode::Space}, {"Use", "GET OUT", KeyCode::E}};
    screen->keyLabels = {Make("water key")->AddComponent<fc::Text>(), Make("use key")->AddComponent<fc::Text>()};
    world().EndBuild();
    Step();
    EXPECT_EQ(screen->keyLabels[0]->text, "Space");
    // One frame down and one frame up, so no key is still held when the next rebinding starts.
    const auto press = [this](KeyCode k) {
        fc::Input::SetKey(k, true);
        Step();
        fc::Input::SetKey(k, false);
        Step();
    };
    screen->BeginRebind(1);
    EXPECT_EQ(screen->keyLabels[1]->text, "...");
    press(KeyCode::Escape);  // keeps the old key
    EXPECT_EQ(screen->rebinding(), -1);
    EXPECT_EQ(screen->keyLabels[1]->text, "E");
    EXPECT_TRUE(Options::current().keys.empty());

    screen->BeginRebind(1);
    // Space is Water's default and is not in the map, yet it counts as taken. Use gets Space and
    // Water gets E, the key Use had before.
    press(KeyCode::Space);  // WATER's key: the two swap
    EXPECT_EQ(Options::current().KeyFor("Use", KeyCode::E), KeyCode::Space);
    EXPECT_EQ(Options::current().KeyFor("Water", KeyCode::Space), KeyCode::E);
    EXPECT_EQ(screen->keyLabels[0]->text, "E");
    EXPECT_EQ(screen->keyLabels[1]->text, "Space");

    screen->ResetKeys();
    EXPECT_TRUE(Options::current().keys.empty());
    EXPECT_EQ(screen->keyLabels[1]->text, "E");
}

class Layout : public fc::test::WorldFixture {};

TEST_F(Layout, ControlsFollowTheChosenSizeAndSide) {
    fc::GameObject* joystick = Make("joystick");
    fc::RectTransform& r = fc::RectTransform::Of(*joystick);
    r.anchorMin = r.anchorMax = r.pivot = {1, 0};  // bottom right
    r.anchoredPosition = {-40, 30};
    fc::GameObject* pad = Make("water");  // centred on its place, 10 px from the left edge
    fc::RectTransform& p = fc::RectTransform::Of(*pad);
    p.anchorMin = p.anchorMax = {0, 0};
    p.pivot = {0.5f, 0.5f};
    p.anchoredPosition = {60, 300};
    p.sizeDelta = {100, 100};
    world().BeginBuild();
    auto* layout = Make("hud")->AddComponent<ControlsLayout>();
    layout->controls = {joystick, pad};
    world().EndBuild();
    Step();  // laid out from the first frame

    GameOptions o;
    o.controlsScale = 1.5f;
    o.leftHanded = true;
    // No Step follows: the layout hears of the change and moves the controls within this call.
    Options::Set(o);
    EXPECT_EQ(r.anchorMin, fc::Vector2(0, 0));  // bottom left
    EXPECT_EQ(r.pivot, fc::Vector2(0, 0));
    // The offset of -40 is mirrored to 40 and scaled by 1.5 to 60, and the height of 30 becomes
    // 45.
    EXPECT_EQ(r.anchoredPosition, fc::Vector2(60, 45));  // the gap to the corner grows with it
    EXPECT_EQ(joystick->transform().localScale(), fc::Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(p.anchorMin, fc::Vector2(1, 0));
    // The pad's centre moves from 60 to -90. Scaled to 150 px wide, it leaves 90 - 75 = 15 px to
    // the right edge, which is 1.5 times the old gap of 10.
    EXPECT_EQ(p.anchoredPosition, fc::Vector2(-90, 450));

    // The original places must have been remembered, as the rectangles now hold mirrored and
    // scaled values.
    Options::Set(GameOptions{});  // back to the scene's own layout
    EXPECT_EQ(r.anchorMin, fc::Vector2(1, 0));
    EXPECT_EQ(r.anchoredPosition, fc::Vector2(-40, 30));
    EXPECT_EQ(joystick->transform().localScale(), fc::Vector3(1, 1, 1));

    layout->gameObject().SetActive(false);  // a HUD gone stops following
    Options::Set(o);
    EXPECT_EQ(r.anchorMin, fc::Vector2(1, 0));
}

TEST_F(Layout, SteeringKeepsItsOrderAndAKnobStaysOnItsBase) {
    const auto place = [this](const char* name, fc::Vector2 anchor, fc::Vector2 pivot, fc::Vector2 at, float size) {
        fc::GameObject* go = Make(name);
        fc::RectTransform& r = fc::RectTransform::Of(*go);
        r.anchorMin = r.anchorMax = anchor;
        r.pivot = pivot;
        r.anchoredPosition = at;
        r.sizeDelta = {size, size};
        return go;
    };
    fc::GameObject* left = place("steer_left", {0, 0}, {0, 0}, {24, 24}, 110);
    fc::GameObject* right = place("steer_right", {0, 0}, {0, 0}, {150, 24}, 110);
    // The joystick as it lays itself out: by pixels from the bottom-left, near the right edge.
    fc::GameObject* base = place("base", {0, 0}, {0.5f, 0.5f}, {1132, 148}, 256);
    fc::GameObject* knob = place("knob", {0, 0}, {0.5f, 0.5f}, {1132, 148}, 128);
    world().BeginBuild();
    auto* layout = Make("hud")->AddComponent<ControlsLayout>();
    layout->controls = {left, right, base, knob};
    layout->keepOrder = {{left, right}};
    // At scale 1.5 the base is 384 px wide, so its centre can be at most 1088 on a 1280 px screen,
    // while the 192 px knob would fit up to 1184. Moved separately, the two could drift apart.
    layout->together = {{knob, base}};
    world().EndBuild();
    Step();

    // A plain mirror would turn the centres 79 and 205 into 1201 and 1075, which puts the right
    // button on the left. keepOrder prevents that.
    layout->Apply(1.0f, true);
    const auto x = [](fc::GameObject* go) { return fc::RectTransform::Of(*go).screenRect().center().x; };
    EXPECT_LT(x(left), x(right));  // "<" still on the left of ">", now at the right edge
    EXPECT_GT(x(left), 1000.0f);
    layout->Apply(1.5f, false);
    EXPECT_FLOAT_EQ(x(knob), x(base));  // pushed back on screen together
    EXPECT_LE(fc::RectTransform::Of(*base).screenRect().xMax(), 1280.0f + 0.01f);
}

}  // namespace
}  // namespace firecity
