#pragma once
#include <array>
#include <string_view>

namespace firecity::Scenes {

inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view GameMenu = "GameMenu";        // the game scene: drive, walk and fight
inline constexpr std::string_view SettingMenu = "SettingMenu";  // the fire-truck workshop
inline constexpr std::string_view Menu2 = "Menu2";
inline constexpr std::string_view Menu3 = "Menu3";
inline constexpr std::string_view Game1 = "Game1";  // the vehicle-mode level
inline constexpr std::string_view Game2 = "Game2";  // only ever compared against, never loaded

inline constexpr std::array<std::string_view, 6> All = {MainMenu, GameMenu, SettingMenu, Menu2, Menu3, Game1};

}  // namespace firecity::Scenes
