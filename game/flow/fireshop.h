#pragma once
// The fire-truck workshop: three upgrade levels (engine speed, water-jet
// power, tank size) bought with the driving money "score", two bonus-money
// actions (the builder binds GetRewardMoney to a rewarded video's success),
// the two controls of the interstitial advert timer, and the ways out. The builder sets the sliders, labels and
// buttons, one per slot.
//
// A level costs level x spent; buying needs more money than the price. The
// driving controller reads the levels back at its next start.
#include <array>
#include <vector>

#include "engine/scene/component.h"
#include "packages/advertisements/ad_controller.h"

namespace fc {
class Slider;
class Text;
}  // namespace fc

namespace firecity {

class fireshop : public fc::Component {
public:
    static constexpr int kSlots = 3;
    static constexpr int kTopLevel = 14;  // a slot above this has no buy button

    std::vector<fc::Ref<fc::Slider>> sliders;  // one per slot, showing its level
    int spent = 100;                           // unit price, and the stored level a purchase may not reach
    std::array<int, kSlots> lvl{1, 1, 1};
    std::vector<fc::Ref<fc::Text>> spentT;  // price per slot
    fc::Ref<fc::Text> score;                // money
    fc::Ref<fc::GameObject> Loading;
    std::vector<fc::Ref<fc::GameObject>> buttons;                       // buy button per slot
    fc::Ref<fc::Packages::Advertisements::AdController> addController;  // found at start, when one runs

    void Start() override;

    void Buy(int i);
    void GetMoney();
    void GetRewardMoney();
    void CheckTimer();
    void OnisAvalible(bool avalible);
    void Resume();
    void Loadinglevel();
    void UpdateScore();

    int Price(int i) const;

private:
    void HideButton(int i) const;
};

}  // namespace firecity
