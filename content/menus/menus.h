#pragma once
// The builders of the menu scenes, one file each in content/menus/, and the
// stand-in every menu still to come uses. RegisterScenes() puts each under
// its scene name.
//
// A new menu: add menus/<scene>.cpp with its Build<Scene>() declared here,
// and register it in content/scenes.cpp.
#include <string>

namespace firecity::content {

void BuildMainMenu();     // "MainMenu"
void BuildSettingMenu();  // "SettingMenu": the fire-truck workshop
void BuildMenu2();        // "Menu2"
void BuildMenu3();        // "Menu3"

// A title, a line under it and a way back into the fire engine, so no button
// of the game leads to an empty screen.
void BuildStandInMenu(const std::string& title, const std::string& subtitle);

}  // namespace firecity::content
