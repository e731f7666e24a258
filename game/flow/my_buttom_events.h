#pragma once
// The vehicle-mode menus' single dispatcher: every 3D button (ButtonMy)
// reports its object's name to EventDown, which switches the showroom's
// panels, browses and buys vehicles and their upgrades, buys and starts
// levels, and leaves for the other menus. Money is the driving-side "score";
// a purchase without enough of it does nothing. A name that matches no row
// does nothing. The money is shown on the 3D text of `Score`.
//
// Names: "playMenu1", "playMenu2", "NextTrain", "PrevTrain", "Back" (in
// "Menu3" only), "mag", "BUY", "BUYs1".."BUYs3", "buy1".."buy10",
// "GameMenu" (level 1), "Level2".."Level10", "MainMenu".
#include <string>

#include "engine/scene/component.h"

namespace firecity {

// The names of the 3D buttons EventDown answers to, spelt once for the
// menus that build them and everything that presses them.
namespace Buttons {
inline constexpr const char* playMenu1 = "playMenu1";  // the showroom's first page to the garage
inline constexpr const char* playMenu2 = "playMenu2";  // to the level menu
inline constexpr const char* NextTrain = "NextTrain";
inline constexpr const char* PrevTrain = "PrevTrain";
inline constexpr const char* Back = "Back";  // from the level menu to the showroom
inline constexpr const char* Mag = "mag";
inline constexpr const char* BUY = "BUY";  // the shown vehicle
inline constexpr const char* MainMenu = "MainMenu";
// "BUYs1".."BUYs3": upgrade slot s - 1 of the shown vehicle.
inline std::string BuySlot(int slot) {
    return "BUYs" + std::to_string(slot + 1);
}
// "buy1".."buy10": the purchase that opens level n + 1.
inline std::string BuyLevel(int n) {
    return "buy" + std::to_string(n);
}
// Starts level n (1..10): "GameMenu" for the first, "Level2".."Level10" after.
inline std::string StartLevel(int n) {
    return n == 1 ? std::string("GameMenu") : "Level" + std::to_string(n);
}
}  // namespace Buttons

class LevelContainer;
class TrainSelect;

class MyButtomEvents : public fc::Component {
public:
    fc::Ref<fc::GameObject> Score;
    int scoreadd = 0;
    fc::Ref<LevelContainer> lC;
    fc::Ref<TrainSelect> tr;
    fc::Ref<fc::GameObject> GUI1, GUI2;

    void Start() override;
    void EventDown(const std::string& nameIn);
    // Buys the value of upgrade slider i of the shown vehicle.
    void BuyUP(int i);

    struct LevelPurchase {
        int price;
        int opens;  // the "LS" stored
    };
    // Buttons "buy1".."buy10" by number.
    static LevelPurchase LevelPrice(int n);
    // Buttons "Level2".."Level10": levels 6 and up run the route backwards.
    static bool LevelReverse(int n) { return n >= 6; }

private:
    void ShowMoney();
    bool BuyLevel(int n);
    void StartLevel(int n);
};

}  // namespace firecity
