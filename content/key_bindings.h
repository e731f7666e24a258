#pragma once
// The game's keys and pad controls: which feed the virtual axes and buttons
// the game reads (GameBindings: the window's input backend follows this
// table; headless runs and tests feed the same names directly), and the
// desktop actions a player may give other keys on the options screen, with
// the step that puts the chosen keys into the input map (the window runs it
// whenever the options change).
//
// A new binding: a line in the table in key_bindings.cpp, with the reason
// beside it. A key that presses an on-screen button goes on the button as an
// fc::Hotkey (content/ui_factory), reading one of these buttons.
#include <string>
#include <vector>

#include "engine/input/input_bindings.h"
#include "game/flow/game_options.h"
#include "game/flow/options_menu.h"

namespace firecity::content {

fc::InputBindings GameBindings();

const std::vector<BindableAction>& DesktopActions();
// The action names, for Options::Load.
std::vector<std::string> DesktopActionNames();
// Maps each action's chosen key (or its default) in place of what it had;
// the fixed extras stay (Escape also pauses).
void ApplyKeyBindings(const GameOptions& options);

}  // namespace firecity::content
