#pragma once
// The look of the UI built in code: the palette, the font sizes and the
// reference screen the HUD and menus are laid out on. Change a colour here
// and every panel and button that uses it follows.
#include "engine/core/math.h"

namespace firecity::content::theme {

// Reference screen: places are in these pixels and the canvas scales them by the smaller of the
// screen's two ratios to it, so the whole 1280 x 720 layout fits on a screen of any shape: a wider
// one (21:9) adds room at the sides, a taller one (4:3) room above and below, and two things
// apart at 16:9 never meet.
inline constexpr fc::Vector2 kReferenceResolution{1280, 720};

// Palette.
inline constexpr fc::Color kPanel{0.05f, 0.06f, 0.1f, 0.85f};    // panel backgrounds
inline constexpr fc::Color kAccent{0.85f, 0.2f, 0.1f, 0.95f};    // the button to press next
inline constexpr fc::Color kButton{0.15f, 0.15f, 0.18f, 0.85f};  // every other button and pad
inline constexpr fc::Color kTitle{1.0f, 0.55f, 0.2f, 1};         // menu titles
inline constexpr fc::Color kDanger{1, 0.35f, 0.2f, 1};           // game over
inline constexpr fc::Color kSuccess{0.4f, 1, 0.4f, 1};           // mission complete
inline constexpr fc::Color kHighlight{1, 0.85f, 0.3f, 1};        // the fire-out message
inline constexpr fc::Color kFireText{1, 0.6f, 0.2f, 1};          // the fire count
inline constexpr fc::Color kBarFrame{0, 0, 0, 0.5f};
inline constexpr fc::Color kWaterBar{0.2f, 0.55f, 1, 1};
inline constexpr fc::Color kFireBar{1, 0.3f, 0.1f, 1};
inline constexpr fc::Color kBackdrop{0, 0, 0, 0.45f};       // behind a panel that holds the game
inline constexpr fc::Color kLightBackdrop{0, 0, 0, 0.25f};  // behind a tutorial page
inline constexpr float kBackdropSize = 6000;                // reference pixels: wider than any screen

// Font sizes.
inline constexpr int kLabelSize = 22;  // button and pad labels
inline constexpr int kTextSize = 24;   // body text
inline constexpr int kHudSize = 26;    // HUD readouts
inline constexpr int kTitleSize = 40;

}  // namespace firecity::content::theme
