/*
 * Runs the main menu from stored progress to the start of a game. Start sizes the per-location
 * arrays, fills them from the store and picks a page; SelectLocation then either starts survival
 * at once or opens the level page, where LoadLevel checks that the chosen level is open. Both ways
 * of starting save playerInfo before the game scene loads, because InitScene reads the chosen
 * location from the store. That location also indexes the progress arrays, so the methods that
 * start a game check it against the number of location buttons.
 */
#include "game/flow/menu_manager.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"

namespace firecity {
namespace {

using fc::PlayerPrefs;

void Show(const fc::Ref<fc::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

template <class T>
T* At(const std::vector<fc::Ref<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

// A location with no LevelsMax entry gets 0 here, which leaves its levels all locked.
int32_t At(const std::vector<int32_t>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return 0;
    return list[static_cast<size_t>(i)];
}

}  // namespace

void MenuManager::Start() {
    // The arrays need one entry per location before LoadPlayerData, which writes into them by
    // index.
    const size_t count = locationButtons.size();
    playerInfo.LevelsCurrent.assign(count, 0);
    playerInfo.LevelsEnded.assign(count, 0);
    LoadPlayerData();
    // Without the key no page is selected, so the scene's own set-up stands.
    if (!PlayerPrefs::HasKey(Keys::levels)) return;
    if (PlayerPrefs::GetInt(Keys::levels) == 1) {
        SelectMenu(levelsSelector);
        UpdateStars(static_cast<int>(lvlButtons.size()));
        // The request for the level page is used up here, so the next visit opens the main page
        // unless the key is set to 1 again.
        PlayerPrefs::SetInt(Keys::levels, 0);
    } else {
        SelectMenu(mainMenuSelector);
    }
}

void MenuManager::SelectLocation(int locNum) {
    if (locNum < 0 || locNum >= locationCount()) return;
    playerInfo.Location = locNum;
    if (isSurvival) {
        LoadSurvival();
        return;
    }
    SelectMenu(levelsSelector);
    UpdateStars(static_cast<int>(lvlButtons.size()));
}

int MenuManager::LevelsMaxHere() const {
    return At(playerInfo.LevelsMax, playerInfo.Location);
}

void MenuManager::LoadLevel(int levelID) {
    const int L = playerInfo.Location;
    if (L < 0 || L >= locationCount()) return;
    // A button past the ones the menu has, or below the first, is no level.
    if (levelID < 1 || levelID > static_cast<int>(lvlButtons.size())) return;
    // With 2 levels ended and a maximum of 10, levels 1 to 3 are open and 4 is not; with a maximum
    // of 2, level 3 stays closed too.
    const bool open = At(playerInfo.LevelsEnded, L) + 1 >= levelID && LevelsMaxHere() >= levelID;
    if (!open) return;
    playerInfo.LevelsCurrent[static_cast<size_t>(L)] = levelID;
    SavePlayerData();
    Show(textLoading, true);
    fc::Debug::Log("Loading level " + std::to_string(levelID) + " in location " + std::to_string(L));
    fc::SceneManager::LoadScene(std::string(Scenes::GameMenu));
}

void MenuManager::LoadSurvival() {
    const int L = playerInfo.Location;
    if (L < 0 || L >= locationCount()) return;
    fc::Debug::Log("SURVIVAL MODE ACTIVATED");
    playerInfo.LevelsCurrent[static_cast<size_t>(L)] = 10;
    SavePlayerData();
    Show(textLoading, true);
    fc::SceneManager::LoadScene(std::string(Scenes::GameMenu));
}

void MenuManager::SwitchSurvival(bool on) {
    isSurvival = on;
}

void MenuManager::SetGameMode(int mode) {
    // Kept in memory only, until SavePlayerData runs at the start of a game.
    playerInfo.GAMEMODE = mode;
}

void MenuManager::OpenGameURL(const std::string& sURL) {
    if (sURL.empty()) return;
    fc::Application::OpenURL(sURL);
}

// An index that is none of the three selectors hides all the pages.
void MenuManager::SelectMenu(int i) {
    Show(MainMenu, i == mainMenuSelector);
    Show(LocationsMenu, i == locationsSelector);
    Show(LevelMenu, i == levelsSelector);
}

int MenuManager::shownPage() const {
    if (MainMenu && MainMenu->activeSelf()) return mainMenuSelector;
    if (LocationsMenu && LocationsMenu->activeSelf()) return locationsSelector;
    if (LevelMenu && LevelMenu->activeSelf()) return levelsSelector;
    return -1;
}

void MenuManager::LoadPlayerData() {
    for (int i = 0; i < locationCount(); ++i) {
        const size_t at = static_cast<size_t>(i);
        if (PlayerPrefs::HasKey(Keys::LevelCurrent(i)))
            playerInfo.LevelsCurrent[at] = PlayerPrefs::GetInt(Keys::LevelCurrent(i));
        playerInfo.LevelsEnded[at] = PlayerPrefs::GetInt(Keys::LevelEnded(i), 0);
    }
    // For these three, an absent key keeps the value playerInfo already has.
    if (PlayerPrefs::HasKey(Keys::Score)) playerInfo.Score = PlayerPrefs::GetInt(Keys::Score);
    if (PlayerPrefs::HasKey(Keys::GAMEMODE)) playerInfo.GAMEMODE = PlayerPrefs::GetInt(Keys::GAMEMODE);
    if (PlayerPrefs::HasKey(Keys::Location)) playerInfo.Location = PlayerPrefs::GetInt(Keys::Location);
    // A location this menu has no button for (a damaged store, or one from a
    // build with more locations) is read as the first.
    if (playerInfo.Location < 0 || playerInfo.Location >= locationCount()) playerInfo.Location = 0;
}

void MenuManager::SavePlayerData() {
    for (int i = 0; i < locationCount(); ++i) {
        const size_t at = static_cast<size_t>(i);
        PlayerPrefs::SetInt(Keys::LevelCurrent(i), playerInfo.LevelsCurrent[at]);
        PlayerPrefs::SetInt(Keys::LevelEnded(i), playerInfo.LevelsEnded[at]);
    }
    PlayerPrefs::SetInt(Keys::Score, playerInfo.Score);
    PlayerPrefs::SetInt(Keys::GAMEMODE, playerInfo.GAMEMODE);
    PlayerPrefs::SetInt(Keys::Location, playerInfo.Location);
}

// With 2 levels ended, a maximum of 10 and n of 10, buttons 0 and 1 show their stored stars,
// button 2 shows star[0] as the next to play, and 3 to 9 show the lock.
void MenuManager::UpdateStars(int n) {
    if (n <= 0) return;
    const int L = playerInfo.Location;
    const int E = At(playerInfo.LevelsEnded, L);
    const int M = LevelsMaxHere();
    const auto picture = [this](int k) -> fc::SpritePtr {
        return k >= 0 && k < static_cast<int>(star.size()) ? star[static_cast<size_t>(k)] : nullptr;
    };
    for (int i = 0; i < n; ++i) {
        fc::Image* image = At(SpriteStars, i);
        fc::GameObject* label = At(textLvl, i);
        if (i > E || i >= M) {
            if (image) image->sprite = picture(4);
            if (label) label->SetActive(false);
            if (fc::GameObject* lock = At(blockedSprite, i)) lock->SetActive(true);
            continue;
        }
        if (i == E) {
            if (image) image->sprite = picture(0);
        } else {
            // Button indices start at 0, but star keys are numbered by level, from 1.
            const std::string key = Keys::Stars(L, i + 1);
            if (!PlayerPrefs::HasKey(key)) {
                if (image) image->sprite = picture(0);
            } else {
                const int v = PlayerPrefs::GetInt(key);
                // A stored value outside 0 to 3 leaves the picture alone; 4 would show an open
                // level as locked.
                if (v >= 0 && v <= 3 && image) image->sprite = picture(v);
            }
        }
        if (label) label->SetActive(true);
        // An open level shows no lock, also after a location with fewer open
        // levels was looked at in the same visit.
        if (fc::GameObject* lock = At(blockedSprite, i)) lock->SetActive(false);
    }
}

}  // namespace firecity
