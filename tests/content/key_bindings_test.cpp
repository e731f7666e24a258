/*
 * Checks that the keys a player chooses, applied over the game's default bindings, decide which
 * keys press a button, and that applying empty options brings the defaults back. The bindings live
 * in the static Input, so the fixture test maps the defaults, applies the options, and then reads
 * both the key lists and the button state. The other test needs no world: it compares key names
 * with fixed strings.
 */
#include "content/key_bindings.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "game/flow/game_options.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::Input;
using fc::KeyCode;

class KeyBindings : public fc::test::WorldFixture {};

TEST_F(KeyBindings, ChosenKeysReplaceTheDefaultsAndTheFixedOnesStay) {
    // Maps the defaults first, so that the chosen keys have something to replace.
    for (const auto& k : content::GameBindings().keyButtons) Input::MapButtonKey(k.button, k.key);
    GameOptions o;
    o.keys["Water"] = KeyCode::F;
    o.keys["Pause"] = KeyCode::Q;
    content::ApplyKeyBindings(o);
    EXPECT_EQ(Input::ButtonKeys("Water"), std::vector<KeyCode>{KeyCode::F});
    // Q takes the place of P alone, and the order counts: the chosen key comes before the fixed
    // one.
    EXPECT_EQ(Input::ButtonKeys("Pause"),
              (std::vector<KeyCode>{KeyCode::Q, KeyCode::Escape}));  // Escape is also "back"
    EXPECT_EQ(Input::ButtonKeys("Fire1"), (std::vector<KeyCode>{KeyCode::LeftControl, KeyCode::Mouse0}));

    // Space is held while F is up, so "Water" could read as pressed only through the old binding.
    Input::SetKey(KeyCode::Space, true);
    Input::SetKey(KeyCode::F, false);
    EXPECT_FALSE(Input::GetButton("Water"));  // the old key no longer waters
    Input::SetKey(KeyCode::F, true);
    EXPECT_TRUE(Input::GetButton("Water"));

    content::ApplyKeyBindings(GameOptions{});  // reset: the defaults again
    EXPECT_EQ(Input::ButtonKeys("Water"), std::vector<KeyCode>{KeyCode::Space});
    EXPECT_EQ(Input::ButtonKeys("Pause"), (std::vector<KeyCode>{KeyCode::P, KeyCode::Escape}));
}

TEST(KeyNames, KeysAreNamedAsAKeyboardPrintsThem) {
    const std::pair<KeyCode, const char*> cases[] = {{KeyCode::Space, "Space"},
                                                     {KeyCode::E, "E"},
                                                     {KeyCode::Alpha7, "7"},
                                                     {KeyCode::F11, "F11"},
                                                     {KeyCode::LeftArrow, "Left Arrow"},
                                                     {KeyCode::LeftControl, "Left Ctrl"},
                                                     {KeyCode::PageUp, "Page Up"},
                                                     {KeyCode::None, "None"}};
    for (const auto& [key, name] : cases) EXPECT_STREQ(fc::KeyCodeName(key), name);
}

}  // namespace
}  // namespace firecity
