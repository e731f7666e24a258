// The "SettingMenu" scene: the fire-truck workshop. Three upgrades (engine,
// water jet, tank) with their level, what it gives, price and BUY; two ways
// to bonus money; the advert timer's two controls; BACK to the main menu and
// PLAY into the game. Escape (or the pad's B) goes back.
#include <array>
#include <string>

#include "content/build_kit.h"
#include "content/menus/menu_kit.h"
#include "content/menus/menus.h"
#include "content/names.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/fireshop.h"
#include "packages/advertisements/reward_button.h"

namespace firecity::content {
namespace {

using fc::Color;

// What each slot's level gives the fire engine, as the driving controller
// reads it at its start (level v counts as v + 3).
struct Upgrade {
    const char* name;
    const char* what;
    float base, perLevel;  // value = (level + 3) x perLevel + base
    const char* unit;
};
// One row per shop slot, in slot order: the same index picks the row here, the shop's lvl entry
// and the argument of Buy, so reordering the rows would put the wrong names on the upgrades.
constexpr std::array<Upgrade, fireshop::kSlots> kUpgrades = {{
    {"ENGINE", "Top speed", 25.0f, 3.0f, ""},
    {"WATER JET", "Jet power", 4.0f, 0.8f, ""},
    {"TANK", "Water", 2000.0f, 300.0f, " l"},
}};
constexpr int kUnitPrice = 100;  // a level costs level x this

// Rounds to tenths and leaves out a zero decimal. WATER JET at level 1 is (1 + 3) x 0.8 + 4 = 7.2,
// shown as "Jet power: 7.2"; ENGINE at level 0 is 3 x 3 + 25 = 34, shown as "Top speed: 34".
// Adding 0.5 before the cast rounds correctly only for values that are not negative.
std::string Gives(int slot, int level) {
    const Upgrade& u = kUpgrades[static_cast<size_t>(slot)];
    const float v = static_cast<float>(level + 3) * u.perLevel + u.base;
    const int tenths = static_cast<int>(v * 10.0f + 0.5f);
    const std::string shown = tenths % 10 == 0 ? std::to_string(tenths / 10)
                                               : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    return std::string(u.what) + ": " + shown + u.unit;
}

}  // namespace

// Creates one fireshop component early and builds the scene around it: the shop is handed the
// money text, sliders, price texts, buttons and loading cover it works with, and the clicks call
// its methods. The callbacks hold a Ref and test it before use, so a late click finds nothing to
// call instead of a dead object. The effect texts are not handed to the shop; this builder keeps
// them up to date itself.
void BuildSettingMenu() {
    MainCamera({0, 1, -10}, {0, 1, 0});
    fc::GameObject& canvas = *MakeCanvas("Workshop", 0);
    MenuBackdrop(canvas, {{0.10f, 0.10f, 0.14f, 1}, {0.35f, 0.22f, 0.16f, 1}}, 9);

    fc::GameObject* root = fc::GameObject::Create("fireshop");
    auto* shop = root->AddComponent<fireshop>();
    shop->spent = kUnitPrice;

    MakeText(canvas, Names::Title, {kTop, {0, -24}, {800, 70}}, "WORKSHOP", theme::kTitleSize + 8, theme::kTitle);
    MakeText(canvas, "Subtitle", {kTop, {0, -84}, {1000, 36}},
             "Spend the money your fire missions earn: a faster engine, a stronger jet, a bigger tank.",
             theme::kLabelSize);
    // The label's right edge meets the number's left edge: -30 - 120 = -150. With their opposite
    // alignments the two texts read as one.
    MakeText(canvas, "money_label", {kTopRight, {-150, -24}, {200, 44}}, "Money: $", theme::kTextSize,
             theme::kHighlight, fc::TextAnchor::MiddleRight);
    shop->score = MakeText(canvas, Names::Money, {kTopRight, {-30, -24}, {120, 44}}, "0", theme::kTextSize,
                           theme::kHighlight, fc::TextAnchor::MiddleLeft);

    fc::Ref<fireshop> s = shop;
    fc::GameObject* table = MakePanel(canvas, "upgrades", {kTop, {0, -140}, {1120, 330}}, theme::kPanel);
    std::array<fc::Ref<fc::Text>, fireshop::kSlots> gives{};
    for (int i = 0; i < fireshop::kSlots; ++i) {
        // Rows start at -20, -120 and -220; the last effect text ends at -298, inside the table's
        // 330.
        const float y = -20 - static_cast<float>(i) * 100;
        const Upgrade& u = kUpgrades[static_cast<size_t>(i)];
        MakeText(*table, std::string(u.name) + "_name", {kTopLeft, {30, y}, {200, 44}}, u.name, theme::kTextSize,
                 Color::white(), fc::TextAnchor::MiddleLeft);
        fc::Text* effect = MakeText(*table, std::string(u.name) + "_gives", {kTopLeft, {30, y - 44}, {260, 34}}, "",
                                    theme::kLabelSize - 2, {0.8f, 0.85f, 0.9f, 1}, fc::TextAnchor::MiddleLeft);
        gives[static_cast<size_t>(i)] = effect;
        MakeText(*table, "min", {kTopLeft, {290, y - 8}, {30, 30}}, "1", 18);
        fc::Slider* level = MakeSlider(*table, std::string(u.name) + "_level", {kTopLeft, {320, y - 12}, {360, 26}}, 1,
                                       fireshop::kTopLevel + 1, true);
        level->interactable = false;  // it shows the level; BUY raises it
        MakeText(*table, "max", {kTopLeft, {686, y - 8}, {40, 30}}, std::to_string(fireshop::kTopLevel + 1), 18);
        // Sliders, price texts and buttons each gain one entry a pass, so position i in every one
        // of these lists is slot i. Skipping one for some slot would shift the rest.
        shop->sliders.emplace_back(level);
        MakeText(*table, "price_label", {kTopLeft, {740, y - 8}, {60, 40}}, "$", theme::kTextSize, theme::kHighlight,
                 fc::TextAnchor::MiddleRight);
        shop->spentT.emplace_back(MakeText(*table, std::string(u.name) + "_price", {kTopLeft, {800, y - 8}, {100, 40}},
                                           "", theme::kTextSize, theme::kHighlight, fc::TextAnchor::MiddleLeft));
        fc::Ref<fc::Text> shown = effect;
        fc::GameObject* buy = MakeButton(
            *table, Names::BuyButton(i), {kTopLeft, {930, y - 4}, {160, 56}}, "BUY",
            [s, i, shown] {
                // Buy comes first and the level is read back afterwards, so the text shows the
                // level the shop holds then, whether or not the purchase raised it.
                if (!s) return;
                s->Buy(i);
                if (shown) shown->text = Gives(i, s->lvl[static_cast<size_t>(i)]);
            },
            theme::kAccent);
        shop->buttons.emplace_back(buy);
    }

    // Bonus money and the advert timer.
    fc::GameObject* extras = MakePanel(canvas, "extras", {kTop, {0, -490}, {1120, 120}}, theme::kPanel);
    MakeButton(*extras, Names::BonusButton, {kTopLeft, {30, -14}, {300, 56}}, "FREE BONUS +$200", [s] {
        if (s) s->GetMoney();
    });
    // Made without a click action, because the action needs the RewardButton component that is
    // added to this very button next. The click only asks for the video; the money hangs on
    // onSuccess, so pressing the button alone pays nothing.
    fc::GameObject* reward =
        MakeButton(*extras, Names::RewardButton, {kTopLeft, {350, -14}, {320, 56}}, "WATCH A VIDEO +$250", nullptr);
    auto* video = reward->AddComponent<fc::Packages::Advertisements::RewardButton>();
    video->onSuccess.AddListener([s] {
        if (s) s->GetRewardMoney();
    });
    fc::Ref<fc::Packages::Advertisements::RewardButton> v = video;
    reward->GetComponent<fc::Button>()->onClick.AddListener([v] {
        if (v) v->ShowRewardedVideo();
    });
    MakeButton(*extras, Names::AdvertSoonerButton, {kTopLeft, {690, -14}, {190, 56}}, "ADVERT SOONER", [s] {
        if (s) s->CheckTimer();
    });
    fc::Toggle* due = MakeToggle(*extras, Names::AdvertDueToggle, {kTopLeft, {896, -20}, {210, 44}}, "ADVERT DUE");
    // Set without notifying and before the listener is added, so the starting state does not reach
    // the shop as if the player had switched it.
    due->SetIsOnWithoutNotify(false);
    due->onValueChanged.AddListener([s](bool on) {
        if (s) s->OnisAvalible(on);
    });
    MakeText(*extras, "hint", {kBottom, {0, 8}, {1080, 34}},
             "Videos pay when watched to the end; the advert timer brings the next advert nearer or marks one due.",
             theme::kLabelSize - 4, {0.7f, 0.7f, 0.75f, 1});

    MakeButton(canvas, Names::BackButton, {kBottom, {-160, 30}, {260, 64}}, "BACK", [s] {
        if (s) s->Resume();
    });
    MakeButton(
        canvas, Names::PlayButton, {kBottom, {160, 30}, {260, 64}}, "PLAY",
        [s] {
            if (s) s->Loadinglevel();
        },
        theme::kAccent);
    shop->Loading = MakeLoadingCover(canvas);

    auto* nav = canvas.AddComponent<fc::MenuNavigation>();
    nav->onCancel.AddListener([s] {
        if (s) s->Resume();
    });

    // The upgrade texts follow the stored levels as the shop reads them at its start.
    fc::GameObject* glue = fc::GameObject::Create("workshop texts");
    // Fills the effect texts once, before any BUY. It counts on Start running after the two
    // assignments below and after the shop has filled lvl: with the refs still empty the texts
    // would stay blank until their row's BUY is pressed, and with lvl not yet filled they would
    // show the wrong level. Later changes come from the BUY callbacks, not from here.
    struct Texts : fc::Component {
        fc::Ref<fireshop> shop;
        std::array<fc::Ref<fc::Text>, fireshop::kSlots> gives{};
        void Start() override {
            for (int i = 0; i < fireshop::kSlots; ++i)
                if (shop && gives[static_cast<size_t>(i)])
                    gives[static_cast<size_t>(i)]->text = Gives(i, shop->lvl[static_cast<size_t>(i)]);
        }
    };
    auto* texts = glue->AddComponent<Texts>();
    texts->shop = shop;
    texts->gives = gives;
    OpenWithFade();
}

}  // namespace firecity::content
