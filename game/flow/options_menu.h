#pragma once
// The options screen's controller: it shows the stored options on its
// sliders and switches, stores every change at once (Options::Set, so the
// game applies it while the screen is still open), and chooses the key of a
// desktop action: press its button, then the new key (Escape keeps the old).
//
//   auto* o = screen.AddComponent<OptionsMenu>();
//   o->masterVolume = slider; ... o->actions = {{"Water", "WATER", fc::KeyCode::Space}};
//   o->keyLabels = {...};   // one per action
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/component.h"

namespace fc {
class MenuNavigation;
class Slider;
class Text;
class Toggle;
}  // namespace fc

namespace firecity {

struct BindableAction {
    std::string action;  // the input button it feeds ("Water")
    std::string label;   // what the screen calls it ("WATER")
    fc::KeyCode defaultKey = fc::KeyCode::None;
};

class OptionsMenu : public fc::Component {
public:
    fc::Ref<fc::Slider> masterVolume, musicVolume, effectsVolume;
    fc::Ref<fc::Toggle> fullscreen;
    fc::Ref<fc::Slider> controlsScale;
    fc::Ref<fc::Toggle> leftHanded;
    fc::Ref<fc::Slider> renderScale;
    fc::Ref<fc::Toggle> interstitialAds;
    std::vector<BindableAction> actions;
    std::vector<fc::Ref<fc::Text>> keyLabels;  // the key each action has, one per action
    fc::Ref<fc::Text> prompt;                  // asks for the new key
    fc::Ref<fc::MenuNavigation> navigation;    // held still while a key is chosen

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Every control shows the options as they are stored.
    void Refresh();
    // The next key pressed becomes this action's.
    void BeginRebind(int index);
    void ResetKeys();
    int rebinding() const { return rebinding_; }

private:
    void Wire();
    void EndRebind();
    bool wired_ = false;
    bool refreshing_ = false;  // the controls are being set from the options, not by the player
    int rebinding_ = -1;
};

}  // namespace firecity
