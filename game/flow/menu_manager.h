#pragma once
// The main menu's controller: three pages (main, locations, levels), the
// location buttons, the level buttons with their star pictures, numbers and
// lock markers, the survival switch, and the start of a level or of the
// survival game. Its builder sets the pages, the per-level arrays (one entry
// per level button) and playerInfo.LevelsMax (one entry per location button);
// the rest comes from the store when the menu starts.
//
//   menu->SelectLocation(1);   // level page of location 1 (or survival at once)
//   menu->LoadLevel(2);        // plays level 2 when it is open, else nothing
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/sprite.h"
#include "game/flow/player_data.h"

namespace fc {
class Image;
}

namespace firecity {

class MenuManager : public fc::Component {
public:
    static constexpr int mainMenuSelector = 0;
    static constexpr int locationsSelector = 1;
    static constexpr int levelsSelector = 2;

    bool isSurvival = false;
    fc::Ref<fc::GameObject> MainMenu, LocationsMenu, LevelMenu;
    fc::SpritePtr blocked, unlocked;  // kept for the scene's sake; the lock marker objects do the showing
    std::vector<fc::SpritePtr> star;  // 0..3: that many stars, 4: a locked level
    std::vector<fc::Ref<fc::GameObject>> lvlButtons;
    std::vector<fc::Ref<fc::GameObject>> locationButtons;  // their count is the number of locations
    fc::Ref<fc::GameObject> textLoading;
    std::vector<fc::Ref<fc::GameObject>> blockedSprite;  // lock marker per level button
    std::vector<fc::Ref<fc::Image>> SpriteStars;         // star picture per level button
    std::vector<fc::Ref<fc::GameObject>> textLvl;        // level number per level button
    PlayerData playerInfo;

    void Start() override;

    void SelectLocation(int locNum);
    void LoadLevel(int levelID);
    void LoadSurvival();
    void SwitchSurvival(bool on);
    void SetGameMode(int mode);
    void OpenGameURL(const std::string& sURL);

    void SelectMenu(int i);
    void LoadPlayerData();
    void SavePlayerData();
    void UpdateStars(int n);

    // The page on show: 0 main, 1 locations, 2 levels; -1 when none is.
    int shownPage() const;
    int locationCount() const { return static_cast<int>(locationButtons.size()); }

private:
    // LevelsMax of the chosen location, 0 when the scene gave it none.
    int LevelsMaxHere() const;
    void ShowLoadingAndPlay();
};

}  // namespace firecity
