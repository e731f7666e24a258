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
