#pragma once
// The options screen, laid over a menu or the game's pause panel: volumes,
// fullscreen, the size and side of the on-screen controls, render scale and
// the keys of the desktop actions. Every change is stored and applied at once.
//
//   fc::GameObject* options = BuildOptionsScreen(canvas);   // hidden
//   options->SetActive(true);                                // BACK or Escape hides it again
#include <functional>

namespace fc {
class GameObject;
}

namespace firecity::content {

// onClose runs after BACK or Escape has hidden the screen.
fc::GameObject* BuildOptionsScreen(fc::GameObject& canvas, std::function<void()> onClose = {});

}  // namespace firecity::content
