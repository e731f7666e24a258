// The "MainMenu" scene: the title page, the towns, and the levels of a town.
//
// Main page: PLAY, WORKSHOP, VEHICLE MODE, OPTIONS, QUIT. The towns page
// shows each location as a card with its sky, its houses and its progress,
// and the survival switch. The level page has a button per level with its
// number, its stars and, while closed, a lock. Escape (or the pad's B) goes
// back a page; the arrows and Return work every button.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/build_kit.h"
#include "content/location/city_layout.h"
#include "content/menus/menu_kit.h"
#include "content/menus/menus.h"
#include "content/menus/options_screen.h"
#include "content/names.h"
#include "content/sounds.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/menu_controller.h"
#include "game/flow/menu_manager.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"

namespace firecity::content {
namespace {

using fc::Color;

// The level buttons: as many as the town with the most levels has.
int LevelButtonCount(const std::vector<LocationSettings>& towns) {
    // Starting at 1 leaves one button even for an empty list.
    int most = 1;
    for (const LocationSettings& t : towns) most = std::max(most, t.levelsMax);
    return most;
}

Sky SkyOf(const LocationSettings& town) {
    return {town.skyTop, town.skyHorizon};
}

void BuildMainPage(fc::GameObject& page, MenuManager& menu, fc::GameObject& options) {
    MakeText(page, Names::Title, {kTop, {0, -70}, {900, 110}}, "FIRE CITY", 96, theme::kTitle);
    MakeText(page, "Subtitle", {kTop, {0, -170}, {900, 40}}, "Fires are burning all over town. Drive, park, spray.",
             theme::kTextSize);
    // The click handlers run long after this function has returned, so they hold Refs by value and
    // test them at each click instead of capturing the reference parameters.
    fc::Ref<MenuManager> m = &menu;
    fc::Ref<fc::GameObject> opts = &options;
    // Each Next() hands out the following slot, so the order of the calls below is the order of
    // the buttons on the page.
    Column column{kCenter, {0, 40}, {360, 62}, 14};
    MakeButton(
        page, Names::MenuPlayButton, column.Next(), "PLAY",
        [m] {
            if (m) m->SelectMenu(MenuManager::locationsSelector);
        },
        theme::kAccent);
    // No handler is passed here: the click needs the MenuController, which can be added only once
    // the button's object exists. The listener is attached below.
    fc::GameObject* workshop = MakeButton(page, Names::WorkshopButton, column.Next(), "WORKSHOP", nullptr);
    auto* source = workshop->AddComponent<fc::AudioSource>();
    // Without this the source would start by itself when the scene opens.
    source->playOnAwake = false;
    auto* controller = workshop->AddComponent<MenuController>();
    controller->Butt = ClickSound();
    fc::Ref<MenuController> c = controller;
    workshop->GetComponent<fc::Button>()->onClick.AddListener([c] {
        if (c) c->OpenSettingsMenu();
    });
    MakeButtons(
        page, column,
        {{Names::VehicleModeButton, "VEHICLE MODE", [] { fc::SceneManager::LoadScene(std::string(Scenes::Menu2)); }},
         {Names::OptionsButton, "OPTIONS",
          [opts] {
              if (opts) opts->SetActive(true);
          }},
         {Names::QuitButton, "QUIT", [] { fc::Application::Quit(); }}});
    // Copies the menu's loading cover as it is now, so BuildMainMenu() must have set textLoading
    // before it calls this function.
    controller->loading = menu.textLoading;

    // The privacy policy, when the build names one (FIRECITY_PRIVACY_URL, as the showroom's): no button that does
    // nothing.
    const char* privacy = std::getenv("FIRECITY_PRIVACY_URL");
    // getenv gives null for an unset variable; a variable set to nothing counts as unset too.
    if (privacy != nullptr && privacy[0] != '\0') {
        // The handler keeps its own copy of the text, since the pointer from getenv belongs to the
        // environment and need not stay valid until a click.
        const std::string address = privacy;
        MakeButton(page, "privacy_btn", {kBottomLeft, {20, 20}, {240, 44}}, "PRIVACY POLICY", [m, address] {
            if (m) m->OpenGameURL(address);
        });
    }
}

// Makes one card per town and fills the menu's per-town lists on the way. levelTitle is the
// heading of the level page, which all towns share, so that page has to be built first.
void BuildLocationsPage(fc::GameObject& page, MenuManager& menu, const std::vector<LocationSettings>& towns,
                        fc::Text& levelTitle) {
    MakeText(page, Names::Title, {kTop, {0, -40}, {900, 70}}, "CHOOSE A TOWN", theme::kTitleSize + 8, theme::kTitle);
    fc::Ref<MenuManager> m = &menu;
    fc::Ref<fc::Text> title = &levelTitle;
    const float cardW = 340, gap = 30;
    // Cards plus the gaps between them: three towns take 3 * 340 + 2 * 30 = 1080. The row then
    // starts at -540 + 170 = -370, the centre of the first card, which centres the whole row.
    const float total = static_cast<float>(towns.size()) * cardW + static_cast<float>(towns.size() - 1) * gap;
    Row row{kCenter, {-total * 0.5f + cardW * 0.5f, 40}, 330, gap};
    for (int i = 0; i < static_cast<int>(towns.size()); ++i) {
        const LocationSettings& town = towns[static_cast<size_t>(i)];
        // Copied because the handler outlives the list of towns, which is a local of
        // BuildMainMenu().
        const std::string name = town.name;
        fc::GameObject* card = MakeButton(
            page, Names::LocationButton(i), row.Next(cardW), "",
            [m, title, i, name] {
                // The heading is changed before the location is selected, so the level page
                // already carries the name of the chosen town.
                if (title) title->text = name;
                if (m) m->SelectLocation(i);
            },
            theme::kButton);
        TownPicture(*card, {kTop, {0, -16}, {cardW - 32, 180}}, SkyOf(town), town.buildingColors, town.minHeight,
                    town.maxHeight, town.seed);
        MakeText(*card, Names::Label, {kBottom, {0, 80}, {cardW - 20, 44}}, name, 32, Color::white());
        // A town never finished reads as 0, and the stored count is capped: 12 stored for a town
        // of 10 levels shows "10 of 10".
        const int done = std::min(fc::PlayerPrefs::GetInt(Keys::LevelEnded(i), 0), town.levelsMax);
        MakeText(*card, "Progress", {kBottom, {0, 30}, {cardW - 20, 36}},
                 std::to_string(done) + " of " + std::to_string(town.levelsMax) + " levels done", theme::kLabelSize,
                 {0.85f, 0.85f, 0.9f, 1});
        // Both lists grow together, so entry i of each belongs to town i, the same index the card
        // hands to SelectLocation().
        menu.locationButtons.emplace_back(card);
        menu.playerInfo.LevelsMax.push_back(town.levelsMax);
    }
    fc::Toggle* survival = MakeToggle(page, Names::SurvivalToggle, {kBottom, {-140, 130}, {520, 44}},
                                      "SURVIVAL: straight to the hardest game");
    // Shows the menu's current state without raising onValueChanged, so building the page does not
    // count as a switch by the player.
    survival->SetIsOnWithoutNotify(menu.isSurvival);
    survival->onValueChanged.AddListener([m](bool on) {
        if (m) m->SwitchSurvival(on);
    });
    MakeButton(page, Names::BackButton, {kBottom, {0, 40}, {260, 60}}, "BACK", [m] {
        if (m) m->SelectMenu(MenuManager::mainMenuSelector);
    });
}

// Makes one set of buttons that serves every town, hence the count of the largest one. The heading
// goes back through levelTitle so that the town cards can rewrite it.
void BuildLevelPage(fc::GameObject& page, MenuManager& menu, int buttons, fc::Text*& levelTitle) {
    // The town the menu may open on: the stored one, or the first for a location it has no card for.
    const std::vector<LocationSettings> towns = Locations();
    int location = fc::PlayerPrefs::GetInt(Keys::Location, 0);
    // The fallback reads entry 0, so Locations() must return at least one town.
    if (location < 0 || location >= static_cast<int>(towns.size())) location = 0;
    levelTitle = MakeText(page, Names::Title, {kTop, {0, -40}, {900, 70}}, towns[static_cast<size_t>(location)].name,
                          theme::kTitleSize + 8, theme::kTitle);
    MakeText(page, "Subtitle", {kTop, {0, -100}, {900, 36}},
             "Each level lights one fire more. Win one to open the next.", theme::kLabelSize);
    fc::Ref<MenuManager> m = &menu;
    const int columns = 5;
    const fc::Vector2 cell{170, 150};
    // Five cells and four gaps: 5 * 170 + 4 * 20 = 930. The first cell's centre is then at -465 +
    // 85 = -380, which centres the grid under the heading.
    const float width = static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * 20;
    Grid grid{kTop, {-width * 0.5f + cell.x * 0.5f, -160}, cell, {20, 20}, columns};
    for (int i = 0; i < buttons; ++i) {
        // Levels count from 1 while the lists count from 0. The handler captures this copy, so
        // each button keeps its own number after the loop moves on.
        const int level = i + 1;
        fc::GameObject* b = MakeButton(
            page, Names::LevelButton(level), grid.Next(), "",
            [m, level] {
                if (m) m->LoadLevel(level);
            },
            theme::kButton);
        fc::Text* number =
            MakeText(*b, "Number", {kTop, {0, -10}, {cell.x, 70}}, std::to_string(level), 56, Color::white());
        fc::Image* stars = MakeImage(*b, "Stars", {kBottom, {0, 14}, {132, 44}}, Color::white());
        // The stars and the lock lie on top of the button; taking them out of raycasts lets the
        // pointer reach the button beneath.
        stars->raycastTarget = false;
        fc::Image* lock =
            MakeImage(*b, "Lock", {kCenter, {0, 8}, {64, 72}}, {0.75f, 0.75f, 0.8f, 1}, fc::SpriteShape::Lock);
        lock->raycastTarget = false;
        // The lock starts hidden, and its object is handed to the menu through blockedSprite
        // below.
        lock->gameObject().SetActive(false);
        // The four lists grow in step: entry i of each belongs to level i + 1. Skipping one of
        // them for a button would shift every later level.
        menu.lvlButtons.emplace_back(b);
        menu.textLvl.emplace_back(&number->gameObject());
        menu.SpriteStars.emplace_back(stars);
        menu.blockedSprite.emplace_back(&lock->gameObject());
    }
    MakeButton(page, Names::BackButton, {kBottom, {-150, 40}, {260, 60}}, "BACK", [m] {
        if (m) m->SelectMenu(MenuManager::locationsSelector);
    });
    // Loads the scene directly, unlike the title page's WORKSHOP button, which goes through a
    // MenuController with its click sound and loading cover.
    MakeButton(page, Names::WorkshopButton, {kBottom, {150, 40}, {260, 60}}, "WORKSHOP",
               [] { fc::SceneManager::LoadScene(std::string(Scenes::SettingMenu)); });
}

}  // namespace

// Builds all the pages at once under one canvas; changing page is then a matter of showing and
// hiding groups. The order of the steps matters, as later ones use what earlier ones made.
void BuildMainMenu() {
    MainCamera({0, 1, -10}, {0, 1, 0});
    const std::vector<LocationSettings> towns = Locations();
    fc::GameObject& canvas = *MakeCanvas("Menu", 0);
    MenuBackdrop(canvas, {});

    fc::GameObject* root = fc::GameObject::Create("MenuManager");
    auto* menu = root->AddComponent<MenuManager>();
    menu->star = StarPictures();

    fc::GameObject* mainPage = MakeGroup(canvas, Names::MainPage);
    fc::GameObject* locationsPage = MakeGroup(canvas, Names::LocationsPage);
    fc::GameObject* levelPage = MakeGroup(canvas, Names::LevelPage);
    menu->MainMenu = mainPage;
    menu->LocationsMenu = locationsPage;
    menu->LevelMenu = levelPage;

    // Belongs to the canvas and not to a page, so hiding a page leaves it in view. The sum is read
    // once, while the scene is built.
    MakeText(canvas, Names::Money, {kTopRight, {-30, -20}, {320, 40}},
             "Money: $" + std::to_string(fc::PlayerPrefs::GetInt(Keys::score, 0)), theme::kTextSize, theme::kHighlight,
             fc::TextAnchor::MiddleRight);

    fc::Text* levelTitle = nullptr;
    // Comes before the towns page because it fills in levelTitle, which is dereferenced in the
    // next call.
    BuildLevelPage(*levelPage, *menu, LevelButtonCount(towns), levelTitle);
    BuildLocationsPage(*locationsPage, *menu, towns, *levelTitle);
    // Has to precede BuildMainPage(), which copies textLoading into the workshop's controller.
    menu->textLoading = MakeLoadingCover(canvas);

    fc::Ref<MenuManager> m = menu;
    // Made before the title page, whose OPTIONS button needs the object to show.
    fc::GameObject* options = BuildOptionsScreen(canvas);
    BuildMainPage(*mainPage, *menu, *options);

    // Keys and pad: Escape goes back a page.
    auto* nav = canvas.AddComponent<fc::MenuNavigation>();
    // One press goes back one page: levels to towns, towns to title. The else keeps the second
    // test from seeing the page just selected and stepping twice. On the title page neither test
    // holds, so nothing happens.
    nav->onCancel.AddListener([m] {
        if (!m) return;
        if (m->shownPage() == MenuManager::levelsSelector)
            m->SelectMenu(MenuManager::locationsSelector);
        else if (m->shownPage() == MenuManager::locationsSelector)
            m->SelectMenu(MenuManager::mainMenuSelector);
    });

    // A first visit opens on the title page; "levels" may turn it to the level page at start.
    locationsPage->SetActive(false);
    // The pages are hidden only now, after their contents are built; the title page is left
    // showing.
    levelPage->SetActive(false);
    OpenWithFade();
}

}  // namespace firecity::content
