#pragma once
// The desktop actions a player may give other keys on the options screen,
// with the keys they start with, and the step that puts the chosen keys into
// the input map (the window runs it whenever the options change).
#include <string>
#include <vector>

#include "game/flow/game_options.h"
#include "game/flow/options_menu.h"

namespace firecity::content {

const std::vector<BindableAction>& DesktopActions();
// The action names, for Options::Load.
std::vector<std::string> DesktopActionNames();
// Maps each action's chosen key (or its default) in place of what it had;
// the fixed extras stay (Escape also pauses).
void ApplyKeyBindings(const GameOptions& options);

}  // namespace firecity::content
