/*
 * Lays out the options overlay and hands its controls to one OptionsMenu component: settings run
 * down the left of the panel, key buttons down the right. The sliders and switches get neither
 * stored values nor listeners here; OptionsMenu receives them through its fields. Key buttons call
 * back with their index, so its actions and key labels must stay in the same order. BACK and the
 * cancel input share one closing function.
 */
#include "content/menus/options_screen.h"

#include <string>

#include "content/key_bindings.h"
#include "content/menus/menu_kit.h"
#include "content/names.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_options.h"
#include "game/flow/options_menu.h"

namespace firecity::content {
namespace {

constexpr float kRow = 50;  // one setting's height, gap included

// The label is 44 high and the slider 28, so the slider starts 8 lower to bring both centres to y
// - 22.
fc::Slider* Setting(fc::GameObject& panel, const std::string& name, const std::string& label, float y, float min,
                    float max) {
    MakeText(panel, name + "_label", {kTopLeft, {40, y}, {330, 44}}, label, theme::kLabelSize, fc::Color::white(),
             fc::TextAnchor::MiddleLeft);
    return MakeSlider(panel, name, {kTopLeft, {370, y - 8}, {200, 28}}, min, max);
}

}  // namespace

fc::GameObject* BuildOptionsScreen(fc::GameObject& canvas, std::function<void()> onClose) {
    fc::GameObject* screen = MakeGroup(canvas, Names::OptionsScreen);
    auto* shade = screen->AddComponent<fc::Image>();
    shade->color = {0, 0, 0, 0.6f};  // takes the clicks meant for what lies below
    fc::GameObject* panel = MakePanel(*screen, "panel", {kCenter, {0, 0}, {1100, 640}}, {0.06f, 0.07f, 0.12f, 0.97f});
    MakeText(*panel, Names::Title, {kTop, {0, -20}, {600, 60}}, "OPTIONS", theme::kTitleSize, theme::kTitle);

    auto* menu = screen->AddComponent<OptionsMenu>();
    float y = -100;
    MakeText(*panel, "sound", {kTopLeft, {40, y + 10}, {400, 30}}, "SOUND", theme::kLabelSize, theme::kHighlight,
             fc::TextAnchor::MiddleLeft);
    y -= 40;
    menu->masterVolume = Setting(*panel, "master_volume", "Master volume", y, 0, 1);
    // From here y moves down inside the argument list. That works only while each call reads y in
    // a single place, because the order in which arguments are evaluated is not fixed.
    menu->musicVolume = Setting(*panel, "music_volume", "Music (radio)", y -= kRow, 0, 1);
    menu->effectsVolume = Setting(*panel, "effects_volume", "Effects", y -= kRow, 0, 1);
    y -= kRow + 20;
    MakeText(*panel, "screen", {kTopLeft, {40, y + 10}, {400, 30}}, "SCREEN AND CONTROLS", theme::kLabelSize,
             theme::kHighlight, fc::TextAnchor::MiddleLeft);
    y -= 36;
    menu->fullscreen = MakeToggle(*panel, "fullscreen", {kTopLeft, {40, y}, {480, 40}}, "Fullscreen (F11)");
    menu->controlsScale = Setting(*panel, "controls_scale", "On-screen controls size", y -= kRow,
                                  GameOptions::kMinControls, GameOptions::kMaxControls);
    menu->leftHanded =
        MakeToggle(*panel, "left_handed", {kTopLeft, {40, y -= kRow}, {480, 40}}, "Left-handed: controls on the left");
    menu->renderScale =
        Setting(*panel, "render_scale", "Render scale (lower is faster)", y -= kRow, GameOptions::kMinRender, 1);
    menu->interstitialAds =
        MakeToggle(*panel, "interstitial_ads", {kTopLeft, {40, y -= kRow}, {480, 40}}, "Adverts between missions");

    // The keys, on the right.
    MakeText(*panel, "keys", {kTopLeft, {600, -90}, {400, 30}}, "KEYS (click, then press the new key)",
             theme::kLabelSize, theme::kHighlight, fc::TextAnchor::MiddleLeft);
    fc::Ref<OptionsMenu> m = menu;
    // Must be filled before the loop, which runs over it: button i rebinds actions[i], and
    // keyLabels gains one entry a pass, so entry i of both lists belongs to the same action.
    menu->actions = DesktopActions();
    float ky = -140;
    for (int i = 0; i < static_cast<int>(menu->actions.size()); ++i) {
        const BindableAction& a = menu->actions[static_cast<size_t>(i)];
        MakeText(*panel, a.action + "_label", {kTopLeft, {600, ky}, {260, 44}}, a.label, theme::kLabelSize,
                 fc::Color::white(), fc::TextAnchor::MiddleLeft);
        fc::GameObject* key =
            MakeButton(*panel, Names::KeyButton(a.action), {kTopLeft, {870, ky}, {190, 44}}, "?", [m, i] {
                if (m) m->BeginRebind(i);
            });
        menu->keyLabels.emplace_back(key->GetComponentInChildren<fc::Text>());
        ky -= 54;
    }
    // Placed below the last key, so the column grows with the list. Five actions would leave ky at
    // -410, with RESET KEYS at -416 and the prompt from -470 to -510, above BACK, whose top edge
    // is at -556.
    MakeButton(*panel, Names::ResetKeysButton, {kTopLeft, {870, ky - 6}, {190, 44}}, "RESET KEYS", [m] {
        if (m) m->ResetKeys();
    });
    menu->prompt = MakeText(*panel, "prompt", {kTopLeft, {600, ky - 60}, {460, 40}}, "", theme::kLabelSize,
                            theme::kHighlight, fc::TextAnchor::MiddleLeft);

    fc::Ref<fc::GameObject> self = screen;
    // Hides first and calls onClose after, so the callback finds the screen already closed. An
    // empty onClose is allowed and skipped.
    auto close = [self, onClose] {
        if (self) self->SetActive(false);
        if (onClose) onClose();
    };
    MakeButton(*panel, Names::BackButton, {kBottomRight, {-40, 24}, {260, 60}}, "BACK", close, theme::kAccent);

    auto* nav = screen->AddComponent<fc::MenuNavigation>();
    nav->onCancel.AddListener(close);
    menu->navigation = nav;
    screen->SetActive(false);
    return screen;
}

}  // namespace firecity::content
