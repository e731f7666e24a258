/*
 * Drives the main menu and the workshop by pressing their buttons, one paced step at a time. Each
 * play finds its scene object in Start, and its Update does nothing while the hands are still
 * waiting. The menu play picks its click from the page shown, and on the levels page an affordable
 * upgrade takes precedence over the next level. The workshop play tries one purchase, then presses
 * PLAY. Both judge money by the saved score, and the started flag set here is what lets a won
 * mission lead back to the menu.
 */
#include "app/autopilot/menu_play.h"

#include <algorithm>
#include <string>

#include "content/location/city_layout.h"
#include "content/names.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "game/flow/fireshop.h"
#include "game/flow/menu_manager.h"
#include "game/flow/prefs_keys.h"

namespace firecity::app {
namespace {

using fc::PlayerPrefs;

// The town the autopilot plays: the first, where a newcomer starts.
constexpr int kTown = 0;
// Frames to let a page settle before the next click (the fade, a person's glance).
constexpr int kLook = 20;
const char* const kSlotNames[fireshop::kSlots] = {"ENGINE", "WATER JET", "TANK"};

int Money() {
    return PlayerPrefs::GetInt(Keys::score, 0);
}

}  // namespace

bool MenuTrip::CanAffordUpgrade() {
    const int money = Money();
    for (int i = 0; i < fireshop::kSlots; ++i) {
        // A slot with no saved level counts as level 1, so on a fresh save 101 is enough and 100
        // is not: the comparison is strict.
        const int level = PlayerPrefs::GetInt(Keys::Upgrade(i), 1);
        if (level <= fireshop::kTopLevel && money > level * 100) return true;
    }
    return false;
}

bool MenuPlay::Fits() {
    return fc::World::Get().FindObjectOfType<MenuManager>() != nullptr;
}

void MenuPlay::Start() {
    menu_ = fc::FindObjectOfType<MenuManager>();
    // Static, so it outlives this play and the scene load; MenuTrip::LeaveAfterWin stays false
    // without it.
    MenuTrip::started = true;
    hands().Wait(kLook);
}

void MenuPlay::Update() {
    if (!menu_ || hands().Waiting()) return;
    const int page = menu_->shownPage();
    // Only the message depends on this. The click is repeated on each pass while the page stays
    // up, so a press that did not take is tried again.
    const bool fresh = page != page_;
    page_ = page;
    hands().Wait(kLook);
    switch (page) {
        case MenuManager::mainMenuSelector:
            if (fresh) Say("autopilot: menu: PLAY");
            hands().ClickIfShown(Names::MenuPlayButton);
            break;
        case MenuManager::locationsSelector: {
            const std::vector<content::LocationSettings> towns = content::Locations();
            if (fresh) Say("autopilot: menu: town " + towns[static_cast<size_t>(kTown)].name);
            hands().ClickIfShown(Names::LocationButton(kTown).c_str());
            break;
        }
        case MenuManager::levelsSelector: {
            if (MenuTrip::CanAffordUpgrade()) {
                if (fresh) Say("autopilot: menu: WORKSHOP with $" + std::to_string(Money()));
                hands().ClickIfShown(Names::WorkshopButton);
                break;
            }
            // The next level to play, or the last one of the town once all are done.
            const int L = menu_->playerInfo.Location;
            const int done = L < static_cast<int>(menu_->playerInfo.LevelsEnded.size())
                                 ? menu_->playerInfo.LevelsEnded[static_cast<size_t>(L)]
                                 : 0;
            const int most = L < static_cast<int>(menu_->playerInfo.LevelsMax.size())
                                 ? menu_->playerInfo.LevelsMax[static_cast<size_t>(L)]
                                 : 1;
            // With 3 of 10 levels done this gives 4, with 10 of 10 it stays at 10. The inner max
            // keeps the upper bound from falling below 1, which std::clamp requires.
            const int level = std::clamp(done + 1, 1, std::max(1, most));
            if (fresh) Say("autopilot: menu: level " + std::to_string(level));
            hands().ClickIfShown(Names::LevelButton(level).c_str());
            break;
        }
        default:
            break;
    }
}

bool WorkshopPlay::Fits() {
    return fc::World::Get().FindObjectOfType<fireshop>() != nullptr;
}

void WorkshopPlay::Start() {
    shop_ = fc::FindObjectOfType<fireshop>();
    hands().Wait(kLook);
}

void WorkshopPlay::Update() {
    if (!shop_ || hands().Waiting()) return;
    hands().Wait(kLook);
    if (!bought_) {
        // Set before the search, so there is one attempt per visit whether or not anything is
        // bought.
        bought_ = true;
        // The cheapest upgrade on offer that the money covers; the engine first when prices tie.
        int best = -1;
        for (int i = 0; i < fireshop::kSlots; ++i) {
            if (!fc::GameObject::Find(Names::BuyButton(i))) continue;
            // Money equal to the price does not count as enough, matching CanAffordUpgrade.
            if (Money() <= shop_->Price(i)) continue;
            if (best < 0 || shop_->Price(i) < shop_->Price(best)) best = i;
        }
        if (best >= 0) {
            const int price = shop_->Price(best);
            hands().ClickIfShown(Names::BuyButton(best).c_str());
            Say("autopilot: workshop: " + std::string(kSlotNames[best]) + " to level " +
                std::to_string(shop_->lvl[static_cast<size_t>(best)] + 1) + " for $" + std::to_string(price));
            // PLAY is left to a later pass, once the wait is over; with nothing to buy, it is
            // pressed in this same pass.
            return;
        }
        Say("autopilot: workshop: nothing affordable");
    }
    Say("autopilot: workshop: PLAY");
    hands().ClickIfShown(Names::PlayButton);
    hands().Wait(1000);  // the game loads
}

}  // namespace firecity::app
