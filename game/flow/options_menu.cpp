/*
 * Carries options both ways between the store and the controls: Refresh fills the controls, and
 * each listener copies the current options, changes one field and hands the whole back to
 * Options::Set. Start wires the listeners, then fills. Choosing a key is a small state machine on
 * rebinding_: BeginRebind sets the index, Update polls the keys while it is 0 or more, and
 * EndRebind puts it back to -1.
 */
#include "game/flow/options_menu.h"

#include "engine/ui/menu_navigation.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_options.h"

namespace firecity {
namespace {

using fc::KeyCode;

// A key a player may choose: not Escape (it keeps the old key), nor a mouse button.
bool Choosable(KeyCode k) {
    return k != KeyCode::None && k != KeyCode::Escape && k != KeyCode::Mouse0 && k != KeyCode::Mouse1 &&
           k != KeyCode::Mouse2 && k != KeyCode::Count;
}

}  // namespace

void OptionsMenu::Start() {
    Wire();
    Refresh();
}

void OptionsMenu::OnEnable() {
    // An enable before Start does nothing here, since Start does the first fill. Later ones pick
    // up options changed while the screen was closed.
    if (wired_) Refresh();
}

void OptionsMenu::Wire() {
    if (wired_) return;
    wired_ = true;
    fc::Ref<OptionsMenu> self = this;
    // The two member pointers let one lambda serve every slider: field picks the control, value
    // the option it edits. An unset control is skipped.
    const auto onSlider = [self](fc::Ref<fc::Slider> OptionsMenu::*field, float GameOptions::*value) {
        fc::Slider* s = (self.get()->*field).get();
        if (s == nullptr) return;
        s->onValueChanged.AddListener([self, value](float v) {
            // Setting a slider from Refresh can raise this event too; the flag keeps such a change
            // from being stored as the player's. The self test covers a slider that outlives this
            // menu.
            if (!self || self->refreshing_) return;
            GameOptions o = Options::current();
            o.*value = v;
            Options::Set(o);
        });
    };
    const auto onToggle = [self](fc::Ref<fc::Toggle> OptionsMenu::*field, bool GameOptions::*value) {
        fc::Toggle* t = (self.get()->*field).get();
        if (t == nullptr) return;
        t->onValueChanged.AddListener([self, value](bool on) {
            if (!self || self->refreshing_) return;
            GameOptions o = Options::current();
            o.*value = on;
            Options::Set(o);
        });
    };
    onSlider(&OptionsMenu::masterVolume, &GameOptions::masterVolume);
    onSlider(&OptionsMenu::musicVolume, &GameOptions::musicVolume);
    onSlider(&OptionsMenu::effectsVolume, &GameOptions::effectsVolume);
    onSlider(&OptionsMenu::controlsScale, &GameOptions::controlsScale);
    onSlider(&OptionsMenu::renderScale, &GameOptions::renderScale);
    onToggle(&OptionsMenu::fullscreen, &GameOptions::fullscreen);
    onToggle(&OptionsMenu::leftHanded, &GameOptions::leftHanded);
    onToggle(&OptionsMenu::interstitialAds, &GameOptions::interstitialAds);
}

void OptionsMenu::Refresh() {
    const GameOptions& o = Options::current();
    refreshing_ = true;
    if (masterVolume) masterVolume->setValue(o.masterVolume);
    if (musicVolume) musicVolume->setValue(o.musicVolume);
    if (effectsVolume) effectsVolume->setValue(o.effectsVolume);
    if (controlsScale) controlsScale->setValue(o.controlsScale);
    if (renderScale) renderScale->setValue(o.renderScale);
    if (fullscreen) fullscreen->setIsOn(o.fullscreen);
    if (leftHanded) leftHanded->setIsOn(o.leftHanded);
    if (interstitialAds) interstitialAds->setIsOn(o.interstitialAds);
    refreshing_ = false;
    // Stops at the shorter list: with three actions and two labels, the third action can still be
    // bound but its key is not shown.
    for (size_t i = 0; i < actions.size() && i < keyLabels.size(); ++i)
        if (fc::Text* label = keyLabels[i].get())
            label->text = fc::KeyCodeName(o.KeyFor(actions[i].action, actions[i].defaultKey));
}

void OptionsMenu::BeginRebind(int index) {
    if (index < 0 || index >= static_cast<int>(actions.size())) return;
    rebinding_ = index;
    // Navigation stops first, so that the key being chosen does not also move or press something
    // in the menu.
    if (navigation) navigation->acceptInput = false;
    if (prompt) prompt->text = "Press a key for " + actions[static_cast<size_t>(index)].label + " (Escape keeps it)";
    if (index < static_cast<int>(keyLabels.size()) && keyLabels[static_cast<size_t>(index)])
        keyLabels[static_cast<size_t>(index)]->text = "...";
}

// Both ways out, a chosen key and Escape, end here; Refresh then replaces the "..." with the key
// now in force.
void OptionsMenu::EndRebind() {
    rebinding_ = -1;
    if (navigation) navigation->acceptInput = true;
    if (prompt) prompt->text = "";
    Refresh();
}

void OptionsMenu::ResetKeys() {
    Options::ResetKeys();
    Refresh();
}

void OptionsMenu::Update() {
    if (rebinding_ < 0) return;
    if (fc::Input::GetKeyDown(KeyCode::Escape)) {
        EndRebind();
        return;
    }
    // The first choosable key in enum order wins if several go down in the same frame, because the
    // loop returns after one binding.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (!Choosable(key) || !fc::Input::GetKeyDown(key)) continue;
        GameOptions o = Options::current();
        // The index was checked in BeginRebind, so actions must not shrink while a choice is
        // pending.
        const BindableAction& chosen = actions[static_cast<size_t>(rebinding_)];
        // One key does one thing: an action that had it takes the chosen one's old key.
        const KeyCode old = o.KeyFor(chosen.action, chosen.defaultKey);
        // Example: A defaults to Space and B to F. Giving A the key F stores Space for B. Giving A
        // Space again finds B on Space and A's old key F, which is B's default, so B's entry is
        // erased, and A's below as well.
        for (const BindableAction& other : actions) {
            if (other.action == chosen.action || o.KeyFor(other.action, other.defaultKey) != key) continue;
            if (old == other.defaultKey)
                o.keys.erase(other.action);
            else
                o.keys[other.action] = old;
        }
        // A default key is kept as no entry at all, so the map holds just the keys that differ
        // from their defaults.
        if (key == chosen.defaultKey)
            o.keys.erase(chosen.action);
        else
            o.keys[chosen.action] = key;
        // Must come before EndRebind, whose Refresh reads the labels back from the current
        // options.
        Options::Set(o);
        EndRebind();
        return;
    }
}

}  // namespace firecity
