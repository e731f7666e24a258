#pragma once
// The in-game weapon shop on the object "Shop": spare magazines for the
// player's seven weapons, paid with the combat money. Open takes the money
// and the stock from the player character; each Buy hands the new money and
// stock back at once (and tops up the loaded magazine); SaveShopPrefs, when
// the shop closes, stores the stock for the location and reloads every
// weapon that stood empty. The combat controller opens and closes it.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace fc {
class Image;
class Text;
}  // namespace fc

namespace firecity {

class PlayerController;
class WeaponController;

class Shop : public fc::Component {
public:
    static constexpr int kSlots = 7;

    std::vector<std::string> weaponName;
    std::vector<fc::Ref<fc::Image>> btnImg;
    std::vector<fc::Ref<fc::Text>> btnTxt;
    std::vector<fc::Ref<fc::Text>> btnTxt1;
    std::vector<fc::Ref<fc::Text>> btnTxt2;
    std::array<int, kSlots> mags{};
    std::vector<int> price;
    int money = 0;

    // The player's body: found by the name "FPSController" when not set. The
    // scene sets it, since the body is hidden (and so not found) at the wheel.
    fc::Ref<PlayerController> character;
    fc::Ref<WeaponController> holder;
    // The money the shop shows, "$ " and the working copy, refreshed with every button.
    fc::Ref<fc::Text> moneyText;

    void Open();
    void UpdateBtn(int id);
    void Buy(int id);
    void GetShopPrefs();
    void SaveShopPrefs();

private:
    PlayerController* Character() const;
    WeaponController* Holder() const;
    int PriceOf(int id) const;
    bool stockTaken_ = false;  // mags hold the player's stock, so storing them loses nothing
};

}  // namespace firecity
